/*
 * Builds BMP file images in memory from indexed and true-colour pictures, and reads indexed ones
 * back. Both writers start from StartFile, which sizes a zero-filled buffer and writes the
 * headers, then fill rows found by RowAt, which turns a row counted from the top into its
 * bottom-up place. The reader goes through the stream reader of dib_image.h and turns any failure
 * into an empty result.
 */
#include "support/pictures/dib_file.h"

#include <cstring>

#include "support/codecs/memory_stream.h"
#include "support/little_endian.h"
#include "support/pictures/dib_image.h"

namespace mv {
namespace {

// The file header, the info header and a colour table of `tableEntries`, with
// room for the rows behind them.
std::vector<uint8_t> StartFile(int width, int height, int bitCount, size_t tableEntries, uint32_t importantColors) {
    // Example: 8 bits with 256 entries puts the bits at 14 + 40 + 1024 = 1078.
    const size_t bitsOffset = kBitmapFileHeaderSize + sizeof(BitmapInfoHeader) + 4 * tableEntries;
    const size_t imageSize = DibRowBytes(width, bitCount) * static_cast<size_t>(height);
    // The buffer starts zeroed, so row padding, reserved fields, each colour entry's fourth byte
    // and the pixel bytes the writers OR into all begin at 0.
    std::vector<uint8_t> file(bitsOffset + imageSize);
    file[0] = 'B';
    file[1] = 'M';
    PutLe32(&file[2], static_cast<uint32_t>(file.size()));
    PutLe32(&file[10], static_cast<uint32_t>(bitsOffset));
    BitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = static_cast<uint16_t>(bitCount);
    header.biSizeImage = static_cast<uint32_t>(imageSize);
    header.biClrImportant = importantColors;
    std::memcpy(&file[kBitmapFileHeaderSize], &header, sizeof header);
    return file;
}

uint8_t* RowAt(std::vector<uint8_t>& file, size_t bitsOffset, int width, int bitCount, int height, int y) {
    // Row y counted from the top lives at stored row height-1-y.
    return &file[bitsOffset + DibRowBytes(width, bitCount) * static_cast<size_t>(height - 1 - y)];
}

}  // namespace

// Example: 3 pixels at 4 bits are 12 bits, rounded up to one 32-bit word, so 4 bytes.
size_t DibRowBytes(int width, int bitCount) { return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4; }

std::vector<uint8_t> WriteDibFile(const IndexedPicture& picture, uint32_t importantColors) {
    const int bits = picture.bitCount;
    // bits must be 1, 4 or 8 so that 8 / bits packs whole pixels into a byte.
    const size_t entries = size_t{1} << bits;
    std::vector<uint8_t> file = StartFile(picture.width, picture.height, bits, entries, importantColors);
    uint8_t* table = &file[kBitmapFileHeaderSize + sizeof(BitmapInfoHeader)];
    // Table entries past the picture's palette stay zero, that is black; palette colours past
    // 2^bits are dropped.
    for (size_t i = 0; i < entries && i < picture.colors.size(); ++i) {
        table[4 * i] = picture.colors[i].blue;
        table[4 * i + 1] = picture.colors[i].green;
        table[4 * i + 2] = picture.colors[i].red;
    }
    const size_t bitsOffset = file.size() - DibRowBytes(picture.width, bits) * static_cast<size_t>(picture.height);
    const int perByte = 8 / bits;
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* row = RowAt(file, bitsOffset, picture.width, bits, picture.height, y);
        for (int x = 0; x < picture.width; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);  // the first pixel in the top bits
            // Example at 4 bits: x=0 goes to shift 4 and x=1 to shift 0 of the same byte. The
            // value is masked to `bits` bits so it cannot spill into its neighbour.
            row[x / perByte] |= static_cast<uint8_t>((picture.at(x, y) & ((1 << bits) - 1)) << shift);
        }
    }
    return file;
}

std::vector<uint8_t> WriteDibFile(const TrueColorPicture& picture, int bitCount) {
    std::vector<uint8_t> file = StartFile(picture.width, picture.height, bitCount, 0, 0);
    const size_t bitsOffset = kBitmapFileHeaderSize + sizeof(BitmapInfoHeader);
    // At 32 bits each pixel's fourth byte stays zero.
    const int bytesPerPixel = bitCount / 8;
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* row = RowAt(file, bitsOffset, picture.width, bitCount, picture.height, y);
        for (int x = 0; x < picture.width; ++x) {
            const RgbColor c = picture.at(x, y);
            row[x * bytesPerPixel] = c.blue;
            row[x * bytesPerPixel + 1] = c.green;
            row[x * bytesPerPixel + 2] = c.red;
        }
    }
    return file;
}

std::optional<IndexedPicture> ReadIndexedDibFile(std::span<const uint8_t> file) {
    TgMemoryStream stream;
    stream.AttachReadOnly(file);
    std::optional<DibImage> image;
    // Any exception from reading counts as a damaged file and yields nothing, as do an empty
    // stream and a bitmap of more than 8 bits.
    try {
        image = ReadDibFileImage(stream);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!image || image->bitCount > 8) return std::nullopt;
    const DibImage plain = Decompressed(*image);
    IndexedPicture picture(plain.width, plain.height, plain.bitCount);
    for (int i = 0; i < plain.tableEntries; ++i) {
        const RgbQuad& c = plain.colors[size_t(i)];
        picture.colors.push_back({c.red, c.green, c.blue});
    }
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.at(x, y) = DibPixelIndex(plain, x, y);
    return picture;
}

}  // namespace mv
