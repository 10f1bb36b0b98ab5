/*
 * Reads and writes device-independent bitmaps as packed DIBs (info header, optional masks, colour
 * table, bits) and as BMP files, which put the 14-byte file header in front, and reads and sets
 * single pixels. ReadPackedDib parses the header with ReadInfoHeader, checks sizes and compression
 * before MakeDibImage allocates, then reads raw run-length bytes or plain rows through
 * ReadPlainBits. Writing builds the header with PackedInfo, whose size PackedInfoSize also gives
 * the file header's offset. Damaged input throws EInvalidGraphic, bad arguments to MakeDibImage
 * throw EInvalidGraphicOperation. Pixel access counts y from the top and flips it to the stored
 * row.
 */
#include "support/pictures/dib_image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "support/little_endian.h"
#include "support/pictures/graphic_errors.h"

namespace mv {
namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint16_t kFileType = 0x4D42;  // "BM"

[[noreturn]] void Invalid() { throw EInvalidGraphic(kDibInvalid); }

bool ValidSide(int64_t side) { return side >= 1 && side <= kDibMaxSide; }

// Reads exactly `count` bytes or fails as a damaged picture.
void ReadExactly(Stream& in, void* buffer, size_t count) {
    // A request for zero bytes is not read at all, so an empty colour table never fails.
    if (count != 0 && in.Read(buffer, count) != count) Invalid();
}

uint64_t BytesLeft(Stream& in) {
    const int64_t size = in.Size();
    const int64_t here = in.Position();
    // A stream that cannot tell its size or position counts as unbounded; the size checks then
    // pass and ReadExactly still catches a short read.
    if (size < 0 || here < 0) return std::numeric_limits<uint64_t>::max();
    return size > here ? static_cast<uint64_t>(size - here) : 0;
}

struct ReadHeader {
    int64_t width = 0;
    int64_t height = 0;  // negative: top-down rows
    int bitCount = 0;
    uint32_t compression = BI_RGB;
    uint32_t sizeImage = 0;
    uint32_t colorsUsed = 0;
    bool core = false;
};

// The 4-byte size has already been read, so 8 bytes of a core header or 36 of an info header
// remain and the offsets count from there. Core sides are unsigned 16-bit, so a core bitmap is
// never top-down. Any other header size is refused.
ReadHeader ReadInfoHeader(Stream& in, uint32_t headerSize) {
    ReadHeader h;
    if (headerSize == kCoreHeaderSize) {
        uint8_t rest[8];
        ReadExactly(in, rest, sizeof rest);
        h.width = GetLe16(rest);
        h.height = GetLe16(rest + 2);
        h.bitCount = GetLe16(rest + 6);
        h.core = true;
        return h;
    }
    if (headerSize != kInfoHeaderSize) Invalid();
    uint8_t rest[kInfoHeaderSize - 4];
    ReadExactly(in, rest, sizeof rest);
    h.width = static_cast<int32_t>(GetLe32(rest));
    h.height = static_cast<int32_t>(GetLe32(rest + 4));
    h.bitCount = GetLe16(rest + 10);
    h.compression = GetLe32(rest + 12);
    h.sizeImage = GetLe32(rest + 16);
    h.colorsUsed = GetLe32(rest + 28);
    return h;
}

// A top-down file's first row becomes the top row of the bottom-up image.
void ReadPlainBits(Stream& in, DibImage& image, bool topDown) {
    // The length is checked against what the stream still holds before resizing, so a header
    // claiming a huge bitmap on a short stream fails without the allocation.
    if (image.Size() > BytesLeft(in)) Invalid();
    image.bits.resize(image.Size());
    if (!topDown) {
        ReadExactly(in, image.bits.data(), image.bits.size());
        return;
    }
    for (int y = image.height - 1; y >= 0; --y) ReadExactly(in, image.Row(y), image.RowLength());
}

uint32_t CompressionOf(const DibImage& image) {
    // 16- and 32-bit images are always written with explicit masks, and only 4- and 8-bit images
    // as run-length coded.
    if (image.bitCount == 16 || image.bitCount == 32) return BI_BITFIELDS;
    if (image.compressed) return image.bitCount == 4 ? BI_RLE4 : BI_RLE8;
    return BI_RGB;
}

// Example: an 8-bit image with 256 colours needs 40 + 1024 = 1064 bytes; masks add 12 after the
// 40.
size_t PackedInfoSize(const DibImage& image) {
    return kInfoHeaderSize + (CompressionOf(image) == BI_BITFIELDS ? 12 : 0) + 4 * size_t(image.ColorCount());
}

std::vector<uint8_t> PackedInfo(const DibImage& image) {
    // The vector starts zeroed, so the resolution, colours-used and important-colours fields are
    // written as 0. Height is written positive, meaning bottom-up rows, and the image size is the
    // length of `bits`, compressed or not.
    std::vector<uint8_t> info(PackedInfoSize(image));
    uint8_t* h = info.data();
    PutLe32(h, kInfoHeaderSize);
    PutLe32(h + 4, static_cast<uint32_t>(image.width));
    PutLe32(h + 8, static_cast<uint32_t>(image.height));
    PutLe16(h + 12, 1);
    PutLe16(h + 14, static_cast<uint16_t>(image.bitCount));
    PutLe32(h + 16, CompressionOf(image));
    PutLe32(h + 20, static_cast<uint32_t>(image.bits.size()));
    size_t at = kInfoHeaderSize;
    if (CompressionOf(image) == BI_BITFIELDS) {
        PutLe32(h + at, image.pixelFormat.redMask);
        PutLe32(h + at + 4, image.pixelFormat.greenMask);
        PutLe32(h + at + 8, image.pixelFormat.blueMask);
        at += 12;
    }
    std::memcpy(h + at, image.colors.data(), 4 * size_t(image.ColorCount()));
    return info;
}

}  // namespace

