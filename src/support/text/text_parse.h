#pragma once
// Integer parsing as the settings file and delimited texts need it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace mv {

// Optional surrounding blanks, a sign, then decimal digits or hex after "$" or "0x".
// Anything else, or a value outside the 32-bit range, is no number.
std::optional<int32_t> ParseInt(std::string_view text);

inline int32_t StrToIntDef(std::string_view text, int32_t fallback) { return ParseInt(text).value_or(fallback); }

}  // namespace mv
