/*
 * Parses a 32-bit integer from text: blanks are trimmed, then an optional sign, then the base is
 * chosen, then digits are summed in 64 bits so that the range checks cannot overflow.
 */
#include "support/text/text_parse.h"

#include <cstdint>

namespace mv {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns -1 for a digit that is not valid in the base, so for base 10 the letters a..f are
// refused.
int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

}  // namespace

// Only spaces and tabs are trimmed, so "- 5" is no number, and neither is a sign or "$" with
// nothing after it.
std::optional<int32_t> ParseInt(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The sign comes before the base marker: "-$10" gives -16.
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        const int d = DigitValue(c, base);
        if (d < 0) return std::nullopt;
        value = value * base + d;
        // Hex may spell the full 32-bit pattern ($FFFFFFFF = -1), decimal may not.
        if (value > (base == 16 ? int64_t{0xFFFFFFFF} : int64_t{0x80000000})) return std::nullopt;
    }
    if (base == 16) {
        const auto bits = static_cast<uint32_t>(value);
        const auto v = static_cast<int32_t>(bits);
        // Negating as unsigned wraps, so "-$80000000" gives INT32_MIN and "-$1" gives -1.
        return negative ? static_cast<int32_t>(0u - bits) : v;
    }
    // The loop lets 0x80000000 through, so "-2147483648" reaches INT32_MIN while "2147483648"
    // fails on the next line.
    if (negative) return static_cast<int32_t>(-value);
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace mv
