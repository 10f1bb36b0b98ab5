/*
 * Turns text from other players into one displayable line: characters are decoded one at a time,
 * control characters become blanks and undecodable bytes U+FFFD. Lines are joined by plain
 * concatenation, so no part of a sender's name or text is read as a directive.
 */
#include "support/text/chat_text.h"

#include "support/text/win1251.h"

namespace mv {
namespace {

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

}  // namespace

std::string BlankControlCharacters(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(utf8, pos, cp);
        // Nothing decodes at this byte: U+FFFD is written and only one byte is skipped, so
        // decoding resumes at the next byte.
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++pos;
        } else {
            if (IsControl(cp))
                out += ' ';
            else
                out.append(utf8.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

std::string TrimChatEntry(std::string_view utf8) {
    // Blanking first lets one trim remove control characters too: a trailing CR LF becomes two
    // blanks and is cut.
    std::string text = BlankControlCharacters(utf8);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ChatLine(std::string_view sender, std::string_view text) {
    std::string line = "<";
    line.append(sender);
    line += "> ";
    line.append(text);
    return line;
}

}  // namespace mv
