/*
 * Finds the n-th word of a text, where any run of the given delimiter characters separates words;
 * ExtractWord cuts that word out starting at the position WordPosition returns.
 */
#include "support/text/word_routines.h"

namespace mv {

// Each pass skips delimiters, counts one word, then skips that word. For n=2, " ab,cd" with " ,"
// returns 5, because "cd" starts at index 4. An n of 0 or below never matches, so the result is 0.
size_t WordPosition(int n, std::string_view text, std::string_view delimiters) {
    const auto isDelimiter = [&](char c) { return delimiters.find(c) != std::string_view::npos; };
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(text[i])) ++i;
        if (i == text.size()) break;
        if (++count == n) return i + 1;
        while (i < text.size() && !isDelimiter(text[i])) ++i;
    }
    return 0;
}

std::string ExtractWord(int n, std::string_view text, std::string_view delimiters) {
    const size_t position = WordPosition(n, text, delimiters);
    if (position == 0) return {};
    const size_t start = position - 1;
    // The word runs to the next delimiter or to the end of the text.
    const size_t end = text.find_first_of(delimiters, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace mv