DibImage MakeDibImage(int width, int height, int bitCount, bool compressed, const DibPixelFormat& format) {
    // Checks run in order: bit count, pixel format, sides, then total size, all before a buffer is
    // made. A compressed image starts with empty bits, since its length comes from the data; a
    // plain one is zero-filled.
    static constexpr int kBitCounts[] = {1, 4, 8, 16, 24, 32};
    if (std::find(std::begin(kBitCounts), std::end(kBitCounts), bitCount) == std::end(kBitCounts))
        throw EInvalidGraphicOperation("Bitcount in invalid (" + std::to_string(bitCount) + ")");
    if (!DibPixelFormatFits(format, bitCount)) throw EInvalidGraphicOperation(kDibPixelFormatInvalid);
    if (!ValidSide(width) || !ValidSide(height)) throw EInvalidGraphicOperation(kDibInvalid);
    DibImage image;
    image.width = width;
    image.height = height;
    image.bitCount = bitCount;
    image.compressed = compressed;
    image.pixelFormat = format;
    if (image.Size() > kDibMaxBytes) throw EInvalidGraphicOperation(kDibInvalid);
    if (!compressed) image.bits.assign(image.Size(), 0);
    return image;
}

DibImage ReadPackedDib(Stream& in) {
    uint8_t sizeBytes[4];
    const size_t got = in.Read(sizeBytes, 4);
    // No bytes at all means no bitmap and yields an empty image; a partial size field is damage.
    if (got == 0) return DibImage{};
    if (got < 4) Invalid();
    const ReadHeader h = ReadInfoHeader(in, GetLe32(sizeBytes));
    // A negative height marks top-down rows; either sign must lie within kDibMaxSide.
    if (!ValidSide(h.width) || (!ValidSide(h.height) && !ValidSide(-h.height))) Invalid();

    DibPixelFormat format = h.bitCount == 16 ? kDibFormat555 : kDibFormat888;
    if (h.compression == BI_BITFIELDS) {
        uint8_t masks[12];
        ReadExactly(in, masks, sizeof masks);
        format = DibPixelFormatFromMasks(GetLe32(masks), GetLe32(masks + 4), GetLe32(masks + 8));
    }

    uint32_t entries = h.colorsUsed;
    // With colorsUsed 0, 8 bits or fewer mean 2^bitCount entries; the count is capped at 256 so a
    // huge value cannot size the table. Core entries are 3 bytes and info entries 4, blue first.
    if (entries == 0 && h.bitCount >= 1 && h.bitCount <= 8) entries = 1u << h.bitCount;
    entries = std::min<uint32_t>(entries, 256);
    const size_t entrySize = h.core ? 3 : 4;
    std::vector<uint8_t> table(entries * entrySize);
    ReadExactly(in, table.data(), table.size());

    const int64_t height = h.height < 0 ? -h.height : h.height;
    // Checked before MakeDibImage allocates; the bit count is capped at 32 here only so an absurd
    // value cannot blow up the product, and MakeDibImage then rejects it. Example: 1000 pixels at
    // 24 bits is 3000 bytes per row.
    if (uint64_t(DibRowBytes(static_cast<int>(h.width), std::min(h.bitCount, 32))) * uint64_t(height) > kDibMaxBytes)
        Invalid();
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    if (h.compression != BI_RGB && h.compression != BI_BITFIELDS && !rle) Invalid();
    // Run-length data only comes bottom-up and in its own bit count.
    if (rle && (h.height < 0 || h.bitCount != (h.compression == BI_RLE8 ? 8 : 4))) Invalid();
    DibImage image = MakeDibImage(static_cast<int>(h.width), static_cast<int>(height), h.bitCount, rle, format);
    if (image.ColorCount() > 0) {
        // The entries read are trimmed to what the image's colour table holds.
        image.tableEntries = static_cast<int>(std::min<uint32_t>(entries, uint32_t(image.ColorCount())));
        for (int i = 0; i < image.tableEntries; ++i) {
            const uint8_t* e = &table[size_t(i) * entrySize];
            // The fourth byte is set to 0 whatever the file held.
            image.colors[size_t(i)] = {e[0], e[1], e[2], 0};
        }
    }
    if (rle) {
        // Run-length bytes are kept as read, sized by biSizeImage and bounded by both the bytes
        // left and kDibMaxBytes.
        if (h.sizeImage > BytesLeft(in) || h.sizeImage > kDibMaxBytes) Invalid();
        image.bits.resize(h.sizeImage);
        ReadExactly(in, image.bits.data(), image.bits.size());
    } else {
        ReadPlainBits(in, image, h.height < 0);
    }
    return image;
}

