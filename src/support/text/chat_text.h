#pragma once
// Chat lines come from other players: they are shown and logged as plain text,
// one line each, whatever they hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

// The longest line a player may type; the wire's 16-bit count holds far more.
constexpr std::size_t kMaxChatEntry = 1000;

// Control characters (C0, DEL, C1 and the Unicode line and paragraph
// separators), CR and LF included, become blanks, so a line can never start
// another one on screen or in the log. Malformed UTF-8 becomes U+FFFD.
std::string BlankControlCharacters(std::string_view utf8);

// An entry as it is sent: blanks and control characters cut from both ends.
std::string TrimChatEntry(std::string_view utf8);

// "<sender> text" in one pass: a "%s" or "%1" in either part stays as typed.
std::string ChatLine(std::string_view sender, std::string_view text);

// Colours travel as 32-bit words; only the low 24 bits are a colour.
constexpr uint32_t ChatColour(uint32_t colour) { return colour & 0xFFFFFFu; }

}  // namespace mv
