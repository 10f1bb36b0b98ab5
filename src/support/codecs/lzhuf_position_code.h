#pragma once
// The fixed code of LZHUF's match positions: the upper 6 of the 12 position bits
// go through a prefix code of 3 to 8 bits (nearer matches get shorter codes), the
// lower 6 bits follow as they are. The code is canonical, so it is generated from
// how many prefixes have each length.
#include <array>
#include <cstdint>

namespace mv::lzhuf {

struct PositionCode {
    std::array<uint8_t, 64> encodeLength{};   // code length of each upper-6-bit prefix
    std::array<uint8_t, 64> encodeCode{};     // its code, in the top bits of a byte
    std::array<uint8_t, 256> decodePrefix{};  // the prefix whose code begins a byte
    std::array<uint8_t, 256> decodeLength{};  // that code's length
};

constexpr PositionCode MakePositionCode() {
    constexpr int kPrefixesOfLength[9] = {0, 0, 0, 1, 3, 8, 12, 24, 16};
    PositionCode table;
    int prefix = 0;
    unsigned code = 0;
    for (int length = 3; length <= 8; ++length) {
        for (int n = 0; n < kPrefixesOfLength[length]; ++n, ++prefix) {
            table.encodeLength[prefix] = static_cast<uint8_t>(length);
            table.encodeCode[prefix] = static_cast<uint8_t>(code);
            code += 1u << (8 - length);
        }
    }
    // Every byte begins with exactly one code; the decoder looks it up by the byte.
    for (int p = 0; p < 64; ++p) {
        const unsigned span = 1u << (8 - table.encodeLength[p]);
        for (unsigned b = table.encodeCode[p]; b < table.encodeCode[p] + span; ++b) {
            table.decodePrefix[b] = static_cast<uint8_t>(p);
            table.decodeLength[b] = table.encodeLength[p];
        }
    }
    return table;
}

inline constexpr PositionCode kPositionCode = MakePositionCode();

}  // namespace mv::lzhuf
