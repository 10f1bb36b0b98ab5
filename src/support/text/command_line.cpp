/*
 * Splits a command line into a program name and the parameters after it. Each parameter is found
 * by skipping blanks (bytes up to 32 other than NUL), then collecting bytes up to the next blank;
 * quoted stretches are copied blanks and all, without their quotes. The parameters are joined
 * again with single blanks, and one holding a blank is re-quoted.
 */
#include "support/text/command_line.h"

namespace mv {
namespace {

bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= 32; }

// One parameter from `pos` on, quotes removed; any length (no fixed buffer).
std::string NextParameter(std::string_view text, size_t& pos) {
    const auto skipBlanks = [&] {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
    };
    skipBlanks();
    // Empty quote pairs are skipped with the blanks after them, so prog "" x yields the parameter
    // x rather than an empty one.
    while (text.substr(pos, 2) == "\"\"") {
        pos += 2;
        skipBlanks();
    }
    std::string parameter;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) > 32) {
        if (text[pos] == '"') {
            ++pos;
            while (pos < text.size() && text[pos] != '"') parameter += text[pos++];
            if (pos < text.size() && text[pos] == '"') ++pos;
        } else {
            parameter += text[pos++];
        }
    }
    return parameter;
}

}  // namespace

SplitCommand SplitCommandLine(std::string_view commandLine) {
    // The line ends at its first NUL, as the zero-terminated original did.
    const std::string_view text = commandLine.substr(0, commandLine.find('\0'));
    SplitCommand result;
    size_t pos = 0;
    result.programName = NextParameter(text, pos);
    if (result.programName.empty()) return result;
    // An empty parameter only comes back once the text is used up, so it ends the list.
    for (std::string parameter = NextParameter(text, pos); !parameter.empty(); parameter = NextParameter(text, pos)) {
        if (!result.parameters.empty()) result.parameters += ' ';
        const bool quote = parameter.find(' ') != std::string::npos;
        result.parameters += quote ? '"' + parameter + '"' : parameter;
    }
    return result;
}

}  // namespace mv
