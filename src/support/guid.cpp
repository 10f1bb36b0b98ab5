/*
 * Makes, prints and parses 16-byte ids. NewGUID fills the fields from std::random_device and sets
 * the version and variant bits. GUIDToStr prints upper-case hex groups, and StrToGUID reads that
 * 36-character form back in either case into the same field values.
 */
#include "support/guid.h"

#include <cstdio>
#include <random>
#include <stdexcept>

#include "support/text/field_values.h"

namespace mv {
namespace {

// The text form as groups of hexadecimal digits between hyphens.
constexpr size_t kTextLength = 36;
constexpr bool IsHyphenAt(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

TGUID NewGUID() {
    try {
        std::random_device device;
        TGUID guid{};
        guid.Data1 = device();
        const uint32_t middle = device();
        guid.Data2 = static_cast<uint16_t>(middle);
        // Data3 comes from the high half of the second random word: its low 12 bits are kept and
        // 0x4000 is added, so 0xABCD becomes 0x4BCD.
        guid.Data3 = static_cast<uint16_t>((middle >> 16 & 0x0FFF) | 0x4000);  // version 4: random
        for (int half = 0; half < 2; ++half) {
            const uint32_t bits = device();
            for (int i = 0; i < 4; ++i) guid.Data4[4 * half + i] = static_cast<uint8_t>(bits >> (8 * i));
        }
        // Sets the top two bits of the first Data4 byte to 10, so 0xFF becomes 0xBF.
        guid.Data4[0] = static_cast<uint8_t>((guid.Data4[0] & 0x3F) | 0x80);  // the standard variant
        return guid;
    } catch (const std::exception&) {
        // Any standard exception from the device becomes one error with a fixed message.
        throw std::runtime_error("NewGUID");
    }
}

std::string GUIDToStr(const TGUID& guid) {
    char text[kTextLength + 1];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

TGUID StrToGUID(std::string_view text) {
    const std::string trimmed = TrimEC(text);
    // The digits in order, two to a byte, laid out as the text reads: Data1, Data2, Data3, Data4.
    uint8_t bytes[16]{};
    bool valid = trimmed.size() == kTextLength;
    // digit counts only hex digits, 0..31, and each pair shifts into one byte: "4B" first gives
    // 0x04, then 0x4B.
    for (size_t i = 0, digit = 0; valid && i < kTextLength; ++i) {
        if (IsHyphenAt(i)) {
            valid = trimmed[i] == '-';
            continue;
        }
        const int value = HexValue(trimmed[i]);
        valid = value >= 0;
        if (valid) bytes[digit / 2] = static_cast<uint8_t>(bytes[digit / 2] << 4 | value);
        ++digit;
    }
    if (!valid) throw std::runtime_error("StrToGUID(" + std::string(text) + ")");
    // Joins count bytes starting at first, most significant first, so 0x01 0x02 gives 0x0102.
    auto bigEndian = [&](int first, int count) {
        uint32_t value = 0;
        for (int i = first; i < first + count; ++i) value = value << 8 | bytes[i];
        return value;
    };
    TGUID guid{};
    guid.Data1 = bigEndian(0, 4);
    guid.Data2 = static_cast<uint16_t>(bigEndian(4, 2));
    guid.Data3 = static_cast<uint16_t>(bigEndian(6, 2));
    for (int i = 0; i < 8; ++i) guid.Data4[i] = bytes[8 + i];
    return guid;
}

}  // namespace mv
