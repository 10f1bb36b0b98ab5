#pragma once
// Everything saved or sent is Windows-1251; the settings file and Qt speak UTF-8.
#include <string>
#include <string_view>

namespace mv {

// Each byte becomes its character; bytes with no character in the code page become U+FFFD.
std::string Win1251ToUtf8(std::string_view text);

// Each character becomes its byte; a character the code page cannot hold becomes '?',
// and so does every byte of a malformed UTF-8 sequence.
std::string Utf8ToWin1251(std::string_view text);

bool IsValidUtf8(std::string_view text);

}  // namespace mv
