#include "widgets/slider_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace mv {
namespace {

constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

// A horizontal track as a 148-pixel slider with the built-in pictures has it.
TSliderTrack Horizontal(int64_t minValue, int64_t maxValue, int64_t increment, bool smooth, int length = 127) {
    TSliderTrack track;
    track.rulerLength = length;
    track.thumbHeight = 17;
    track.mirror = 33;
    track.minValue = minValue;
    track.maxValue = maxValue;
    track.increment = increment;
    track.smooth = smooth;
    return track;
}

// A vertical track 150 high: 138 of groove, a thumb 9 high.
TSliderTrack Vertical() {
    TSliderTrack track = Horizontal(0, 100, 10, true, 129);
    track.vertical = true;
    track.mirror = 150;
    track.thumbHeight = 9;
    return track;
}

TEST(SliderTrack, ValueToOffset) {
    struct Case {
        TSliderTrack track;
        int64_t value;
        int offset;
    };
    const Case cases[] = {
        // clang-format off
        {Horizontal(0, 100, 10, false), 0, 6},
        {Horizontal(0, 100, 10, false), 100, 133},
        {Horizontal(0, 100, 10, false), 37, 6 + 47},       // 46.99
        {Horizontal(0, 100, 10, false), 40, 6 + 51},       // 50.8
        {Horizontal(0, 100, 10, false, 125), 50, 6 + 62},  // 62.5: a tie goes to the even neighbour
        {Horizontal(0, 100, 10, false, 127), 50, 6 + 64},  // 63.5
        {Horizontal(1, 20, 1, false), 1, 6},
        {Horizontal(1, 20, 1, false), 2, 6 + 7},  // 6.68
        {Horizontal(kMin32, kMax32, 1, true), 0, 6 + 64},  // 63.50000001: the range does not fit 32 bits
        {Horizontal(kMin32, kMax32, 1, true), kMax32, 6 + 127},
        {Horizontal(0, 100, 10, false, -3), 100, 6},  // no room: never before the first offset
        {Vertical(), 100, 6},                         // the maximum at the top
        {Vertical(), 0, 150 - 6 - 9},
        {Vertical(), 50, 150 - (6 + 64) - 9},  // 64.5 to even
        // clang-format on
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.track.ValueToOffset(c.value), c.offset)
            << c.track.minValue << ".." << c.track.maxValue << " value " << c.value << " length " << c.track.rulerLength
            << (c.track.vertical ? " vertical" : "");
}

TEST(SliderTrack, OffsetToValue) {
    struct Case {
        TSliderTrack track;
        int offset;
        int64_t value;
    };
    const Case cases[] = {
        // clang-format off
        {Horizontal(0, 100, 10, true), 6 + 47, 37},
        {Horizontal(0, 100, 10, false), 6 + 47, 40},       // only multiples of the increment
        {Horizontal(0, 100, 10, false, 100), 6 + 25, 20},  // 2.5 increments: to the even one
        {Horizontal(0, 100, 10, false, 100), 6 + 35, 40},
        {Horizontal(5, 100, 10, false, 100), 6 + 50, 5 + 50},  // multiples counted from 0, then shifted
        {Horizontal(0, 100, 10, true), -40, 0},
        {Horizontal(0, 100, 10, true), 6 + 127, 100},
        {Horizontal(0, 100, 10, true), std::numeric_limits<int>::max(), 100},
        {Horizontal(0, 100, 10, true), std::numeric_limits<int>::min(), 0},
        // At the end 100 snaps down to 90; beyond it the value reaches the maximum.
        {Horizontal(0, 100, 30, false, 100), 6 + 100, 90},
        {Horizontal(0, 100, 30, false, 100), 6 + 120, 100},
        {Horizontal(kMin32, kMax32, 1, true), 6 + 127, kMax32},
        {Horizontal(kMin32, kMax32, 1, true), 6 + 1, kMin32 + 33818640},  // 4294967295 / 127, a product past 32 bits
        {Horizontal(0, 100, 10, true, 0), 6 + 5, 0},  // no room: the minimum, no division by zero
        {Vertical(), 6, 100},
        {Vertical(), 150 - 6 - 9, 0},
        // clang-format on
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.track.OffsetToValue(c.offset), c.value)
            << c.track.minValue << ".." << c.track.maxValue << " offset " << c.offset << " length "
            << c.track.rulerLength;
}

TEST(SliderTrack, SnapRestsOnTheValuesOffsetWithinTheTrack) {
    const TSliderTrack stepped = Horizontal(0, 100, 10, false);
    EXPECT_EQ(stepped.SnapOffset(6 + 47), 6 + 51) << "37 rests on 40";
    EXPECT_EQ(stepped.SnapOffset(-50), 6);
    EXPECT_EQ(stepped.SnapOffset(500), 133);
    EXPECT_EQ(Horizontal(0, 100, 10, true).SnapOffset(6 + 47), 6 + 47);
    EXPECT_EQ(Vertical().SnapOffset(0), 6);
    EXPECT_EQ(Vertical().SnapOffset(1000), 135);
    EXPECT_EQ(Horizontal(0, 100, 10, true, -4).SnapOffset(40), 6);
}

TEST(SliderJump, FromTheNearestMultipleWithinTheRange) {
    using enum TSliderJump;
    struct Case {
        TSliderJump jump;
        int64_t value, minValue, maxValue, increment, result;
    };
    const Case cases[] = {
        {sjNext, 37, 0, 100, 10, 50},  // from 40, where the thumb rests
        {sjPrior, 37, 0, 100, 10, 30},
        {sjNext, 25, 0, 100, 10, 30},  // 2.5 rounds to 2
        {sjNext, 35, 0, 100, 10, 50},  // 3.5 rounds to 4
        {sjNext, 95, 0, 100, 10, 100},
        {sjPrior, 5, 0, 100, 10, 0},
        {sjNext, 1, 1, 20, 5, 5},  // multiples of 5, not steps from the minimum
        {sjPrior, 20, 1, 20, 5, 15},
        {sjHome, 50, 3, 90, 10, 3},
        {sjEnd, 50, 3, 90, 10, 90},
        {sjNone, 50, 3, 90, 10, 50},
        {sjNext, kMax32 - 47, kMin32, kMax32, 1000, kMax32},
        {sjPrior, kMin32 + 47, kMin32, kMax32, 1000, kMin32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JumpValue(c.jump, c.value, c.minValue, c.maxValue, c.increment), c.result)
            << static_cast<int>(c.jump) << " from " << c.value;
}

// The search as the rule states it: scales 1, 2, 3, ... until the gap is wide enough.
TTickSpacing TickSpacingStepByStep(int64_t range, int64_t increment, int rulerLength) {
    for (int64_t k = 1;; ++k) {
        const int64_t count =
            std::llrint(static_cast<long double>(range) / static_cast<long double>(k * increment)) + 1;
        const int64_t gap = count > 1 ? rulerLength / (count - 1) : rulerLength;
        if (gap >= 4 || gap >= rulerLength) return {k * increment, count};
    }
}

TEST(SliderTicks, SpacingMatchesTheStepwiseSearch) {
    EXPECT_EQ(TickSpacing(19, 1, 127).count, 20) << "range 1..20: all ticks, 6 pixels apart";
    EXPECT_EQ(TickSpacing(100, 10, 127).count, 11);
    EXPECT_EQ(TickSpacing(100, 1, 127).stride, 4) << "three apart would leave gaps of 3 pixels";
    EXPECT_EQ(TickSpacing(100, 10, 3).stride, 70) << "a short track: one gap";
    for (int length = 1; length <= 140; length += 3)
        for (int64_t range = 1; range <= 260; range += 7)
            for (int64_t increment = 1; increment <= range; increment += 1 + increment / 2) {
                const TTickSpacing expected = TickSpacingStepByStep(range, increment, length);
                const TTickSpacing actual = TickSpacing(range, increment, length);
                ASSERT_EQ(actual.stride, expected.stride) << range << " " << increment << " " << length;
                ASSERT_EQ(actual.count, expected.count) << range << " " << increment << " " << length;
            }
}

TEST(SliderTicks, WideRangeAndNoRoom) {
    // The stepwise search would try about 136 million scales here.
    const TTickSpacing wide = TickSpacing(kMax32 - kMin32, 1, 127);
    EXPECT_LE(wide.count - 1, 127 / 4);
    EXPECT_GT(std::llrint(static_cast<long double>(kMax32 - kMin32) / (wide.stride - 1)), 127 / 4);
    // Without room every tick falls on the same pixel: the two ends show them all.
    EXPECT_EQ(TickSpacing(kMax32 - kMin32, 1, 0).count, 2);
    EXPECT_EQ(TickSpacing(100, 10, -7).count, 2);
}

TEST(SliderRuler, PiecesKeepBothEdgesAndRepeatTheMiddle) {
    using Pieces = std::vector<TRulerPiece>;
    EXPECT_EQ(RulerPieces(13, 10, 2), (Pieces{{0, 8, 0}, {8, 5, 5}}));
    EXPECT_EQ(RulerPieces(20, 10, 2), (Pieces{{0, 8, 0}, {8, 6, 2}, {14, 6, 4}}));
    EXPECT_EQ(RulerPieces(10, 10, 2), (Pieces{{0, 8, 0}, {8, 2, 8}}));
    EXPECT_EQ(RulerPieces(10, 10, 0), (Pieces{{0, 10, 0}, {10, 0, 10}}));
    EXPECT_EQ(RulerPieces(6, 10, 2), (Pieces{{0, 8, 0}})) << "shorter than the picture: its start";

    const Pieces long136 = RulerPieces(136, 10, 2);
    ASSERT_EQ(long136.size(), 23u);
    EXPECT_EQ(long136[1], (TRulerPiece{8, 6, 2}));
    EXPECT_EQ(long136.back(), (TRulerPiece{134, 2, 8}));

    // Every piece reads inside the picture and, from the picture's length on,
    // the pieces cover the whole ruler.
    for (int source = 1; source <= 12; ++source)
        for (int wanted = -2; wanted <= 7; ++wanted) {
            const int edge = UsableEdgeSize(wanted, source);
            for (int dest = 0; dest <= 60; ++dest) {
                std::vector<int> covered(dest, 0);
                for (const TRulerPiece& p : RulerPieces(dest, source, edge)) {
                    ASSERT_GE(p.sourceOffset, 0);
                    ASSERT_LE(p.sourceOffset + p.length, source) << source << " " << edge << " " << dest;
                    for (int x = std::max(p.destOffset, 0); x < std::min(p.destOffset + p.length, dest); ++x)
                        ++covered[x];
                }
                if (dest < source) continue;
                for (int x = 0; x < dest; ++x)
                    ASSERT_EQ(covered[x], 1) << source << " " << edge << " " << dest << " at " << x;
            }
        }
}

TEST(SliderRuler, UsableEdgeLeavesAMiddleToRepeat) {
    struct Case {
        int edge, source, usable;
    };
    const Case cases[] = {{2, 10, 2}, {5, 10, 4}, {2, 4, 1}, {2, 3, 1}, {2, 1, 0}, {2, 0, 0}, {-1, 10, 0}};
    for (const Case& c : cases) EXPECT_EQ(UsableEdgeSize(c.edge, c.source), c.usable) << c.edge << " " << c.source;
}

}  // namespace
}  // namespace mv
