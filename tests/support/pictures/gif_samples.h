#pragma once
// GIF files for the tests, built byte by byte or through our writer.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/pictures/gif_file.h"
#include "support/pictures/gif_lzw.h"

namespace mv::test {

class GifBytes {
public:
    explicit GifBytes(const std::string& signature = "GIF89a") { Text(signature); }

    GifBytes& Byte(int value) {
        bytes.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    GifBytes& Word(int value) { return Byte(value & 0xFF).Byte(value >> 8 & 0xFF); }
    GifBytes& Text(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    GifBytes& Append(const std::vector<uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }

    // Screen descriptor; with `globalColors` (2^n) a global map of grey steps.
    GifBytes& Screen(int width, int height, int globalColors = 0, int background = 0) {
        int bits = 1;
        while (globalColors > (1 << bits)) ++bits;
        Word(width).Word(height).Byte((globalColors ? 0x80 : 0) | 0x70 | (bits - 1)).Byte(background).Byte(0);
        return Map(globalColors);
    }
    // Map entry i is (i, 2i, 255 - i).
    GifBytes& Map(int colors) {
        for (int i = 0; i < colors; ++i) Byte(i).Byte(2 * i & 0xFF).Byte(255 - i);
        return *this;
    }
    GifBytes& GraphicControl(int packed, int delay, int transparentIndex) {
        return Byte('!').Byte(0xF9).Byte(4).Byte(packed).Word(delay).Byte(transparentIndex).Byte(0);
    }
    GifBytes& Comment(std::initializer_list<std::string> lines) {
        Byte('!').Byte(0xFE);
        for (const std::string& line : lines) Byte(static_cast<int>(line.size())).Text(line);
        return Byte(0);
    }
    GifBytes& Netscape(const std::string& identifier, std::vector<uint8_t> subBlock) {
        Byte('!').Byte(0xFF).Byte(11).Text(identifier).Byte(static_cast<int>(subBlock.size())).Append(subBlock);
        return Byte(0);
    }
    // An image of the given pixels coded at `bits`, with a local map of 2^localBits when given.
    GifBytes& Image(int left, int top, int width, int height, const std::vector<uint8_t>& pixels, int bits,
                    int localBits = 0, bool interlaced = false) {
        Byte(',').Word(left).Word(top).Word(width).Word(height);
        Byte((localBits ? 0x80 | (localBits - 1) : 0) | (interlaced ? 0x40 : 0));
        if (localBits) Map(1 << localBits);
        return Append(GifEncodeLZW(pixels, bits)).Byte(0);
    }
    GifBytes& Trailer() { return Byte(';'); }

    std::vector<uint8_t> bytes;
};

// Pixels 0, 1, 2, ... wrapping at 2^bits.
inline std::vector<uint8_t> Ramp(int count, int bits) {
    std::vector<uint8_t> pixels(count);
    for (int i = 0; i < count; ++i) pixels[i] = static_cast<uint8_t>(i % (1 << bits));
    return pixels;
}

// Reproducible pseudo-random pixels below 2^bits.
inline std::vector<uint8_t> Noise(size_t count, int bits, uint32_t seed) {
    std::vector<uint8_t> pixels(count);
    for (auto& pixel : pixels) {
        seed = seed * 1103515245u + 12345u;
        pixel = static_cast<uint8_t>((seed >> 16) & ((1u << bits) - 1));
    }
    return pixels;
}

// Small files of each kind the reader meets, named for what they show.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SampleGifs();

}  // namespace mv::test
