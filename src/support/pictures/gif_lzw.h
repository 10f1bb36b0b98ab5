#pragma once
// GIF's variable-length LZW coding of colour indices. The coded form is the
// code-size byte followed by data sub-blocks (a length byte, then that many
// bytes), without the zero-length block that ends them in a file.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace mv {

struct LzwRaster {
    int width = 0;
    int height = 0;
    bool interlaced = false;  // rows come in four passes: every 8th from 0, from 4, every 4th from 2, every 2nd from 1
    int bitsPerPixel = 8;     // pixel values are masked to this many bits
    std::span<uint8_t> pixels;  // width * height, top row first, zero-filled by the caller
};

// Decodes into the raster; returns true when the data proved damaged: a code
// size outside 2..9 (then clamped), a code that names no string, a chain of
// codes that loops, or codes that end before the last row. With
// `acceptDamaged` false these raise EInvalidGraphicOperation instead. Never
// reads past the data; pixels not reached keep index 0. `progress` (optional)
// gets the percentage of the data read.
bool GifDecodeLZW(std::span<const uint8_t> coded, const LzwRaster& raster, bool acceptDamaged,
                  const std::function<void(int percent)>& progress = {});

// Codes the pixels (each below 2^bitsPerPixel, else EInvalidGraphicOperation
// "GIF image encoding error"), starting with a clear code and ending with the
// end code.
std::vector<uint8_t> GifEncodeLZW(std::span<const uint8_t> pixels, int bitsPerPixel);

}  // namespace mv
