/*
 * Builds a 256-entry palette and an 8-bit index picture from a true-colour picture by one of six
 * methods; ReduceColors picks the method, and the histogram and median-cut ones are called by
 * name. The fixed-cube methods share compile-time level tables whose `nearest` arrays turn each
 * channel byte into a level index in one lookup, and LevelValues and NearestLevel expose the same
 * tables. Each local method starts from EmptyResult, fills the palette entries it uses, then maps
 * pixels through MapPixels, which passes the mapping the row number as a bottom-up bitmap stores
 * it.
 */
#include "support/pictures/color_reduction.h"

#include <stdexcept>
#include <string>

namespace mv {
namespace {

// A fixed colour cube's levels and, for every byte value, the nearest level
// (the lower one on a tie), made once at compile time.
struct LevelTable {
    // How many of the eight `values` slots hold levels; `nearest` only ever names one of these.
    int count;
    std::array<uint8_t, 8> values;
    std::array<uint8_t, 256> nearest;
};

constexpr int Distance(int a, int b) { return a > b ? a - b : b - a; }

// The strict comparison keeps the lower index on a tie: with levels 0 and 36, byte 18 is 18 from
// both and maps to index 0, while byte 19 maps to index 1.
constexpr LevelTable MakeTable(int count, std::array<uint8_t, 8> values) {
    LevelTable table{count, values, {}};
    for (int value = 0; value < 256; ++value) {
        int best = 0;
        for (int i = 1; i < count; ++i)
            if (Distance(value, values[i]) < Distance(value, values[best])) best = i;
        table.nearest[value] = static_cast<uint8_t>(best);
    }
    return table;
}

constexpr LevelTable kLevels4 = MakeTable(4, {0, 85, 170, 255});
constexpr LevelTable kLevels6 = MakeTable(6, {0, 51, 102, 153, 204, 255});
constexpr LevelTable kLevels7 = MakeTable(7, {0, 43, 85, 128, 170, 213, 255});
constexpr LevelTable kLevels8 = MakeTable(8, {0, 36, 73, 109, 146, 182, 219, 255});

// Only 4, 6, 7 and 8 levels exist; any other count throws std::invalid_argument.
const LevelTable& TableFor(int levels) {
    for (const LevelTable* table : {&kLevels4, &kLevels6, &kLevels7, &kLevels8})
        if (table->count == levels) return *table;
    throw std::invalid_argument("no colour cube with " + std::to_string(levels) + " levels");
}

constexpr RgbColor kGrey{128, 128, 128};

// All 256 palette entries start as `fill`, so entries a method leaves unused keep that colour.
ReducedPicture EmptyResult(const TrueColorPicture& source, RgbColor fill) {
    ReducedPicture result;
    result.picture = IndexedPicture(source.width, source.height, 8);
    result.picture.colors.assign(256, fill);
    return result;
}

// Every pixel mapped through `indexOf(color, x, y)`, y counted as memory holds the rows.
template <typename IndexOf>
void MapPixels(const TrueColorPicture& source, ReducedPicture& result, IndexOf indexOf) {
    for (int y = 0; y < source.height; ++y) {
        // Row y from the top is memory row height-1-y: in a picture 4 rows high, y=0 is passed as
        // 3.
        const int memoryRow = source.height - 1 - y;
        for (int x = 0; x < source.width; ++x)
            result.picture.at(x, y) = static_cast<uint8_t>(indexOf(source.at(x, y), x, memoryRow));
    }
}

// 7 red, 8 green and 4 blue levels give 224 colours at r*32+g*4+b, up to 6*32+7*4+3 = 223; entries
// 224 to 255 stay grey. Example: (255, 0, 100) maps to levels 6, 0, 1 and index 193.
ReducedPicture ReduceTrunc784(const TrueColorPicture& source) {
    ReducedPicture result = EmptyResult(source, kGrey);
    for (int r = 0; r < 7; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 4; ++b)
                result.picture.colors[r * 32 + g * 4 + b] = {kLevels7.values[r], kLevels8.values[g],
                                                             kLevels4.values[b]};
    MapPixels(source, result, [](RgbColor c, int, int) {
        return kLevels7.nearest[c.red] * 32 + kLevels8.nearest[c.green] * 4 + kLevels4.nearest[c.blue];
    });
    result.importantColors = 224;
    return result;
}

// Six levels per channel give 216 colours at r*36+g*6+b; entries 216 to 255 stay grey.
ReducedPicture ReduceTrunc666(const TrueColorPicture& source) {
    ReducedPicture result = EmptyResult(source, kGrey);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                result.picture.colors[r * 36 + g * 6 + b] = {kLevels6.values[r], kLevels6.values[g],
                                                             kLevels6.values[b]};
    MapPixels(source, result, [](RgbColor c, int, int) {
        return kLevels6.nearest[c.red] * 36 + kLevels6.nearest[c.green] * 6 + kLevels6.nearest[c.blue];
    });
    result.importantColors = 216;
    return result;
}

// Entry i is grey level i, so a pixel's index is its GreyLevel directly; the weights sum to 256,
// so white maps to 255.
ReducedPicture ReduceGrayscale(const TrueColorPicture& source) {
    ReducedPicture result = EmptyResult(source, {});
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<uint8_t>(i);
        result.picture.colors[i] = {level, level, level};
    }
    MapPixels(source, result, [](RgbColor c, int, int) { return GreyLevel(c); });
    return result;
}

// Each pixel keeps one primary, chosen by its place, on a 64-step ramp of it.
ReducedPicture ReduceTriple(const TrueColorPicture& source) {
    ReducedPicture result = EmptyResult(source, {});
    // Step i is level i*4, so each ramp tops out at 252; entries 192 to 255 stay black.
    for (int i = 0; i < 64; ++i) {
        const auto level = static_cast<uint8_t>(i * 4);
        result.picture.colors[i] = {level, 0, 0};
        result.picture.colors[64 + i] = {0, level, 0};
        result.picture.colors[128 + i] = {0, 0, level};
    }
    MapPixels(source, result, [](RgbColor c, int x, int memoryRow) {
        // The kept primary cycles along x and the memory row, giving diagonal stripes: with
        // memoryRow 3, x=0 keeps red and x=1 green. The kept channel's top six bits pick the ramp
        // step.
        switch ((x + memoryRow) % 3) {
            case 0:
                return c.red >> 2;
            case 1:
                return 64 + (c.green >> 2);
            default:
                return 128 + (c.blue >> 2);
        }
    });
    return result;
}

}  // namespace

const std::array<uint8_t, 8>& LevelValues(int levels) { return TableFor(levels).values; }

int NearestLevel(int levels, uint8_t value) { return TableFor(levels).nearest[value]; }

// Each enumerator returns; only a value outside the enumeration reaches the throw.
ReducedPicture ReduceColors(const TrueColorPicture& source, TReductionMethod method) {
    switch (method) {
        case rmHistogram:
            return ReduceByHistogram(source, 256);
        case rmMedianCut:
            return ReduceByMedianCut(source);
        case rmTrunc784:
            return ReduceTrunc784(source);
        case rmTrunc666:
            return ReduceTrunc666(source);
        case rmTriple:
            return ReduceTriple(source);
        case rmGrayscale:
            return ReduceGrayscale(source);
    }
    throw std::invalid_argument("unknown colour reduction method");
}

}  // namespace mv
