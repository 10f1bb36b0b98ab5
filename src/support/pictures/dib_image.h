#pragma once
// One device-independent bitmap in memory and its packed form (info header,
// masks for 16 and 32 bits, colour table, bits), read from and written to
// streams, with or without the 14-byte "BM" file header in front.
//
// The reader takes any bytes from outside: sizes are worked out in 64 bits
// and capped, nothing is allocated for bits that are not there, and every
// short or inconsistent piece gives EInvalidGraphic "DIB is invalid".
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/codecs/stream.h"
#include "support/pictures/dib_file.h"
#include "support/pictures/dib_pixel_format.h"
#include "support/pictures/indexed_picture.h"

namespace mv {

inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_RLE8 = 1;
inline constexpr uint32_t BI_RLE4 = 2;
inline constexpr uint32_t BI_BITFIELDS = 3;

inline constexpr const char* kDibInvalid = "DIB is invalid";
inline constexpr const char* kDibPixelFormatInvalid = "PixelFormat in invalid";
// The largest side and the most bytes of bits one picture may have.
inline constexpr int kDibMaxSide = 32767;
inline constexpr uint64_t kDibMaxBytes = uint64_t{64} << 20;

struct RgbQuad {
    uint8_t blue = 0, green = 0, red = 0, reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};
static_assert(sizeof(RgbQuad) == 4);

struct DibImage {
    int width = 0;
    int height = 0;  // always positive: the bits hold the rows bottom-up
    int bitCount = 0;
    bool compressed = false;  // the bits are RLE8 or RLE4 data as read
    std::array<RgbQuad, 256> colors{};
    int tableEntries = 0;  // colour table entries the source gave (for 16 bits and more: none kept)
    DibPixelFormat pixelFormat = kDibFormat888;
    std::vector<uint8_t> bits;

    bool Empty() const { return width == 0 || height == 0; }
    // 2^bitCount for 1, 4 and 8 bits, else 0.
    int ColorCount() const { return bitCount >= 1 && bitCount <= 8 ? 1 << bitCount : 0; }
    size_t RowLength() const { return DibRowBytes(width, bitCount); }
    size_t Size() const { return RowLength() * static_cast<size_t>(height); }
    // Bottom row is 0; only for plain images.
    uint8_t* Row(int fromBottom) { return bits.data() + RowLength() * static_cast<size_t>(fromBottom); }
    const uint8_t* Row(int fromBottom) const { return bits.data() + RowLength() * static_cast<size_t>(fromBottom); }
};

// A zero-filled plain image, or one without bits yet when compressed. Raises
// EInvalidGraphicOperation for a bit count other than 1, 4, 8, 16, 24, 32,
// masks that do not fit it, or a size out of the limits above.
DibImage MakeDibImage(int width, int height, int bitCount, bool compressed, const DibPixelFormat& format);

// An empty stream gives an empty image; anything else that is not a whole
// packed DIB raises EInvalidGraphic (and EInvalidGraphicOperation for bit
// counts and masks, as MakeDibImage).
DibImage ReadPackedDib(Stream& in);
// Nothing for an empty image.
void WritePackedDib(const DibImage& image, Stream& out);
// The same behind the file header; only its type "BM" is checked on reading.
// An empty stream gives nothing.
std::optional<DibImage> ReadDibFileImage(Stream& in);
void WriteDibFileImage(const DibImage& image, Stream& out);

// The plain image of a compressed one (a copy of a plain one). Runs and moves
// that leave the picture are clipped pixel by pixel; decoding ends at the end
// of the picture or of the data.
DibImage Decompressed(const DibImage& image);

// Pixels of plain images, the top row being 0: the colour (through the table
// for 8 bits or fewer), and the table index of a 1-, 4- or 8-bit image.
RgbColor DibPixel(const DibImage& plain, int x, int y);
uint8_t DibPixelIndex(const DibImage& plain, int x, int y);
// The colour of a 16-, 24- or 32-bit image (losing the format's low bits);
// the index of a 1-, 4- or 8-bit one.
void SetDibPixel(DibImage& plain, int x, int y, RgbColor color);
void SetDibPixelIndex(DibImage& plain, int x, int y, uint8_t index);

}  // namespace mv
