#pragma once
// Words of a text separated by any of a set of delimiter characters; a run of
// delimiters separates like one, so there are no empty words.
#include <cstddef>
#include <string>
#include <string_view>

namespace mv {

// 1-based position of the n-th word (n from 1), or 0 when there is none.
size_t WordPosition(int n, std::string_view text, std::string_view delimiters);

// The n-th word, or empty when there is none.
std::string ExtractWord(int n, std::string_view text, std::string_view delimiters);

}  // namespace mv
