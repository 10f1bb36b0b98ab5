/*
 * Tests reading, decoding and writing device-independent bitmaps held in memory streams. Packed
 * blocks are built field by field and read with ReadPackedDib. Run-length coded ones stay coded
 * until Decompressed expands them, and pixels are then checked by table index or colour. Cases
 * cover 8- and 4-bit run-length decoding on damaged data, masks for 16- and 32-bit pixels, row
 * order and padding, the 12-byte core header, refusal of bad headers with fixed messages, clamping
 * of colours used, writing packed and file forms, and the palette cache's sharing of equal tables.
 */
#include "support/pictures/dib_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/codecs/memory_stream.h"
#include "support/little_endian.h"
#include "support/pictures/graphic_errors.h"
#include "support/pictures/palette_cache.h"

namespace mv {
namespace {

using Bytes = std::vector<uint8_t>;

// Fields follow the order the tests give in braces; unset ones default to a 40-byte header, 8
// bits, no coding and no counts.
struct Header {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 8;
    uint32_t compression = BI_RGB;
    uint32_t sizeImage = 0;
    uint32_t colorsUsed = 0;
};

// A packed DIB written field by field, as another program would write it.
Bytes Packed(const Header& h, const Bytes& tableAndMasks, const Bytes& bits) {
    // The info header is always 40 bytes whatever size says. Planes at offset 12 is 1, and fields
    // not written, such as resolution, stay zero.
    Bytes out(40);
    out.reserve(out.size() + tableAndMasks.size() + bits.size());
    PutLe32(&out[0], h.size);
    PutLe32(&out[4], static_cast<uint32_t>(h.width));
    PutLe32(&out[8], static_cast<uint32_t>(h.height));
    out[12] = 1;
    out[14] = static_cast<uint8_t>(h.bitCount);
    out[15] = static_cast<uint8_t>(h.bitCount >> 8);
    PutLe32(&out[16], h.compression);
    PutLe32(&out[20], h.sizeImage);
    PutLe32(&out[32], h.colorsUsed);
    out.insert(out.end(), tableAndMasks.begin(), tableAndMasks.end());
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// Grey levels 0, 1, 2, ... as the colour table, so a pixel's colour tells its index.
Bytes GreyTable(int entries) {
    Bytes table;
    for (int i = 0; i < entries; ++i)
        for (const uint8_t byte : {uint8_t(i), uint8_t(i), uint8_t(i), uint8_t(0)}) table.push_back(byte);
    return table;
}

DibImage Read(const Bytes& packed) {
    TgMemoryStream stream;
    // The packed form has no file header: it is the info header, the table or masks, then the
    // bits.
    stream.AttachReadOnly(packed);
    return ReadPackedDib(stream);
}

// Rows from the top, each pixel's table index.
std::vector<std::vector<int>> Indexes(const DibImage& image) {
    // Run-length images are expanded first so that every image is indexed the same way; row 0 of
    // the result is the top row.
    const DibImage plain = Decompressed(image);
    std::vector<std::vector<int>> rows(size_t(plain.height));
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) rows[size_t(y)].push_back(DibPixelIndex(plain, x, y));
    return rows;
}

DibImage Rle(int width, int height, int bits, const Bytes& data) {
    // sizeImage carries the coded length, which tells the reader how many bytes of run-length data
    // to take.
    Header h{40, width, height, uint16_t(bits), bits == 8 ? BI_RLE8 : BI_RLE4, uint32_t(data.size()), 0};
    return Read(Packed(h, GreyTable(1 << bits), data));
}

TEST(DibRle, EightBitRunsLiteralsLinesMovesAndTheEnd) {
    const Bytes data = {
        3, 7,              // a run
        0, 3, 1, 2, 3, 0,  // three literal pixels and the pad byte
        0, 0,              // end of line
        2, 5,              //
        0, 2, 2, 1,        // two right, one up
        1, 9,              //
        0, 1,              // end of picture: what follows is not read
        4, 8,
    };
    // Rows are filled bottom-up. 7 7 7 and the literal 1 2 3 fill the bottom row, and the next row
    // gets 5 5. The move then goes to x 4 one row up, the top row, for the 9.
    const DibImage image = Rle(6, 3, 8, data);
    EXPECT_TRUE(image.compressed);
    EXPECT_EQ(image.bits, data) << "kept as read until the pixels are asked for";
    EXPECT_EQ(Indexes(image),
              (std::vector<std::vector<int>>{{0, 0, 0, 0, 9, 0}, {5, 5, 0, 0, 0, 0}, {7, 7, 7, 1, 2, 3}}));
}

TEST(DibRle, FourBitRunsAlternateNibblesAndLiteralsArePadded) {
    const Bytes data = {
        3, 0x12,                          // 1 2 1
        0, 5,    0x34, 0x56, 0x70, 0x00,  // five literal pixels in three bytes, padded to four
        0, 0,                             //
        0, 2,    1,    0,                 // one right
        2, 0xAB, 0,    1,
    };
    // The literal bytes 0x34 0x56 0x70 give 3 4 5 6 7, and one pad byte makes them four. On the
    // top row, the move goes to x 1 and the run 0xAB gives 10 11.
    EXPECT_EQ(Indexes(Rle(8, 2, 4, data)),
              (std::vector<std::vector<int>>{{0, 10, 11, 0, 0, 0, 0, 0}, {1, 2, 1, 3, 4, 5, 6, 7}}));
}

TEST(DibRle, DamagedDataNeverWritesOutsideThePicture) {
    struct Case {
        const char* what;
        int bits;
        Bytes data;
        std::vector<std::vector<int>> rows;
    };
    const Case cases[] = {
        {"a run past the row", 8, {255, 4, 0, 0, 2, 5}, {{5, 5, 0}, {4, 4, 4}}},
        {"a literal past the row", 8, {0, 5, 1, 2, 3, 4, 5, 0}, {{0, 0, 0}, {1, 2, 3}}},
        {"a move out of the picture", 8, {0, 2, 255, 255, 3, 6, 0, 0, 0, 0, 0, 0, 1, 1}, {{0, 0, 0}, {0, 0, 0}}},
        {"a literal cut by the data's end", 8, {1, 3, 0, 9, 1}, {{0, 0, 0}, {3, 1, 0}}},
        {"a move cut by the data's end", 4, {1, 0x30, 0, 2, 1}, {{0, 0, 0}, {3, 0, 0}}},
        {"a four-bit run past the row", 4, {9, 0x45}, {{0, 0, 0}, {4, 5, 4}}},
        {"no data", 4, {}, {{0, 0, 0}, {0, 0, 0}}},
    };
    // At width 3 and height 2, runs and literals are cut at the row's end. A move outside the
    // picture stops drawing, and data that ends early keeps whatever was already drawn.
    for (const Case& c : cases) EXPECT_EQ(Indexes(Rle(3, 2, c.bits, c.data)), c.rows) << c.what;
}

TEST(DibPixelFormats, FromMasks) {
    struct Case {
        uint32_t red, green, blue;
        int bits[3];
        bool fits16, fits32;
    };
    const Case cases[] = {
        {0xF800, 0x07E0, 0x001F, {5, 6, 5}, true, false},
        {0x7C00, 0x03E0, 0x001F, {5, 5, 5}, true, false},
        {0xFF0000, 0xFF00, 0xFF, {8, 8, 8}, false, true},
        {0x0F00, 0x00F0, 0x000F, {4, 4, 4}, false, false},
        {0, 0, 0, {0, 0, 0}, false, false},
    };
    // 565 and 555 fit 16-bit pixels, 888 fits 32-bit pixels, and 444 or empty masks fit neither.
    for (const Case& c : cases) {
        const DibPixelFormat f = DibPixelFormatFromMasks(c.red, c.green, c.blue);
        EXPECT_EQ(f.redBits, c.bits[0]) << std::hex << c.red;
        EXPECT_EQ(f.greenBits, c.bits[1]) << std::hex << c.green;
        EXPECT_EQ(f.blueBits, c.bits[2]) << std::hex << c.blue;
        EXPECT_EQ(DibPixelFormatFits(f, 16), c.fits16) << std::hex << c.red;
        EXPECT_EQ(DibPixelFormatFits(f, 32), c.fits32) << std::hex << c.red;
    }
    // Shifts place an 8-bit component's top bits in its mask.
    const DibPixelFormat f = kDibFormat565;
    // The losses 3, 2 and 3 are the bits each 8-bit value drops to fit its 5-, 6- or 5-bit field.
    EXPECT_EQ(std::vector<int>({f.redShift, f.greenShift, f.blueShift, f.redLoss, f.greenLoss, f.blueLoss}),
              std::vector<int>({8, 3, 3, 3, 2, 3}));
}

Bytes Masks(uint32_t red, uint32_t green, uint32_t blue) {
    Bytes masks(12);
    PutLe32(&masks[0], red);
    PutLe32(&masks[4], green);
    PutLe32(&masks[8], blue);
    return masks;
}

TEST(DibImageRead, SixteenBitPixelsByTheirMasks) {
    // One pixel each: pure red, pure green in the file's format; rows padded to 4 bytes.
    const DibImage rgb = Read(Packed({40, 2, 1, 16, BI_RGB, 0, 0}, {}, {0x00, 0x7C, 0xE0, 0x03}));
    EXPECT_EQ(rgb.pixelFormat, kDibFormat555);
    EXPECT_EQ(DibPixel(rgb, 0, 0), (RgbColor{0xF8, 0, 0}));
    EXPECT_EQ(DibPixel(rgb, 1, 0), (RgbColor{0, 0xF8, 0}));

    const DibImage fields =
        Read(Packed({40, 2, 1, 16, BI_BITFIELDS, 0, 0}, Masks(0xF800, 0x07E0, 0x001F), {0x00, 0xF8, 0xE0, 0x07}));
    EXPECT_EQ(fields.pixelFormat, kDibFormat565);
    EXPECT_EQ(DibPixel(fields, 0, 0), (RgbColor{0xF8, 0, 0}));
    // The 6-bit green field comes back as 0xFC.
    EXPECT_EQ(DibPixel(fields, 1, 0), (RgbColor{0, 0xFC, 0}));

    try {
        Read(Packed({40, 2, 1, 16, BI_BITFIELDS, 0, 0}, Masks(0xF00, 0xF0, 0xF), Bytes(4)));
        ADD_FAILURE();
    } catch (const EInvalidGraphicOperation& e) {
        // 4-4-4 masks do not fit 16-bit pixels, so reading throws with exactly this text.
        EXPECT_STREQ(e.what(), "PixelFormat in invalid");
    }
}

TEST(DibImageRead, RowOrderAndPaddingOfIndexedAndTrueColourFiles) {
    // Two rows, top one first in the picture: 1-bit 1 0 1, 0 1 0.
    const Bytes bottomUp1 = {0x40, 0, 0, 0, 0xA0, 0, 0, 0};
    // A 3-pixel 1-bit row is one byte padded to four: 1 0 1 is 0xA0 and 0 1 0 is 0x40. A negative
    // height puts the top row first in the file.
    const Bytes topDown1 = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
    EXPECT_EQ(Indexes(Read(Packed({40, 3, 2, 1}, GreyTable(2), bottomUp1))),
              (std::vector<std::vector<int>>{{1, 0, 1}, {0, 1, 0}}));
    EXPECT_EQ(Indexes(Read(Packed({40, 3, -2, 1}, GreyTable(2), topDown1))),
              (std::vector<std::vector<int>>{{1, 0, 1}, {0, 1, 0}}));

    // 24 bits, blue green red, top-down: the first file row is the top row.
    const Bytes topDown24 = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    const DibImage image = Read(Packed({40, 2, -2, 24}, {}, topDown24));
    // Pixels are stored blue, green, red, so the bytes 1 2 3 read as 3, 2, 1.
    EXPECT_EQ(DibPixel(image, 0, 0), (RgbColor{3, 2, 1}));
    EXPECT_EQ(DibPixel(image, 1, 1), (RgbColor{12, 11, 10}));
    EXPECT_EQ(image.bits[0], 7) << "stored bottom-up";

    // A core header's table is of RGB triples.
    Bytes core(12);
    PutLe32(&core[0], 12);
    core[4] = 2;  // width
    core[6] = 1;  // height
    core[8] = 1;  // planes
    // Bit count 4 sits at offset 10. Table entries are 3 bytes, blue, green, red, so entry i is
    // red 16i, green i, blue i.
    core[10] = 4;
    for (int i = 0; i < 16; ++i) core.insert(core.end(), {uint8_t(i), uint8_t(i), uint8_t(16 * i)});
    core.insert(core.end(), {0x2F, 0, 0, 0});
    const DibImage fromCore = Read(core);
    // Pixel byte 0x2F holds index 2 in its high nibble and 15 in its low nibble, giving 32, 2, 2
    // and 240, 15, 15.
    EXPECT_EQ(DibPixel(fromCore, 0, 0), (RgbColor{32, 2, 2}));
    EXPECT_EQ(DibPixel(fromCore, 1, 0), (RgbColor{240, 15, 15}));
}

TEST(DibImageRead, RefusesWhatItCannotHoldWithoutReadingPastTheInput) {
    const Bytes table = GreyTable(256);
    const Bytes pixels(4, 1);
    struct Case {
        const char* what;
        Bytes packed;
    };
    const Case cases[] = {
        {"header size 64", Packed({64, 1, 1}, table, pixels)},
        {"no width", Packed({40, 0, 1}, table, pixels)},
        {"too wide", Packed({40, 32768, 1}, table, pixels)},
        {"no height", Packed({40, 1, 0}, table, pixels)},
        {"too high, top-down", Packed({40, 1, -32768}, table, pixels)},
        {"the lowest height", Packed({40, 1, INT32_MIN}, table, pixels)},
        {"an unknown coding", Packed({40, 1, 1, 8, 7}, table, pixels)},
        {"run-length coding of another bit count", Packed({40, 1, 1, 24, BI_RLE8, 4}, {}, pixels)},
        {"top-down run-length data", Packed({40, 1, -1, 8, BI_RLE8, 4}, table, pixels)},
        {"rows cut short", Packed({40, 5, 1}, table, Bytes(7))},
        {"the table cut short", Packed({40, 1, 1}, GreyTable(255), {})},
        {"run-length data longer than the input", Packed({40, 4, 4, 8, BI_RLE8, 1000}, table, pixels)},
        {"more bits than any picture may have", Packed({40, 32767, 32767, 24}, {}, pixels)},
        {"the header cut short", Bytes{40, 0, 0, 0, 1, 0}},
        {"the size cut short", Bytes{40, 0}},
    };
    // Either exception type may carry the refusal, but both must use the same text.
    for (const Case& c : cases) {
        try {
            Read(c.packed);
            ADD_FAILURE() << c.what;
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "DIB is invalid") << c.what;
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_STREQ(e.what(), "DIB is invalid") << c.what;
        }
    }
    EXPECT_TRUE(Read({}).Empty()) << "an empty block is an empty picture";
    try {
        // An unsupported bit count of 3 has its own message, which includes the count.
        Read(Packed({40, 1, 1, 3}, GreyTable(8), pixels));
        ADD_FAILURE();
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_STREQ(e.what(), "Bitcount in invalid (3)");
    }
}

TEST(DibImageRead, ColoursUsedAreClampedToTheTable) {
    Bytes bits(4, 0xFF);
    // colorsUsed far above 256 is cut to the 256 entries an 8-bit table holds, so index 255 reads
    // as white.
    const DibImage many = Read(Packed({40, 1, 1, 8, BI_RGB, 0, 100000}, GreyTable(256), bits));
    EXPECT_EQ(many.tableEntries, 256);
    EXPECT_EQ(DibPixel(many, 0, 0), (RgbColor{255, 255, 255}));
    // With two colours used, only two entries need to follow the header, and index 1 is grey 1.
    const DibImage few = Read(Packed({40, 1, 1, 8, BI_RGB, 0, 2}, GreyTable(2), {1, 0, 0, 0}));
    EXPECT_EQ(few.tableEntries, 2);
    EXPECT_EQ(DibPixel(few, 0, 0), (RgbColor{1, 1, 1}));
}

TEST(DibImageWrite, PackedAndFileFormsReadBack) {
    const Bytes data = {4, 0x11, 0, 1};
    // The 138 x 208 size at 4 bits exists only in the header; the four coded bytes are a run of 4
    // and the end mark.
    const DibImage image = Rle(138, 208, 4, data);
    TgMemoryStream packed;
    WritePackedDib(image, packed);
    const Bytes bytes = packed.Detach();
    // The image is written as read: the header, 16 table entries of 4 bytes, and the coded bytes
    // unchanged.
    ASSERT_EQ(bytes.size(), 40u + 16 * 4 + data.size());
    EXPECT_EQ(GetLe32(&bytes[16]), BI_RLE4);
    EXPECT_EQ(GetLe32(&bytes[20]), data.size()) << "the coded size";

    DibImage wide = MakeDibImage(3, 2, 32, false, kDibFormat888);
    SetDibPixel(wide, 2, 1, {10, 20, 30});
    TgMemoryStream file;
    WriteDibFileImage(wide, file);
    file.Seek(0, SeekOrigin::Begin);
    const std::optional<DibImage> back = ReadDibFileImage(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bits, wide.bits);
    EXPECT_EQ(DibPixel(*back, 2, 1), (RgbColor{10, 20, 30}));
    const Bytes fileBytes = file.Detach();
    EXPECT_EQ(GetLe32(&fileBytes[10]), 14u + 40 + 12) << "the bits after the masks";
}

TEST(PaletteCache, EqualTablesShareOneEntry) {
    TPaletteManager& cache = TPaletteManager::Instance();
    const size_t before = cache.Count();
    const std::vector<RgbQuad> a = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    const std::vector<RgbQuad> sameKey = {{4, 2, 3, 0}, {1, 5, 6, 0}};  // the same sum, other colours
    PaletteHandle first = cache.Acquire(a);
    PaletteHandle second = cache.Acquire(a);
    PaletteHandle third = cache.Acquire(sameKey);
    // Equal tables share one handle, while a table with the same key but other colours gets its
    // own entry, so the count grows by two.
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    EXPECT_EQ(cache.Count(), before + 2);
    cache.Release(first);
    // Release clears the caller's handle, and the entry stays until its last holder releases it.
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(cache.Colors(second).size(), 2u) << "still used once";
    cache.Release(second);
    cache.Release(third);
    // Each Acquire needs its own Release before the count returns to where it started.
    EXPECT_EQ(cache.Count(), before);
}

}  // namespace
}  // namespace mv
