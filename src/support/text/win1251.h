#pragma once
// Everything saved or sent is Windows-1251; the settings file and Qt speak UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

// Each byte becomes its character; bytes with no character in the code page become U+FFFD.
std::string Win1251ToUtf8(std::string_view text);

// Each character becomes its byte; a character the code page cannot hold becomes '?',
// and so does every byte of a malformed UTF-8 sequence.
std::string Utf8ToWin1251(std::string_view text);

bool IsValidUtf8(std::string_view text);
// Each byte that belongs to no well-formed UTF-8 sequence becomes U+FFFD.
std::string ReplaceBadUtf8(std::string_view text);
// Whether text is better read as UTF-8 than as Windows-1251: its well-formed
// multi-byte sequences outnumber its bad bytes. Windows-1251 letters seldom
// pair up into UTF-8 sequences, while a damaged UTF-8 text has few bad bytes.
bool MostlyUtf8(std::string_view text);

// Decodes one UTF-8 sequence at text[pos]; returns its length, or 0 when malformed.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp);

// Upper-case Windows-1251 letters to their lower-case forms, wherever the code page puts them.
uint8_t FoldCase1251(uint8_t c);
// Player names compare without regard to case the way they are stored and sent:
// in Windows-1251, so Latin and Cyrillic letters fold and nothing else does.
std::string LowerCaseName(std::string_view utf8);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace mv
