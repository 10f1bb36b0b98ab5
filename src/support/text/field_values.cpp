/*
 * Reads numbers from field text by taking digits and ignoring everything else, and also formats
 * booleans and trims blanks. Both number readers cap their result at the largest value of the type
 * they return.
 */
#include "support/text/field_values.h"

#include <algorithm>
#include <limits>

#include "support/numeric.h"

namespace mv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t DigitsToIntEC(std::string_view s) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (const char c : s)
        if (IsDigit(c)) value = std::min(value * 10 + (c - '0'), kMax);
    return static_cast<int32_t>(value);
}

float StrToFloatEC(std::string_view s) {
    const size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : s.substr(point + 1);
    Extended value = 0;
    for (const char c : whole)
        if (IsDigit(c)) value = value * 10 + (c - '0');
    Extended scale = 1;
    for (const char c : fraction)
        if (IsDigit(c)) {
            // Each fraction digit is worth a tenth of the one before: 1.25 adds 0.2, then 0.05. A
            // second "." is skipped like any non-digit.
            scale /= 10;
            value += (c - '0') * scale;
        }
    // A field is no reason for an infinite rating: the largest float stands for anything bigger.
    constexpr Extended kMax = std::numeric_limits<float>::max();
    const float magnitude = static_cast<float>(std::min(value, kMax));
    return s.find('-') == std::string_view::npos ? magnitude : -magnitude;
}

std::string BoolToStrEC(bool b) { return b ? "True" : "False"; }

std::string TrimEC(std::string_view s) {
    // The set is built with an explicit length so that the zero character is part of it; a bare
    // literal would end before it.
    constexpr std::string_view kBlank{" \t\r\n\0", 5};
    const size_t first = s.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(kBlank) - first + 1));
}

}  // namespace mv
