/*
 * Tests map generation with TSquares::Make and its single steps. Generated maps must pass
 * CheckMapInvariants, have every square owned and at home, and give each region an even share of
 * squares to within one. Fixed seeds pin each map's owner fingerprint and the RandSeed left
 * afterwards. Target sizes, seed placement, sorting, border exchange and balancing are each
 * checked on their own, mostly on small hand-built maps. Sizes that Make cannot fill throw
 * std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/map_invariants.h"
#include "engine/map_squares.h"
#include "engine/random.h"
#include "map_fixtures.h"

namespace mv {
namespace {

using test::MakeMap;

uint64_t OwnerFingerprint(const TCustomSquares& map) {
    // Squares are hashed in row order, so a change of any owner, or any swap of two owners,
    // changes the result.
    uint64_t hash = 14695981039346656037ull;  // FNV-1a over the owners, row by row
    for (uint8_t y = 0; y < map.Height; ++y)
        for (uint8_t x = 0; x < map.Width; ++x) {
            hash ^= map.GetSquare(BytePoint(x, y));
            hash *= 1099511628211ull;
        }
    return hash;
}

// Gives sizes as one string, such as "20 20 21", so a failure shows all regions at once.
std::string Sizes(const TCustomSquares& map) {
    std::string s;
    for (int k = 1; k <= map.RegionCount; ++k) {
        if (k > 1) s += ' ';
        s += std::to_string(map.RegionSize(k));
    }
    return s;
}

TEST(MapGenerator, EveryMapIsFullEvenAndConsistent) {
    const struct {
        uint8_t width, height, regions;
    } cases[] = {{50, 50, 2},    {50, 50, 20},  {65, 65, 3},  {65, 65, 6},  {100, 100, 11},
                 {100, 100, 20}, {100, 100, 2}, {50, 100, 7}, {100, 55, 13}};
    uint32_t seed = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + std::to_string(c.regions));
        // Each case gets a seed of its own: 1011, 2011 and so on.
        RandSeed = seed += 1000;
        TSquares map(c.width, c.height, 0, c.regions);
        map.Make();
        EXPECT_EQ(CheckMapInvariants(map), "");
        const int total = c.width * c.height;
        for (int k = 1; k <= c.regions; ++k) {
            // For example, 65 x 65 with 6 regions is 4225 squares: 4225 / 6 is 704, so each region
            // holds 704 or 705.
            EXPECT_GE(map.RegionSize(k), total / c.regions) << "region " << k;
            EXPECT_LE(map.RegionSize(k), total / c.regions + 1) << "region " << k;
        }
        const bool allOwnedAndHome = std::all_of(map.Squares.begin(), map.Squares.end(), [](const TSquareRec& sq) {
            return sq.Region != 0 && sq.Home == sq.Region;
        });
        EXPECT_TRUE(allOwnedAndHome);
        // Make leaves no target sizes behind.
        EXPECT_TRUE(map.MakeData.TargetSize.empty());
    }
}

// Pins the draw order and the arithmetic: any change in either moves squares.
TEST(MapGenerator, SeededMapsKeepTheirFingerprint) {
    const struct {
        uint32_t seed;
        uint8_t width, height, regions;
        uint64_t fingerprint;
        uint32_t seedAfter;
    } cases[] = {
        {1, 50, 50, 2, 15081620177633946165ull, 1085342036u},
        {20240611, 50, 50, 20, 4922185087135692767ull, 133099938u},
        {77, 75, 75, 7, 4606942962501693257ull, 456370197u},
        {4242, 100, 100, 20, 182345837567672921ull, 3832020321u},
        {9, 100, 100, 3, 17661676420441091252ull, 4076455682u},
        {5, 100, 60, 11, 1360346714824968009ull, 998427610u},
    };
    for (const auto& c : cases) {
        RandSeed = c.seed;
        TSquares map(c.width, c.height, 0, c.regions);
        map.Make();
        EXPECT_EQ(OwnerFingerprint(map), c.fingerprint) << "seed " << c.seed;
        EXPECT_EQ(RandSeed, c.seedAfter) << "seed " << c.seed;
    }
}

TEST(MapGenerator, OnlySeedingAndGrowthDraw) {
    RandSeed = 31337;
    TSquares stepwise(80, 80, 0, 9);
    stepwise.Clear();
    stepwise.InitMakeData();
    stepwise.PrepareRegions();
    stepwise.PlaceSeeds();
    stepwise.GrowRegions();
    const uint32_t afterGrowth = RandSeed;

    RandSeed = 31337;
    TSquares whole(80, 80, 0, 9);
    whole.Make();
    // Make draws from the generator only while seeding and growing: its later steps use no draws,
    // so the seed matches the stepwise run stopped after growth.
    EXPECT_EQ(RandSeed, afterGrowth);
}

TEST(MapGenerator, TargetsShareTheRemainderFromADrawnRegion) {
    const struct {
        uint8_t side, regions;
        int extraSquares;
        int32_t minSeedDist;
    } cases[] = {{50, 6, 4, 12}, {50, 2, 0, 29}, {55, 3, 1, 22}, {100, 20, 0, 9}};
    for (const auto& c : cases) {
        RandSeed = 99;
        // This draw picks the first region to get a remainder square; InitMakeData must make the
        // same single draw.
        const int first = Random(c.regions);
        const uint32_t afterOneDraw = RandSeed;
        RandSeed = 99;
        TSquares map(c.side, c.side, 0, c.regions);
        map.InitMakeData();
        EXPECT_EQ(RandSeed, afterOneDraw);  // drawn even without a remainder
        // For example, 2500 squares over 6 regions is 416 with 4 left over, so four regions in a
        // row, from first and wrapping round, target 417.
        const int base = c.side * c.side / c.regions;
        for (int i = 0; i < c.regions; ++i) {
            // This is region i's position counted on from first, wrapping round.
            const bool extra = (i - first + c.regions) % c.regions < c.extraSquares;
            EXPECT_EQ(map.MakeData.TargetSize[i], base + extra) << "region " << i + 1;
        }
        EXPECT_EQ(map.MakeData.MinSeedDist, c.minSeedDist);
    }
}

TEST(MapGenerator, SeedsKeepTheSpacingAndMarginOfTheirPass) {
    const struct {
        uint8_t side, regions;
        int32_t firstMargin;
    } cases[] = {{50, 2, 6}, {50, 20, 3}, {100, 20, 6}, {100, 7, 7}, {75, 4, 4}};
    for (const auto& c : cases)
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::to_string(c.side) + ", " + std::to_string(c.regions) + ", seed " + std::to_string(seed));
            RandSeed = seed;
            TSquares map(c.side, c.side, 0, c.regions);
            map.InitMakeData();
            map.PrepareRegions();
            map.PlaceSeeds();
            // Each pass ends by relaxing both limits; the floors are 3 and 2.
            const auto lastLimit = [](int32_t after, int32_t floor) { return after > floor ? after + 1 : floor; };
            const int32_t dist = lastLimit(map.MakeData.MinSeedDist, 3);
            const int32_t margin = lastLimit(map.MakeData.Margin, 2);
            for (int k = 1; k <= c.regions; ++k) {
                ASSERT_EQ(map.RegionSize(k), 1);
                const TBytePoint s = map.RegionAt(k).Squares[0];
                EXPECT_EQ(map.GetSquare(s), k);
                // Seeds lie on every second square from firstMargin - 1: with a first margin of 6,
                // X and Y are odd.
                EXPECT_EQ((s.X - c.firstMargin + 1) % 2, 0);
                EXPECT_EQ((s.Y - c.firstMargin + 1) % 2, 0);
                // Each seed lies strictly inside the margin on all four sides.
                EXPECT_GT(s.X, margin);
                EXPECT_GT(s.Y, margin);
                EXPECT_GT(c.side - s.X, margin);
                EXPECT_GT(c.side - s.Y, margin);
                for (int j = 1; j < k; ++j) {
                    const TBytePoint o = map.RegionAt(j).Squares[0];
                    // The distance is rounded to the nearest whole number before it is compared.
                    EXPECT_GE(std::llrint(std::hypot(s.X - o.X, s.Y - o.Y)), dist) << k << " near " << j;
                }
            }
            // Only the square checks apply, since each region holds just its seed.
            EXPECT_EQ(CheckMapInvariants(map, InvariantScope::Squares), "");
        }
}

TEST(MapGenerator, SortRegionsBySizeKeepsItsOrderOfEqualSizes) {
    const struct {
        std::vector<std::string> rows;
        uint8_t regions;
        TByteArray sorted;
    } cases[] = {
        {{"11111223334444"}, 4, {1, 4, 3, 2}},  // distinct sizes: largest first
        {{"1112223334"}, 4, {3, 2, 1, 4}},      // three equal sizes come out reversed
        {{"11222333344"}, 4, {3, 2, 4, 1}},     // the two smallest, equal, swap
        {{"11223344"}, 4, {3, 4, 1, 2}},       {{"1122334455"}, 5, {4, 5, 3, 1, 2}},
    };
    for (const auto& c : cases) {
        const TSquares map = MakeMap(c.rows, c.regions);
        TByteArray order(c.regions);
        for (int k = 0; k < c.regions; ++k) order[k] = static_cast<uint8_t>(k + 1);
        // The map is const: the call only reorders the array passed in, largest first, with equal
        // sizes in the order this table shows.
        map.SortRegionsBySize(order);
        EXPECT_EQ(order, c.sorted) << c.rows[0];
    }
}

// Two 10 x 10 halves: 15 % of 100 squares is 14 in extended precision (15 in
// double), and each half swaps that much both ways once from each side.
TEST(MapGenerator, ExchangeBordersSwapsTheTruncatedShareBothWays) {
    const std::vector<std::string> rows(10, "11111111112222222222");
    const struct {
        int percent;
        int changes;
    } cases[] = {{15, 4 * 14}, {-5, 0}, {0, 0}, {55, 4 * 55}};
    for (const auto& c : cases) {
        TSquares map = MakeMap(rows, 2);
        // The targets equal the current sizes, so after the swaps in both directions each region
        // is back at 100.
        map.MakeData.TargetSize = {100, 100};
        int changes = 0;
        map.OnSquareChanged = [&](TCustomSquares&, TBytePoint) { ++changes; };
        map.ExchangeBorders(c.percent);
        EXPECT_EQ(changes, c.changes) << c.percent << "%";
        EXPECT_EQ(Sizes(map), "100 100");
        EXPECT_EQ(CheckMapInvariants(map), "");
    }
}

TEST(MapGenerator, BalanceLargestFeedsTheSmallestNeighbourOfTheLargest) {
    // Sizes 22, 8, 30 with targets of 20: region 3 feeds region 2 first, then region 1 does.
    TSquares map = MakeMap({"111111111112222333333333333333", "111111111112222333333333333333"}, 3);
    // Targets equal to a third of 60 mean balancing must end with three regions of exactly 20.
    map.MakeData.TargetSize = {20, 20, 20};
    map.BalanceLargest();
    EXPECT_EQ(Sizes(map), "20 20 20");
    EXPECT_EQ(CheckMapInvariants(map), "");
}

TEST(MapGenerator, BalanceChainsGivesTheExtraSquareToTheLargestAtItsStart) {
    TSquares map = MakeMap({std::string(10, '1') + std::string(20, '2') + std::string(31, '3')}, 3);
    // The sizes are 10, 20 and 31. Their total, 61, is set by hand: 61 / 3 is 20 with 1 left over,
    // and that extra square stays with region 3.
    map.MakeData.TotalSquares = 61;
    map.BalanceChains();
    EXPECT_EQ(Sizes(map), "20 20 21");
    EXPECT_EQ(CheckMapInvariants(map), "");
}

TEST(MapGenerator, MakeRefusesSizesItCannotFill) {
    const struct {
        uint8_t width, height, regions;
    } cases[] = {{49, 50, 2}, {50, 49, 2}, {100, 100, 1}, {100, 100, 21}, {100, 100, 0}};
    for (const auto& c : cases) {
        TSquares map(c.width, c.height, 0, c.regions);
        EXPECT_THROW(map.Make(), std::invalid_argument)
            << int(c.width) << "x" << int(c.height) << ", " << int(c.regions);
    }
}

}  // namespace
}  // namespace mv