void WritePackedDib(const DibImage& image, Stream& out) {
    // An empty image writes nothing.
    if (image.Empty()) return;
    const std::vector<uint8_t> info = PackedInfo(image);
    out.Write(info.data(), info.size());
    if (!image.bits.empty()) out.Write(image.bits.data(), image.bits.size());
}

std::optional<DibImage> ReadDibFileImage(Stream& in) {
    uint8_t header[kBitmapFileHeaderSize];
    const size_t got = in.Read(header, sizeof header);
    if (got == 0) return std::nullopt;
    // Only the type field is checked; the size and offset fields are not used, and the info header
    // is read right after the file header.
    if (got < sizeof header || GetLe16(header) != kFileType) Invalid();
    return ReadPackedDib(in);
}

void WriteDibFileImage(const DibImage& image, Stream& out) {
    if (image.Empty()) return;
    const size_t infoSize = PackedInfoSize(image);
    uint8_t header[kBitmapFileHeaderSize] = {};
    PutLe16(header, kFileType);
    // Example: an 8-bit image with 256 colours puts the bits at 14 + 1064 = 1078, and the total
    // adds the length of `bits`.
    PutLe32(header + 2, static_cast<uint32_t>(sizeof header + infoSize + image.bits.size()));
    PutLe32(header + 10, static_cast<uint32_t>(sizeof header + infoSize));
    out.Write(header, sizeof header);
    WritePackedDib(image, out);
}

uint8_t DibPixelIndex(const DibImage& plain, int x, int y) {
    // Example at 1 bit: x=9 lies in byte 1 at shift 6.
    const uint8_t* row = plain.Row(plain.height - 1 - y);
    const int bits = plain.bitCount;
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);  // the first pixel in the top bits
    return static_cast<uint8_t>((row[x / perByte] >> shift) & ((1 << bits) - 1));
}

RgbColor DibPixel(const DibImage& plain, int x, int y) {
    // Indexed pixels look up the colour table; 24-bit pixels are stored blue, green, red; 16- and
    // 32-bit ones are split by the format's masks and shifts, blue shifted left where red and
    // green go right, the reverse of SetDibPixel.
    if (plain.bitCount <= 8) {
        const RgbQuad& c = plain.colors[DibPixelIndex(plain, x, y)];
        return {c.red, c.green, c.blue};
    }
    const uint8_t* p = plain.Row(plain.height - 1 - y) + size_t(x) * size_t(plain.bitCount / 8);
    if (plain.bitCount == 24) return {p[2], p[1], p[0]};
    const uint32_t v = plain.bitCount == 16 ? GetLe16(p) : GetLe32(p);
    const DibPixelFormat& f = plain.pixelFormat;
    return {static_cast<uint8_t>((v & f.redMask) >> f.redShift),
            static_cast<uint8_t>((v & f.greenMask) >> f.greenShift),
            static_cast<uint8_t>((v & f.blueMask) << f.blueShift)};
}

void SetDibPixelIndex(DibImage& plain, int x, int y, uint8_t index) {
    uint8_t* row = plain.Row(plain.height - 1 - y);
    const int bits = plain.bitCount;
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    const int mask = ((1 << bits) - 1) << shift;
    // Only the pixel's own bits change; the index is masked so a value too wide for bitCount
    // cannot touch its neighbours. Example at 4 bits: x=3 lands in byte 1 with mask 0x0F.
    row[x / perByte] = static_cast<uint8_t>((row[x / perByte] & ~mask) | ((index << shift) & mask));
}

void SetDibPixel(DibImage& plain, int x, int y, RgbColor color) {
    uint8_t* p = plain.Row(plain.height - 1 - y) + size_t(x) * size_t(plain.bitCount / 8);
    if (plain.bitCount == 24) {
        p[0] = color.blue;
        p[1] = color.green;
        p[2] = color.red;
        return;
    }
    const DibPixelFormat& f = plain.pixelFormat;
    // Each channel is shifted into place then masked, dropping bits outside its mask; at 16 bits
    // only the low half is stored.
    const uint32_t v = ((uint32_t{color.red} << f.redShift) & f.redMask) |
                       ((uint32_t{color.green} << f.greenShift) & f.greenMask) |
                       ((color.blue >> f.blueShift) & f.blueMask);
    if (plain.bitCount == 16) {
        PutLe16(p, static_cast<uint16_t>(v));
    } else {
        PutLe32(p, v);
    }
}

}  // namespace mv
