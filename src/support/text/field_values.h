#pragma once
// Lenient reading of field texts (league answers, peer texts): only the digits
// count, so stray characters never make a field unreadable.
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

// The digits 0-9 of s in order as a decimal number; every other character,
// a sign too, is skipped. 0 for no digits; more than 32 bits give INT32_MAX.
int32_t DigitsToIntEC(std::string_view s);

// Digits before the first "." are the whole part, digits after it the
// fraction; other characters are skipped; a "-" anywhere negates. 0 for an
// empty text; always finite.
float StrToFloatEC(std::string_view s);

std::string BoolToStrEC(bool b);

// Without leading and trailing blanks, tabs, CR, LF and zero characters.
std::string TrimEC(std::string_view s);

}  // namespace mv
