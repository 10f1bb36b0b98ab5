#pragma once
// Formats language texts used as format strings. A text comes from the settings
// file, so it is never handed to printf: a directive that does not match its
// argument, or has none, leaves the whole text unformatted.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mv {

using FormatArg = std::variant<int64_t, double, std::string>;

// Directives: %s %d %u %x %.Nf (N = 0..18) and %%.
// %s takes a string, %d %u %x take an integer, %f takes a real or an integer.
std::string Format(std::string_view pattern, const std::vector<FormatArg>& args);

}  // namespace mv
