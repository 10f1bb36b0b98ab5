/*
 * Splits a battle line at each "~" into the shown text and a tail. A two-field tail is read as a
 * fight's summary number and a nine-field tail as a round's eight status numbers; any other count
 * leaves both unset. ShownInRoundView judges by the field count alone.
 */
#include "engine/battle_lines.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace mv {
namespace {

constexpr int kHiddenFieldCount = 5;

// Always yields at least one field: an empty text gives one empty field, and "a~~b~" gives "a",
// "", "b" and "".
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('~', start);
        fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// An optional minus and decimal digits, nothing else, within 32 bits.
std::optional<int32_t> ParseDecimal(std::string_view field) {
    int32_t value = 0;
    const char* end = field.data() + field.size();
    // from_chars takes no plus sign or leading blank, and a value beyond 32 bits fails with
    // result_out_of_range; a stop short of the end means trailing characters, so "12x" is refused.
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (field.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::optional<std::size_t> ParseFightNumber(std::string_view field) {
    // Digits are checked first so no sign gets through; an overflowing run such as twenty nines
    // saturates to the largest size_t instead of failing.
    if (field.empty() || !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t value = 0;
    const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    (void)stop;
    return error == std::errc{} ? value : std::numeric_limits<std::size_t>::max();
}

std::optional<TRoundStatus> ParseStatus(const std::vector<std::string_view>& fields) {
    std::array<int32_t, kStatusFieldCount - 1> numbers{};
    // Only called with exactly kStatusFieldCount fields, so fields 1..8 fill numbers[0..7]; one
    // bad number refuses the whole status.
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::optional<int32_t> number = ParseDecimal(fields[i]);
        if (!number) return std::nullopt;
        numbers[i - 1] = *number;
    }
    TRoundStatus status;
    status.AttackerSoldiers = {numbers[0], numbers[1], numbers[2]};
    status.AttackerMorale = numbers[3];
    status.DefenderSoldiers = {numbers[4], numbers[5], numbers[6]};
    status.DefenderMorale = numbers[7];
    return status;
}

}  // namespace

TBattleLine ParseBattleLine(std::string_view text) {
    const std::vector<std::string_view> fields = SplitFields(text);
    TBattleLine line;
    line.Text = std::string(fields.front());
    // Counting 0 here tells an empty line from a lone field, though SplitFields returns one field
    // for both.
    line.FieldCount = text.empty() ? 0 : static_cast<int>(fields.size());
    if (line.FieldCount == kSummaryFieldCount) line.FightNumber = ParseFightNumber(fields[1]);
    if (line.FieldCount == kStatusFieldCount) line.Status = ParseStatus(fields);
    return line;
}

bool ShownInRoundView(const TBattleLine& line) {
    return line.FieldCount != kSummaryFieldCount && line.FieldCount != kHiddenFieldCount;
}

}  // namespace mv
