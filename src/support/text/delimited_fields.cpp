/*
 * Finds fields in text split by any of several delimiter characters, which may be multi-byte
 * UTF-8. The scan goes byte by byte, testing each delimiter character as a whole byte sequence at
 * each position; the first match ends the field. Counting, finding a field's start and measuring
 * its length all use this scan, and GetParEC combines the last two.
 */
#include "support/text/delimited_fields.h"

#include <cstdint>
#include <stdexcept>

namespace mv {
namespace {

// The length comes from the lead byte alone; a continuation byte counts as 1, so walking the
// delimiter list always advances.
size_t Utf8CharLength(char lead) {
    const auto byte = static_cast<uint8_t>(lead);
    if (byte >= 0xF0) return 4;
    if (byte >= 0xE0) return 3;
    if (byte >= 0xC0) return 2;
    return 1;
}

// The byte length of the delimiter character that starts at s[i]; 0 when none does.
size_t DelimiterAt(std::string_view s, size_t i, std::string_view delimiters) {
    const std::string_view rest = s.substr(i);
    for (size_t d = 0; d < delimiters.size();) {
        const std::string_view character = delimiters.substr(d, Utf8CharLength(delimiters[d]));
        if (rest.starts_with(character)) return character.size();
        d += character.size();
    }
    return 0;
}

struct Delimiter {
    size_t index;  // s.size() when no delimiter is left
    size_t length;
};

Delimiter NextDelimiter(std::string_view s, size_t from, std::string_view delimiters) {
    for (size_t i = from; i < s.size(); ++i)
        if (const size_t length = DelimiterAt(s, i, delimiters)) return {i, length};
    return {s.size(), 0};
}

}  // namespace

int ParamCountEC(std::string_view s, std::string_view delimiters) {
    if (s.empty()) return 0;
    int count = 1;
    // Each search starts past the previous delimiter's bytes; for example a~b~ finds two
    // delimiters and counts 3 fields.
    for (Delimiter d = NextDelimiter(s, 0, delimiters); d.length > 0;
         d = NextDelimiter(s, d.index + d.length, delimiters))
        ++count;
    return count;
}

int GetSmeParEC(std::string_view s, int n, std::string_view delimiters) {
    if (n < 1) return 1;
    size_t start = 0;
    for (int missing = n; missing > 0; --missing) {
        const Delimiter d = NextDelimiter(s, start, delimiters);
        if (d.length == 0)
            throw std::runtime_error("GetSmeParEC. Str=" + std::string(s) + " np=" + std::to_string(missing) +
                                     " raz=" + std::string(delimiters));
        start = d.index + d.length;
    }
    // Worked: a~bc~d with n = 2 skips the delimiters at bytes 1 and 4 (0-based), so start ends at
    // 5 and the result is 6, the 1-based place of d.
    return static_cast<int>(start) + 1;
}

int ParamLenEC(std::string_view s, int start, std::string_view delimiters) {
    // size+1 is accepted so that a field after a trailing delimiter measures 0.
    if (start < 1 || static_cast<size_t>(start) > s.size() + 1)
        throw std::runtime_error("ParamLenEC. start=" + std::to_string(start));
    const size_t from = static_cast<size_t>(start) - 1;
    return static_cast<int>(NextDelimiter(s, from, delimiters).index - from);
}

std::string GetParEC(std::string_view s, int n, std::string_view delimiters) {
    const int start = GetSmeParEC(s, n, delimiters);
    return std::string(s.substr(static_cast<size_t>(start) - 1, ParamLenEC(s, start, delimiters)));
}

}  // namespace mv
