#pragma once
// Device-independent bitmaps as BMP file images in memory: a 14-byte file
// header ("BM", total size, offset of the bits), a 40-byte info header, a colour
// table for 8 bits or fewer, then the rows bottom-up, each padded to 4 bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "support/pictures/indexed_picture.h"

namespace mv {

struct BitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: bottom-up rows
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;  // BI_RGB
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(offsetof(BitmapInfoHeader, biBitCount) == 14);
static_assert(offsetof(BitmapInfoHeader, biClrImportant) == 36);

inline constexpr size_t kBitmapFileHeaderSize = 14;

// Bytes of one stored row: whole 32-bit words.
size_t DibRowBytes(int width, int bitCount);

// A 1-, 4- or 8-bit picture with a colour table of 2^bitCount entries (missing
// entries black).
std::vector<uint8_t> WriteDibFile(const IndexedPicture& picture, uint32_t importantColors = 0);
// A 24- or 32-bit picture without a colour table.
std::vector<uint8_t> WriteDibFile(const TrueColorPicture& picture, int bitCount);

// A 1-, 4- or 8-bit BMP file image (run-length coded ones decoded), its colour
// table cut to the entries in use (biClrUsed, else 2^bitCount, at most 256);
// nothing for any other kind of bitmap or a damaged one. The one reader of
// dib_image.h reads it.
std::optional<IndexedPicture> ReadIndexedDibFile(std::span<const uint8_t> file);

}  // namespace mv
