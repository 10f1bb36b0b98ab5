/*
 * Turns the league's list answers into game and player records. Rows splits the whole answer once
 * at each "~", and ParseRows hands every row to GameRow or UserRow. Each row either becomes a
 * record or is dropped, and a dropped row does not affect its neighbours. Each row parser first
 * demands enough ";" fields, then checks every number and the host before filling a record, so a
 * record is built only from fields that passed.
 */
#include "support/wire/league_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "support/text/delimited_fields.h"
#include "support/text/field_values.h"
#include "support/text/win1251.h"

namespace mv {
namespace {

constexpr std::string_view kFieldSeparator = ";";

// Splits in one pass: a list of 10,000 rows must not be read field by field from its start.
std::vector<std::string_view> Rows(std::string_view answer) {
    std::vector<std::string_view> rows;
    size_t start = 0;
    // Each row is the text up to a "~". For "g1~g2~tail" the rows are "g1" and "g2", and "tail" is
    // dropped.
    for (size_t end = answer.find('~'); end != std::string_view::npos; end = answer.find('~', start)) {
        rows.push_back(answer.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

std::optional<std::vector<std::string>> Fields(std::string_view row, int count) {
    // Counting first means a short row is refused before any field is copied; fields past `count`
    // are ignored.
    if (ParamCountEC(row, kFieldSeparator) < count) return std::nullopt;
    std::vector<std::string> fields;
    for (int k = 0; k < count; ++k) fields.push_back(GetParEC(row, k, kFieldSeparator));
    return fields;
}

bool IsDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with at most one inner decimal point and an optional minus in front:
// what the league writes for a rating. "1e999" or "1.2.3" is no rating.
bool IsDecimal(std::string_view s) {
    // "-" alone leaves an empty string and fails. ".5" and "1." fail too, since both sides of the
    // point need a digit.
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    const size_t point = s.find('.');
    if (point == std::string_view::npos) return IsDigits(s);
    return IsDigits(s.substr(0, point)) && IsDigits(s.substr(point + 1));
}

bool IsDottedIPv4(std::string_view host) {
    int parts = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = host.find('.', start);
        const std::string_view part = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        if (!IsDigits(part) || part.size() > 3 || DigitsToIntEC(part) > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

bool IsHostLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    while (true) {
        const size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        // An empty label, as in "a..b" or the trailing dot of "host.", fails here.
        if (!IsHostLabel(label)) return false;
        // A last label of digits only is a broken IPv4 address, not a name.
        if (dot == std::string_view::npos) return !IsDigits(label);
        start = dot + 1;
    }
}

std::optional<TInternetGamesUnit> GameRow(std::string_view row) {
    const auto fields = Fields(row, 6);
    if (!fields) return std::nullopt;
    TInternetGamesUnit game;
    try {
        // A GUID that does not parse throws, and only this row is dropped rather than the whole
        // list.
        game.GUID = StrToGUID((*fields)[1]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::string host = TrimEC((*fields)[2]);
    const std::string year = TrimEC((*fields)[3]);
    const std::string players = TrimEC((*fields)[5]);
    // The year and player count must be plain digits and the host joinable before anything is
    // stored. The name and language are only converted from Windows-1251, never checked.
    if (!IsJoinableHost(host) || !IsDigits(year) || !IsDigits(players)) return std::nullopt;
    game.Name = Win1251ToUtf8((*fields)[0]);
    game.HostIP = host;
    game.Year = DigitsToIntEC(year);
    game.Language = Win1251ToUtf8((*fields)[4]);
    game.Players = DigitsToIntEC(players);
    return game;
}

std::optional<TInternetUserUnit> UserRow(std::string_view row) {
    const auto fields = Fields(row, 3);
    if (!fields) return std::nullopt;
    const std::string n = TrimEC((*fields)[0]);
    const std::string rating = TrimEC((*fields)[2]);
    if (!IsDigits(n) || !IsDecimal(rating)) return std::nullopt;
    const float value = StrToFloatEC(rating);
    // A rating past what a float holds is no rating either.
    if (std::fabs(value) == std::numeric_limits<float>::max()) return std::nullopt;
    return TInternetUserUnit{DigitsToIntEC(n), Win1251ToUtf8((*fields)[1]), value};
}

template <typename Unit, typename Parse>
std::vector<Unit> ParseRows(std::string_view answer, Parse parse) {
    std::vector<Unit> units;
    for (const std::string_view row : Rows(answer))
        if (auto unit = parse(row)) units.push_back(std::move(*unit));
    return units;
}

}  // namespace

bool IsJoinableHost(std::string_view host) { return IsDottedIPv4(host) || IsHostName(host); }

std::vector<TInternetGamesUnit> ParseGameRows(std::string_view answer) {
    return ParseRows<TInternetGamesUnit>(answer, GameRow);
}

std::vector<TInternetUserUnit> ParseUserRows(std::string_view answer) {
    return ParseRows<TInternetUserUnit>(answer, UserRow);
}

}  // namespace mv
