#pragma once
// Fields of a delimited text, as the battle messages ("~") and the league's
// answers (";" inside rows ended by "~") carry them. Every character of
// `delimiters` separates fields. Fields are numbered from 0; positions are
// 1-based and, like lengths, count bytes of the UTF-8 text, so a position
// from one routine is meant for the others.
#include <string>
#include <string_view>

namespace mv {

// 0 for an empty text, else 1 + the number of delimiters: a trailing delimiter
// opens one more, empty, field.
int ParamCountEC(std::string_view s, std::string_view delimiters);

// Where field n starts: 1 for n below 1, else just after the n-th delimiter.
// A text with fewer than n delimiters raises an error.
int GetSmeParEC(std::string_view s, int n, std::string_view delimiters);

// The length of the field starting at `start` (1..size+1): up to the next delimiter or the end.
int ParamLenEC(std::string_view s, int start, std::string_view delimiters);

std::string GetParEC(std::string_view s, int n, std::string_view delimiters);

}  // namespace mv
