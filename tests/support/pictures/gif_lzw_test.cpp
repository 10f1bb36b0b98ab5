/*
 * Tests GifEncodeLZW and GifDecodeLZW directly, without the file reader. Encoded output starts
 * with the code size byte and carries the codes in length-prefixed sub-blocks with no zero
 * terminator. Decode fills a zeroed pixel buffer and returns the decoder's damaged flag. With
 * acceptDamaged false, a corrupt stream raises EInvalidGraphicOperation instead. The cases cover a
 * fixed stream, round trips at every depth, sub-block sizes, interlace row order, codes above the
 * palette, cut or overlong data and corrupt codes.
 */
#include "support/pictures/gif_lzw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gif_samples.h"
#include "support/pictures/graphic_errors.h"

namespace mv {
namespace {

using test::Noise;

struct Decoded {
    std::vector<uint8_t> pixels;
    bool damaged = false;
};

Decoded Decode(const std::vector<uint8_t>& coded, int width, int height, int bits, bool interlaced = false,
               bool acceptDamaged = true) {
    Decoded result;
    // The pixels start at 0, so any the decoder never reaches read as 0.
    result.pixels.assign(static_cast<size_t>(width) * height, 0);
    result.damaged = GifDecodeLZW(coded, {width, height, interlaced, bits, result.pixels}, acceptDamaged);
    return result;
}

TEST(GifLzw, CodesAKnownStreamBitForBit) {
    // Clear 4, then 0, the new string 6 = "00", 0, and the end code 5, which is
    // read one bit wider because the decoder's table has just reached 8.
    const std::vector<uint8_t> coded = GifEncodeLZW(std::vector<uint8_t>{0, 0, 0, 0}, 1);
    // Byte 0 is the code size 2, byte 1 says two data bytes follow, and those hold the codes
    // packed low bit first.
    EXPECT_EQ(coded, (std::vector<uint8_t>{0x02, 0x02, 0x84, 0x51}));
    const Decoded decoded = Decode(coded, 2, 2, 1);
    EXPECT_FALSE(decoded.damaged);
    EXPECT_EQ(decoded.pixels, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(GifLzw, RoundTripsEveryDepthAndTableRestart) {
    struct Case {
        int bits, width, height;
        bool runs;  // long runs make long strings; noise fills the table and restarts it
    };
    for (const Case& c :
         {Case{1, 7, 3, false}, Case{2, 1, 1, false}, Case{3, 50, 40, true}, Case{4, 33, 17, false},
          Case{5, 64, 64, false}, Case{8, 300, 200, false}, Case{8, 255, 255, true}, Case{7, 1000, 1, false}}) {
        std::vector<uint8_t> pixels = Noise(static_cast<size_t>(c.width) * c.height, c.bits, c.width * 31 + c.bits);
        if (c.runs)
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 97) & ((1 << c.bits) - 1));
        const std::vector<uint8_t> coded = GifEncodeLZW(pixels, c.bits);
        // For 1-bit pixels the code size byte is 2; for the other depths it equals the depth.
        EXPECT_EQ(coded[0], std::max(c.bits, 2));
        const Decoded decoded = Decode(coded, c.width, c.height, c.bits);
        EXPECT_FALSE(decoded.damaged) << c.bits << " bits " << c.width << "x" << c.height;
        EXPECT_EQ(decoded.pixels, pixels) << c.bits << " bits " << c.width << "x" << c.height;
    }
}

TEST(GifLzw, SubBlocksHoldAtMost255Bytes) {
    const std::vector<uint8_t> coded = GifEncodeLZW(Noise(5000, 8, 7), 8);
    // Skips the code size byte; from here each byte is a block length.
    size_t at = 1;
    int blocks = 0;
    while (at < coded.size()) {
        ASSERT_GT(coded[at], 0);
        // Every block holds 255 bytes except the last, which may be shorter.
        EXPECT_TRUE(coded[at] == 255 || at + 1 + coded[at] == coded.size()) << "only the last block is short";
        at += 1 + coded[at];
        ++blocks;
    }
    // The blocks end exactly at the end of the data, with no zero terminator block.
    EXPECT_EQ(at, coded.size());
    EXPECT_GT(blocks, 10);
}

TEST(GifLzw, InterlacedRowsComeInFourPasses) {
    struct Case {
        int height;
        std::vector<int> rowOrder;  // the picture row each coded row lands on
    };
    // Interlaced rows come as every 8th row from 0, every 8th from 4, every 4th from 2, then the
    // odd rows. For height 10 that gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    for (const Case& c : {Case{3, {0, 2, 1}}, Case{1, {0}}, Case{10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}}) {
        std::vector<uint8_t> coded(c.height);
        for (int i = 0; i < c.height; ++i) coded[i] = static_cast<uint8_t>(i);
        // Width 1 makes each coded row a single pixel whose value is its coded position.
        const Decoded decoded = Decode(GifEncodeLZW(coded, 4), 1, c.height, 4, true);
        EXPECT_FALSE(decoded.damaged);
        for (int i = 0; i < c.height; ++i) EXPECT_EQ(decoded.pixels[c.rowOrder[i]], i) << "height " << c.height;
    }
}

TEST(GifLzw, RootCodesAboveThePaletteAreMaskedNotWalked) {
    // Code size 8 for a two-colour frame: codes 0..255 are single colours.
    const std::vector<uint8_t> coded = GifEncodeLZW(std::vector<uint8_t>{3, 1, 200, 6}, 8);
    // Decoded at depth 1, values are masked to one bit: 3 and 1 give 1, while 200 and 6 give 0.
    const Decoded decoded = Decode(coded, 4, 1, 1);
    EXPECT_EQ(decoded.pixels, (std::vector<uint8_t>{1, 1, 0, 0}));
    // A large code size for a 256-colour map whose picture uses few colours.
    const std::vector<uint8_t> few = GifEncodeLZW(std::vector<uint8_t>{3, 3, 3, 3, 3, 3, 1, 2}, 2);
    // Codes at size 2 decode unchanged into an 8-bit picture.
    EXPECT_EQ(Decode(few, 8, 1, 8).pixels, (std::vector<uint8_t>{3, 3, 3, 3, 3, 3, 1, 2}));
}

TEST(GifLzw, DamagedDataDecodesAsFarAsItGoes) {
    const std::vector<uint8_t> pixels = Noise(400, 4, 3);
    const std::vector<uint8_t> coded = GifEncodeLZW(pixels, 4);

    // Half the coded bytes decode the first pixels correctly, leave the rest at 0, and report
    // damage.
    std::vector<uint8_t> cut(coded.begin(), coded.begin() + coded.size() / 2);
    const Decoded partial = Decode(cut, 20, 20, 4);
    EXPECT_TRUE(partial.damaged);
    EXPECT_EQ(partial.pixels.back(), 0);
    EXPECT_EQ(std::vector<uint8_t>(partial.pixels.begin(), partial.pixels.begin() + 50),
              std::vector<uint8_t>(pixels.begin(), pixels.begin() + 50));

    std::vector<uint8_t> overlong = GifEncodeLZW(std::vector<uint8_t>(30, 5), 4);
    overlong[1] += 40;  // the block claims more than there is
    // The end code arrives before the claimed block end, so the whole picture decodes without
    // damage.
    const Decoded whole = Decode(overlong, 6, 5, 4);
    EXPECT_FALSE(whole.damaged);
    EXPECT_EQ(whole.pixels, std::vector<uint8_t>(30, 5));

    EXPECT_TRUE(Decode({}, 2, 2, 4).damaged) << "no code size";
    EXPECT_TRUE(Decode({4}, 2, 2, 4).damaged) << "no codes";
    // A zero-width picture needs no codes, so a lone code size byte is not damage.
    EXPECT_FALSE(Decode({4}, 0, 5, 4).damaged) << "nothing to decode";
}

TEST(GifLzw, CorruptCodesMarkDamageOrRaise) {
    struct Case {
        const char* what;
        std::vector<uint8_t> coded;
        const char* error;
    };
    // Code size 2: clear 4, end 5, width 3.
    for (const Case& c : {
             Case{"code size 1", {1, 1, 0x00}, kGifCodeSizeRange},
             Case{"code size 12", {12, 1, 0x00}, kGifCodeSizeRange},
             Case{"a string before any was made", {2, 1, 0x3C}, kGifDataCorrupt},  // clear, 7
             Case{"codes end before the picture", {2, 1, 0x04}, kGifDataCorrupt},  // clear, 0
         }) {
        // Each stream only marks damage when damage is accepted, and raises its named error when
        // it is not.
        EXPECT_TRUE(Decode(c.coded, 3, 3, 2).damaged) << c.what;
        try {
            Decode(c.coded, 3, 3, 2, false, false);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_STREQ(e.what(), c.error) << c.what;
        }
    }
}

TEST(GifLzw, EncoderRefusesPixelsOutsideTheColours) {
    // Pixel 2 does not fit in 1 bit, and a depth of 9 bits is refused.
    EXPECT_THROW(GifEncodeLZW(std::vector<uint8_t>{0, 2}, 1), EInvalidGraphicOperation);
    EXPECT_THROW(GifEncodeLZW(std::vector<uint8_t>{0}, 9), EInvalidGraphicOperation);
}

}  // namespace
}  // namespace mv
