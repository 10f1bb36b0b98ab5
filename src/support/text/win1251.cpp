/*
 * Converts between Windows-1251 bytes and UTF-8, checks and repairs UTF-8, and folds the case of
 * names. CodePoint and ByteFor map in opposite directions using the same table for bytes
 * 0x80..0xBF, with 0xC0..0xFF computed as one run of code points. DecodeUtf8 reads one sequence,
 * and WalkUtf8 drives it over a whole text for Utf8ToWin1251, ReplaceBadUtf8 and MostlyUtf8.
 * LowerCaseName goes from UTF-8 to Windows-1251, folds there, and converts back, so only what the
 * code page holds is folded.
 */
#include "support/text/win1251.h"

#include <array>
#include <cstdint>

namespace mv {
namespace {

// Code points of bytes 0x80..0xFF; 0 marks the one unassigned byte (0x98).
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Three ranges: ASCII maps to itself, 0xC0..0xFF is a contiguous run (0xC1 gives 0x0411), and the
// rest comes from the table, which yields 0 for its unassigned byte.
char16_t CodePoint(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));  // А..я
    return kHigh[byte - 0x80];
}

// Standard UTF-8 with one to four bytes chosen by magnitude; for example 0x0410 becomes 0xD0 0x90.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The reverse of CodePoint: ASCII and the contiguous run are computed, and any other character is
// found by a linear scan of the table; a character with no match becomes '?'.
char ByteFor(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

// Decodes one UTF-8 sequence at text[pos]; returns its length, or 0 when malformed.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller must keep pos below text.size(); the loops below only call while pos < size.
    const unsigned char lead = byte(pos);
    std::size_t len;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // Each mask strips the lead byte's length marker; min is the smallest code point that
        // needs this length, so overlong forms such as C0 80 decode below min and are refused.
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        // Continuation bytes (0x80..0xBF) and bytes 0xF8 and above cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is malformed.
    if (pos + len > text.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Surrogate halves and values past U+10FFFF are refused, as UTF-8 does not allow them.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

std::string Win1251ToUtf8(std::string_view text) {
    std::string out;
    // Cyrillic letters take two UTF-8 bytes each; characters at 0x0800 and above take three, so
    // the string may still grow.
    out.reserve(text.size() * 2);
    for (char c : text) {
        const char16_t cp = CodePoint(static_cast<unsigned char>(c));
        // Byte 0 is a real character (U+0000); only the table's unassigned byte becomes U+FFFD.
        AppendUtf8(out, cp == 0 && c != 0 ? 0xFFFD : cp);
    }
    return out;
}

namespace {

// Walks UTF-8 text: `good` gets each character's code point and bytes, `bad`
// each byte that starts no valid character.
template <typename Good, typename Bad>
void WalkUtf8(std::string_view text, Good good, Bad bad) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(text, pos, cp);
        // Advancing by one byte reports each byte of a malformed sequence on its own: a truncated
        // E0 80 at the end calls bad twice.
        if (len == 0) {
            bad();
            ++pos;
        } else {
            good(cp, text.substr(pos, len));
            pos += len;
        }
    }
}

}  // namespace

std::string Utf8ToWin1251(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    WalkUtf8(
        text, [&](char32_t cp, std::string_view) { out += ByteFor(cp); }, [&] { out += '?'; });
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(text, pos, cp);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

std::string ReplaceBadUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    WalkUtf8(
        text, [&](char32_t, std::string_view bytes) { out += bytes; }, [&] { out += "\xEF\xBF\xBD"; });
    return out;
}

bool MostlyUtf8(std::string_view text) {
    std::size_t sequences = 0, badBytes = 0;
    WalkUtf8(
        text, [&](char32_t, std::string_view bytes) { sequences += bytes.size() > 1; }, [&] { ++badBytes; });
    return badBytes == 0 || sequences > badBytes;
}

// Upper-case Windows-1251 letters to their lower-case forms, wherever the code page puts them.
uint8_t FoldCase1251(uint8_t c) {
    // The Latin capitals and the contiguous Cyrillic capitals lie 0x20 below their lower-case
    // forms; the switch pairs the scattered letters in 0x80..0xBF.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF)) return uint8_t(c + 0x20);
    switch (c) {
        case 0x80:
            return 0x90;
        case 0x81:
            return 0x83;
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8D:
            return 0x9D;
        case 0x8E:
            return 0x9E;
        case 0x8F:
            return 0x9F;
        case 0xA1:
            return 0xA2;
        case 0xA3:
            return 0xBC;
        case 0xA5:
            return 0xB4;
        case 0xA8:
            return 0xB8;
        case 0xAA:
            return 0xBA;
        case 0xAF:
            return 0xBF;
        case 0xB2:
            return 0xB3;
        case 0xBD:
            return 0xBE;
        default:
            return c;
    }
}

std::string LowerCaseName(std::string_view utf8) {
    // Characters outside the code page turn into '?' here, so names that differ only in such
    // characters fold to the same text.
    std::string win1251 = Utf8ToWin1251(utf8);
    for (char& c : win1251) c = char(FoldCase1251(uint8_t(c)));
    return Win1251ToUtf8(win1251);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) { return LowerCaseName(a) == LowerCaseName(b); }

}  // namespace mv
