/*
 * Tests TSquares::Transfer, which moves up to an amount of squares from a giver region to a
 * bordering receiver. TransferInOrder records the order in which squares change hands through
 * OnSquareChanged. The table cases check that order, the owner grid afterwards and both regions'
 * square lists, and they run CheckMapInvariants on each map. Further tests cover calls that must
 * leave the map untouched, neighbour counts after borders move, and long runs of random transfers
 * on maps shaped like real territories.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/map_invariants.h"
#include "engine/map_squares.h"
#include "map_fixtures.h"

namespace mv {
namespace {

using test::ListOf;
using test::MakeMap;
using test::OwnerRows;

// Runs a transfer and returns the squares in the order they changed hands.
TBytePointArray TransferInOrder(TSquares& map, int giver, int receiver, int32_t amount) {
    TBytePointArray taken;
    // The callback holds taken by reference, so it is cleared before taken goes out of scope.
    map.OnSquareChanged = [&](TCustomSquares&, TBytePoint p) { taken.push_back(p); };
    map.Transfer(giver, receiver, amount);
    map.OnSquareChanged = nullptr;
    return taken;
}

TEST(LandTransfer, TakesLayerByLayerMostProtrudingFirst) {
    const std::vector<std::string> bandOfThree = {"122", "122", "123"};
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int regions, giver, receiver, amount;
        TBytePointArray taken;
        std::vector<std::string> after;
    } cases[] = {
        // clang-format off
        // One same-owner neighbour at (1,2) beats two and three: the layer stops there.
        {"lone square first", bandOfThree, 3, 2, 1, 1, {{1, 2}}, {"122", "122", "113"}},
        {"next layer", bandOfThree, 3, 2, 1, 3, {{1, 2}, {1, 0}, {1, 1}}, {"112", "112", "113"}},
        {"all reachable", bandOfThree, 3, 2, 1, 10, {{1, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}, {"111", "111", "113"}},
        // A layer is collected looking left, up, down, right: below goes before the right.
        {"below before right", {"12", "22"}, 2, 2, 1, 1, {{0, 1}}, {"12", "12"}},
        {"strip", {"11222"}, 2, 2, 1, 2, {{2, 0}, {3, 0}}, {"11112"}},
        // Giver squares cut off from the growing receiver stay where they are.
        {"detached part stays", {"1122", "2223", "3332"}, 3, 2, 1, 100, {{0, 1}, {1, 1}, {2, 1}, {2, 0}, {3, 0}}, {"1111", "1113", "3332"}},
        {"detached in a row", {"1232"}, 3, 2, 1, 10, {{1, 0}}, {"1132"}},
        // clang-format on
    };
    for (const auto& c : cases) {
        TSquares map = MakeMap(c.rows, c.regions);
        const TBytePointArray receiverBefore = ListOf(map, c.receiver);
        const TBytePointArray giverBefore = ListOf(map, c.giver);

        // The order is part of the contract: each layer is taken whole, its most protruding
        // squares first.
        EXPECT_EQ(TransferInOrder(map, c.giver, c.receiver, c.amount), c.taken) << c.what;
        EXPECT_EQ(OwnerRows(map), c.after) << c.what;

        TBytePointArray receiverAfter = receiverBefore;
        receiverAfter.insert(receiverAfter.end(), c.taken.begin(), c.taken.end());
        // The receiver's list keeps its old squares first and gains the taken ones at the end, in
        // the order taken.
        EXPECT_EQ(ListOf(map, c.receiver), receiverAfter) << c.what;
        TBytePointArray giverAfter = giverBefore;
        // The giver's list loses exactly the taken squares and keeps the rest in their old order.
        std::erase_if(giverAfter, [&](TBytePoint p) { return std::ranges::count(c.taken, p) > 0; });
        EXPECT_EQ(ListOf(map, c.giver), giverAfter) << c.what;
        EXPECT_EQ(CheckMapInvariants(map), "") << c.what;
    }
}

TEST(LandTransfer, NothingMovesWithoutAmountOrCommonBorder) {
    const struct {
        const char* what;
        int giver, receiver, amount;
    } cases[] = {
        {"zero amount", 2, 1, 0},
        {"negative amount", 2, 1, -5},
        {"giver is receiver", 2, 2, 5},
        {"no common edge", 3, 1, 5},
    };
    for (const auto& c : cases) {
        TSquares map = MakeMap({"1122", "1223"}, 3);
        // A stale neighbour count shows whether the neighbours were recounted.
        map.RegionAt(1).NeighbourCount = 7;
        // The copy is made after the stale count is set, so equal Regions afterwards show that no
        // recount took place.
        const TSquares before = map;
        EXPECT_TRUE(TransferInOrder(map, c.giver, c.receiver, c.amount).empty()) << c.what;
        EXPECT_EQ(map.Squares, before.Squares) << c.what;
        EXPECT_EQ(map.Regions, before.Regions) << c.what;
    }
}

TEST(LandTransfer, NeighbourCountsFollowTheNewBorders) {
    TSquares map = MakeMap({"1223"}, 3);
    ASSERT_EQ(map.NeighbourCount(1), 1);
    map.Transfer(2, 1, 2);
    EXPECT_EQ(map.NeighbourCount(1), 1);  // now touches 3 instead of 2
    EXPECT_TRUE(map.IsNeighbour(1, 3));
    // Both of region 2's squares moved, leaving "1113": an emptied region has no neighbours, no
    // size and an all-zero bounds rectangle.
    EXPECT_EQ(map.NeighbourCount(2), 0);
    EXPECT_EQ(map.RegionSize(2), 0);
    EXPECT_EQ(map.RegionBounds(2), ByteRect(0, 0, 0, 0));
}

// Nearest of a few random centres owns each square: territories like a real game's.
TSquares RandomTerritories(std::mt19937& rng, uint8_t side, uint8_t regions) {
    std::vector<TBytePoint> centres;
    // Centres may coincide or be close together, which gives uneven and irregular territories.
    for (int k = 0; k < regions; ++k) centres.push_back(BytePoint(uint8_t(rng() % side), uint8_t(rng() % side)));
    std::vector<std::string> rows(side, std::string(side, '.'));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int best = 0;
            for (int k = 1; k < regions; ++k) {
                const auto dist = [&](int i) {
                    return (centres[i].X - x) * (centres[i].X - x) + (centres[i].Y - y) * (centres[i].Y - y);
                };
                // Only a strictly smaller distance replaces best, so on a tie the lower-numbered
                // centre keeps the square.
                if (dist(k) < dist(best)) best = k;
            }
            rows[y][x] = test::OwnerChar(uint8_t(best + 1));
        }
    return MakeMap(rows, regions);
}

TEST(LandTransfer, RandomConquestsKeepEveryCountAndList) {
    // A fixed seed makes every run draw the same maps and transfers.
    std::mt19937 rng(777);
    for (int round = 0; round < 4; ++round) {
        TSquares map = RandomTerritories(rng, 30, 6);
        for (int step = 0; step < 150; ++step) {
            // Giver and receiver are drawn independently from 1 to 6, so equal and non-bordering
            // pairs also occur and go through the refusal paths.
            const int giver = int(rng() % 6) + 1;
            const int receiver = int(rng() % 6) + 1;
            const int32_t amount = int32_t(rng() % 80);
            const int giverSize = map.RegionSize(giver);
            const int receiverSize = map.RegionSize(receiver);
            const bool bordered = map.IsNeighbour(giver, receiver);
            const std::size_t moved = TransferInOrder(map, giver, receiver, amount).size();
            ASSERT_EQ(CheckMapInvariants(map), "") << "round " << round << " step " << step;
            // A square count never goes beyond the amount, and a negative amount allows none.
            ASSERT_LE(moved, std::size_t(std::max(amount, 0)));
            // Sizes are checked only for real transfers; the invariant check above already covers
            // the refused ones.
            if (!bordered || giver == receiver) continue;
            EXPECT_EQ(map.RegionSize(giver), giverSize - int(moved));
            EXPECT_EQ(map.RegionSize(receiver), receiverSize + int(moved));
            // A giver that borders the receiver always has at least one square it can hand over.
            if (amount > 0) {
                EXPECT_GT(moved, 0u);
            }
        }
    }
}

}  // namespace
}  // namespace mv
