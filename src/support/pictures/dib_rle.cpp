// Run-length decoding of 8- and 4-bit bitmaps. Positions are kept in 64 bits
// and every pixel is checked against the picture, so runs, literals and moves
// from outside can reach past a row or the picture without writing there.
#include <cstdint>

#include "support/pictures/dib_image.h"

namespace mv {
namespace {

class RleTarget {
public:
    explicit RleTarget(DibImage& image) : image_(image) {}

    void Put(int64_t x, int64_t y, uint8_t value) {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
        uint8_t* row = image_.Row(static_cast<int>(y));
        if (image_.bitCount == 8) {
            row[x] = value;
        } else if (x % 2 == 0) {
            row[x / 2] = static_cast<uint8_t>((row[x / 2] & 0x0F) | (value << 4));
        } else {
            row[x / 2] = static_cast<uint8_t>((row[x / 2] & 0xF0) | (value & 0x0F));
        }
    }

private:
    DibImage& image_;
};

void Decode(const std::vector<uint8_t>& data, DibImage& plain) {
    RleTarget target(plain);
    const bool fourBits = plain.bitCount == 4;
    const size_t end = data.size();
    size_t at = 0;
    int64_t x = 0, y = 0;
    while (at + 2 <= end && y < plain.height) {
        const uint8_t count = data[at++];
        const uint8_t value = data[at++];
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                const uint8_t pixel = fourBits ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value;
                target.Put(x++, y, pixel);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            return;
        } else if (value == 2) {  // move right and up
            if (at + 2 > end) return;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {  // literal pixels, padded to a whole 16-bit word
            const size_t bytes = fourBits ? (size_t(value) + 1) / 2 : value;
            for (int i = 0; i < value; ++i) {
                const size_t byteAt = at + (fourBits ? size_t(i) / 2 : size_t(i));
                if (byteAt >= end) return;
                const uint8_t byte = data[byteAt];
                target.Put(x++, y, fourBits ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
            }
            at += bytes + bytes % 2;
        }
    }
}

}  // namespace

DibImage Decompressed(const DibImage& image) {
    if (!image.compressed) return image;
    DibImage plain = MakeDibImage(image.width, image.height, image.bitCount, false, image.pixelFormat);
    plain.colors = image.colors;
    plain.tableEntries = image.tableEntries;
    Decode(image.bits, plain);
    return plain;
}

}  // namespace mv
