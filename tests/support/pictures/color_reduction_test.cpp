/*
 * Tests reducing true-colour pictures to palettes of 256 colours or fewer. It covers nearest-level
 * rounding, the fixed grey, 6x6x6 and 7x8x4 palettes, a pattern that keeps one primary per pixel,
 * a histogram of the most frequent colours with its low-bit masking, and median cut. Each case
 * checks both pixel indexes and palette entries, so the order of palette entries is part of what
 * is tested.
 */
#include "support/pictures/color_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace mv {
namespace {

constexpr RgbColor kBlack{0, 0, 0};
constexpr RgbColor kGrey{128, 128, 128};

// Rows given top first.
TrueColorPicture Rows(std::initializer_list<std::initializer_list<RgbColor>> rows) {
    // Width comes from the first row, and each row is copied whole to the pixels starting at (0,
    // y), so all rows must have that length.
    TrueColorPicture picture(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    int y = 0;
    for (const auto& row : rows) std::copy(row.begin(), row.end(), &picture.at(0, y++));
    return picture;
}

TEST(ColorReduction, NearestLevelTakesTheLowerOnATie) {
    struct Case {
        int levels;
        uint8_t value;
        int index;
    };
    // Levels are spread evenly over 0 to 255. Four levels are 0, 85, 170 and 255, so 42 is nearer
    // 0 and 43 nearer 85. With seven levels, 64 lies 21 from both 43 and 85 and takes the lower,
    // index 1.
    for (const Case& c : {Case{4, 42, 0}, Case{4, 43, 1}, Case{6, 128, 3}, Case{6, 127, 2}, Case{7, 64, 1},
                          Case{7, 65, 2}, Case{8, 18, 0}, Case{8, 19, 1}, Case{8, 255, 7}})
        EXPECT_EQ(NearestLevel(c.levels, c.value), c.index) << c.levels << " levels, value " << int(c.value);
    EXPECT_EQ(LevelValues(7)[3], 128);
    EXPECT_THROW(NearestLevel(5, 0), std::invalid_argument);
}

TEST(ColorReduction, FixedPalettesMapEachPixel) {
    struct Case {
        TReductionMethod method;
        RgbColor color;
        int index;
        RgbColor entry;  // the palette's colour at that index
    };
    // In the 6x6x6 cube, 255, 128 and 0 fall on levels 5, 3 and 0, giving 5 x 36 + 3 x 6 = 198. In
    // the 7x8x4 cube, 128 falls on red level 3, green level 4 and blue level 2, giving 3 x 32 + 4
    // x 4 + 2 = 114.
    for (const Case& c : {
             Case{rmGrayscale, {255, 255, 255}, 255, {255, 255, 255}},
             Case{rmGrayscale, {255, 0, 0}, 76, {76, 76, 76}},
             Case{rmTrunc666, {255, 128, 0}, 198, {255, 153, 0}},
             Case{rmTrunc784, {128, 128, 128}, 114, {128, 146, 170}},
             Case{rmTrunc784, {255, 255, 255}, 223, {255, 255, 255}},
         }) {
        const ReducedPicture reduced = ReduceColors(Rows({{c.color}}), c.method);
        ASSERT_EQ(reduced.picture.colors.size(), 256u);
        EXPECT_EQ(reduced.picture.at(0, 0), c.index) << "method " << c.method;
        EXPECT_EQ(reduced.picture.colors[c.index], c.entry) << "method " << c.method;
    }
}

TEST(ColorReduction, FixedCubesFillTheRestGreyAndCountTheirColours) {
    const auto cube784 = ReduceColors(Rows({{kBlack}}), rmTrunc784);
    // 7 x 8 x 4 = 224 cube entries come first and count as important; the entry after them holds
    // grey.
    EXPECT_EQ(cube784.importantColors, 224u);
    EXPECT_EQ(cube784.picture.colors[223], (RgbColor{255, 255, 255}));
    EXPECT_EQ(cube784.picture.colors[224], kGrey);
    const auto cube666 = ReduceColors(Rows({{kBlack}}), rmTrunc666);
    EXPECT_EQ(cube666.importantColors, 216u);
    EXPECT_EQ(cube666.picture.colors[215], (RgbColor{255, 255, 255}));
    EXPECT_EQ(cube666.picture.colors[216], kGrey);
    EXPECT_EQ(ReduceColors(Rows({{kBlack}}), rmGrayscale).picture.colors[100], (RgbColor{100, 100, 100}));
}

TEST(ColorReduction, TripleKeepsOnePrimaryByPlaceCountedFromTheBottomRow) {
    const RgbColor c{200, 100, 40};
    const ReducedPicture reduced = ReduceColors(Rows({{c, c, c}, {c, c, c}}), rmTriple);
    // The bottom row comes first in memory: red, green, blue; the row above shifts by one.
    const int red = 200 >> 2, green = 64 + (100 >> 2), blue = 128 + (40 >> 2);
    // The top row, which is second in memory, starts with green.
    const int expected[2][3] = {{green, blue, red}, {red, green, blue}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(reduced.picture.at(x, y), expected[y][x]) << x << "," << y;
    // Each primary has its own ramp of 64 entries holding the level times four, so 200, 100 and 40
    // come back exactly; index 192 is black.
    EXPECT_EQ(reduced.picture.colors[red], (RgbColor{200, 0, 0}));
    EXPECT_EQ(reduced.picture.colors[green], (RgbColor{0, 100, 0}));
    EXPECT_EQ(reduced.picture.colors[blue], (RgbColor{0, 0, 40}));
    EXPECT_EQ(reduced.picture.colors[192], kBlack);
}

TEST(ColorReduction, HistogramKeepsFewColoursExactlyByFrequency) {
    const RgbColor a{1, 2, 3}, b{200, 10, 10}, c{9, 9, 250};
    const ReducedPicture reduced = ReduceByHistogram(Rows({{a, a, c, c}, {b, c, a, c}}), 256);
    ASSERT_EQ(reduced.picture.bitCount, 8);
    ASSERT_EQ(reduced.picture.colors.size(), 256u);
    // c appears four times, a three times and b once, so they take entries 0, 1 and 2 by count.
    // The next entry is grey, and the top row a a c c reads 1 1 0 0.
    EXPECT_EQ(reduced.picture.colors[0], c);
    EXPECT_EQ(reduced.picture.colors[1], a);
    EXPECT_EQ(reduced.picture.colors[2], b);
    EXPECT_EQ(reduced.picture.colors[3], kGrey);
    const std::vector<uint8_t> expected{1, 1, 0, 0, 2, 0, 1, 0};
    EXPECT_EQ(reduced.picture.pixels, expected);
}

TEST(ColorReduction, HistogramTiesGoToTheColourMetFirstAndTheRestToTheNearest) {
    const RgbColor dark{10, 10, 10}, nearDark{60, 30, 30}, light{240, 240, 240}, nearLight{250, 250, 250};
    // The bottom row is met first, so light leads dark at equal counts.
    const ReducedPicture reduced = ReduceByHistogram(Rows({{dark, dark, nearDark}, {light, light, nearLight}}), 2);
    ASSERT_EQ(reduced.picture.bitCount, 1);
    ASSERT_EQ(reduced.picture.colors.size(), 2u);
    EXPECT_EQ(reduced.picture.colors[0], light);
    EXPECT_EQ(reduced.picture.colors[1], dark);
    // nearDark is nearer dark and nearLight nearer light, so each row takes a single index.
    const std::vector<uint8_t> expected{1, 1, 1, 0, 0, 0};
    EXPECT_EQ(reduced.picture.pixels, expected);
}

TEST(ColorReduction, HistogramDropsLowBitsBlueRedGreenUntilTheColoursFit) {
    struct Case {
        int reds, greens;  // times 256 blues: more distinct colours than fit
        HistogramMasks masks;
    };
    // Each picture holds 256 x reds x greens distinct colours, and every case ends with 2048 after
    // masking, so 4096 is too many. Blue loses its low bit first, then red, then green.
    for (const Case& c : {Case{16, 1, {255, 255, 254}}, Case{32, 1, {254, 255, 254}}, Case{32, 2, {254, 254, 254}}}) {
        TrueColorPicture picture(256, c.reds * c.greens);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < 256; ++x)
                picture.at(x, y) = {static_cast<uint8_t>(y / c.greens), static_cast<uint8_t>(y % c.greens),
                                    static_cast<uint8_t>(x)};
        const HistogramMasks masks = HistogramMasksFor(picture);
        EXPECT_EQ(masks.red, c.masks.red) << c.reds << " x " << c.greens;
        EXPECT_EQ(masks.green, c.masks.green) << c.reds << " x " << c.greens;
        EXPECT_EQ(masks.blue, c.masks.blue) << c.reds << " x " << c.greens;
        const ReducedPicture reduced = ReduceByHistogram(picture, 256);
        // The masking shows in the palette: no entry keeps blue's lowest bit.
        for (const RgbColor& entry : reduced.picture.colors) EXPECT_EQ(entry.blue & 1, 0);
    }
}

TEST(ColorReduction, MedianCutMakesABoxPerColourAndBlackensNearBlack) {
    const RgbColor nearBlack{10, 10, 10}, orange{200, 100, 50};
    const ReducedPicture reduced = ReduceByMedianCut(Rows({{nearBlack, orange, nearBlack, nearBlack}}));
    EXPECT_EQ(reduced.importantColors, 2u);
    // 10 has a zero high nibble, and that box is made black instead of 15, 15, 15; the entry after
    // the two boxes is black as well.
    EXPECT_EQ(reduced.picture.colors[0], kBlack);
    EXPECT_EQ(reduced.picture.colors[1], (RgbColor{207, 111, 63}));  // 16 x nibble + 15
    EXPECT_EQ(reduced.picture.colors[2], kBlack);
    EXPECT_EQ(reduced.picture.at(0, 0), 0);
    EXPECT_EQ(reduced.picture.at(1, 0), 1);
}

TEST(ColorReduction, MedianCutSplitsInTheOrderItsSortLeavesEqualCells) {
    // Cells in order: blue, green, red. Split on red first: blue and green tie
    // at 0 and the insertion sort puts green first, so green alone is box 0.
    const ReducedPicture reduced = ReduceColors(Rows({{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}}), rmMedianCut);
    EXPECT_EQ(reduced.importantColors, 3u);
    EXPECT_EQ(reduced.picture.colors[0], (RgbColor{15, 255, 15}));
    EXPECT_EQ(reduced.picture.colors[1], (RgbColor{15, 15, 255}));
    EXPECT_EQ(reduced.picture.colors[2], (RgbColor{255, 15, 15}));
    EXPECT_EQ(reduced.picture.at(0, 0), 2);
    EXPECT_EQ(reduced.picture.at(1, 0), 0);
    EXPECT_EQ(reduced.picture.at(2, 0), 1);
}

TEST(ColorReduction, MedianCutStopsAt256Boxes) {
    TrueColorPicture picture(64, 64);
    // The three hex digits of i give red, green and blue nibbles, so each of the 4096 cells of the
    // 16 x 16 x 16 grid is filled once, and they must be merged into 256 boxes.
    for (int i = 0; i < 4096; ++i)
        picture.pixels[i] = {static_cast<uint8_t>((i >> 8) * 16), static_cast<uint8_t>((i >> 4 & 15) * 16),
                             static_cast<uint8_t>((i & 15) * 16)};
    const ReducedPicture reduced = ReduceByMedianCut(picture);
    EXPECT_EQ(reduced.importantColors, 256u);
    std::vector<int> used(256);
    for (uint8_t index : reduced.picture.pixels) ++used[index];
    EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0) << "every box holds pixels";
}

}  // namespace
}  // namespace mv
