#pragma once
// Pictures as the colour reduction, the BMP images and the GIF coder pass them
// around: plain pixels, top row first, without any row padding.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mv {

struct RgbColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// One colour per pixel.
struct TrueColorPicture {
    int width = 0;
    int height = 0;
    std::vector<RgbColor> pixels;  // width * height

    TrueColorPicture() = default;
    TrueColorPicture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    RgbColor& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const RgbColor& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// One colour-table index per pixel, one byte each whatever the bit count.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    int bitCount = 8;              // 1, 4 or 8: how the picture is stored as a bitmap
    std::vector<RgbColor> colors;  // the colour table, at most 2^bitCount entries
    std::vector<uint8_t> pixels;   // width * height

    IndexedPicture() = default;
    IndexedPicture(int w, int h, int bits) : width(w), height(h), bitCount(bits), pixels(static_cast<size_t>(w) * h) {}
    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace mv
