/*
 * Tests TSquares, a grid of owner numbers with per-region bookkeeping: same-owner neighbour
 * counts, edge counters, neighbour relations, square lists, bounds and remembered home owners.
 * SetSquare keeps the per-square counts and edge counters current, while region square lists come
 * only from Update. CheckMapInvariants therefore runs with InvariantScope::Squares between single
 * changes and in full after Update. The constructor takes width, height, a flag that wraps the
 * left and right edges, and a region count; MakeMap builds a map from rows of digits, one string
 * per y.
 */
#include "engine/map_squares.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/map_invariants.h"
#include "map_fixtures.h"

namespace mv {
namespace {

using test::ListOf;
using test::MakeMap;

TEST(MapSquares, FreshMapCountsEveryExistingNeighbourAsSame) {
    TSquares map(50, 50, 0, 2);
    const struct {
        TBytePoint p;
        int same;
    } cases[] = {{{0, 0}, 2},  {{49, 0}, 2},  {{0, 49}, 2},  {{49, 49}, 2}, {{10, 0}, 3},
                 {{0, 10}, 3}, {{49, 10}, 3}, {{10, 49}, 3}, {{10, 10}, 4}};
    // Every square of a fresh map has owner 0, so corners count 2, edge squares 3 and inner
    // squares 4.
    for (const auto& c : cases) EXPECT_EQ(map.GetSameCount(c.p), c.same) << int(c.p.X) << "," << int(c.p.Y);

    // Wrapping and one-square-wide maps get the counts right too.
    for (const TSquares& shape :
         {TSquares(7, 5, 1, 3), TSquares(2, 4, 1, 3), TSquares(1, 6, 0, 3), TSquares(6, 1, 0, 3)})
        EXPECT_EQ(CheckMapInvariants(shape), "");
}

TEST(MapSquares, SetSquareCountsEdgesWithNeighboursAndTheOuterBoundary) {
    TSquares map(50, 50, 0, 2);
    map.SetSquare(BytePoint(0, 0), 1);
    EXPECT_EQ(map.RegionAt(1).Borders, (TWordArray{0, 0, 2}));  // its left and upper sides
    EXPECT_EQ(map.RegionAt(2).Borders, (TWordArray{0, 0, 0}));
    EXPECT_FALSE(map.IsNeighbour(1, 2));

    map.SetSquare(BytePoint(1, 0), 2);
    EXPECT_TRUE(map.IsNeighbour(1, 2));
    EXPECT_TRUE(map.IsNeighbour(2, 1));
    EXPECT_FALSE(map.IsNeighbour(1, 1));
    // Setting (1, 0) to owner 2 adds the edge between the two squares to both regions' counters
    // and makes regions 1 and 2 neighbours in both directions.
    EXPECT_EQ(map.RegionAt(1).Borders, (TWordArray{0, 1, 2}));
    EXPECT_EQ(map.RegionAt(2).Borders, (TWordArray{1, 0, 1}));

    map.SetSquare(BytePoint(1, 1), 2);
    EXPECT_EQ(map.RegionAt(2).Borders, (TWordArray{1, 2, 1}));  // one inner edge, counted from both squares
    // (1, 0) has (0, 0) with owner 1 on its left, (2, 0) with owner 0 on its right and (1, 1) with
    // owner 2 below, so it has one same neighbour.
    EXPECT_EQ(map.GetSameCount(BytePoint(1, 0)), 1);
    EXPECT_EQ(CheckMapInvariants(map, InvariantScope::Squares), "");
}

TEST(MapSquares, SettingTheSameOwnerChangesNothingAndFiresNoEvent) {
    TSquares map(50, 50, 0, 2);
    std::vector<TBytePoint> changed;
    map.OnSquareChanged = [&](TCustomSquares&, TBytePoint p) { changed.push_back(p); };
    map.SetSquare(BytePoint(3, 4), 1);
    const TSquares before = map;
    // Writing an owner a square already has, here 1, and 0 on an untouched square, must not fire
    // OnSquareChanged or alter any counter.
    map.SetSquare(BytePoint(3, 4), 1);
    map.SetSquare(BytePoint(5, 5), 0);
    EXPECT_EQ(changed, (std::vector<TBytePoint>{{3, 4}}));
    EXPECT_EQ(map.Squares, before.Squares);
    EXPECT_EQ(map.Regions, before.Regions);
}

TEST(MapSquares, RandomChangesKeepTheBookkeeping) {
    // A fixed seed makes a failing step reproducible.
    std::mt19937 rng(20240611);
    for (TSquares map : {TSquares(10, 8, 0, 4), TSquares(7, 5, 1, 3), TSquares(2, 4, 1, 2), TSquares(1, 6, 0, 2)}) {
        for (int step = 0; step < 1500; ++step) {
            const TBytePoint p = BytePoint(uint8_t(rng() % map.Width), uint8_t(rng() % map.Height));
            // Owners range over 0..RegionCount, so squares are also given back to owner 0.
            map.SetSquare(p, uint8_t(rng() % (map.RegionCount + 1)));
            // Only the square-level checks hold between single changes; the region lists are
            // checked in full after Update.
            const std::string fault = CheckMapInvariants(map, InvariantScope::Squares);
            ASSERT_EQ(fault, "") << "after step " << step;
        }
        map.Update();
        EXPECT_EQ(CheckMapInvariants(map), "");
    }
}

TEST(MapSquares, NavigationStopsAtEdgesUnlessTheMapWraps) {
    const TSquares flat(5, 4, 0, 2);
    // Reading outside a map that does not wrap gives owner 0, and each move past an edge returns
    // the point unchanged.
    EXPECT_EQ(flat.GetSquare(BytePoint(5, 0)), 0);
    EXPECT_EQ(flat.GetSquare(BytePoint(0, 4)), 0);
    EXPECT_EQ(flat.Left(BytePoint(0, 2)), BytePoint(0, 2));
    EXPECT_EQ(flat.Right(BytePoint(4, 2)), BytePoint(4, 2));
    EXPECT_EQ(flat.Up(BytePoint(3, 0)), BytePoint(3, 0));
    EXPECT_EQ(flat.Down(BytePoint(3, 3)), BytePoint(3, 3));
    EXPECT_EQ(flat.Right(BytePoint(1, 2)), BytePoint(2, 2));

    const TSquares round(5, 4, 1, 2);
    EXPECT_EQ(round.Left(BytePoint(0, 2)), BytePoint(4, 2));
    EXPECT_EQ(round.Right(BytePoint(4, 2)), BytePoint(0, 2));
    // Wrapping is horizontal only: the top row still has nothing above it.
    EXPECT_FALSE(round.HasUp(BytePoint(0, 0)));

    const TSquares map = MakeMap({"112", "122"}, 2);
    EXPECT_TRUE(map.IsBorderRight(BytePoint(1, 0)));
    EXPECT_FALSE(map.IsBorderLeft(BytePoint(1, 0)));
    EXPECT_TRUE(map.IsBorderDown(BytePoint(1, 0)));
    EXPECT_FALSE(map.IsBorderUp(BytePoint(1, 0)));  // no square above
    // (1, 1) has (0, 1) and (1, 0) with owner 1 and (2, 1) with owner 2, so the count is 1 for
    // owner 2 and 2 for owner 1.
    EXPECT_EQ(map.CountSameNeighbours(BytePoint(1, 1), 2), 1);
    EXPECT_EQ(map.CountSameNeighbours(BytePoint(1, 1), 1), 2);
}

TEST(MapSquares, BulkLoadListsSquaresRowByRowOnlyAfterUpdate) {
    TSquares map(3, 3, 0, 2);
    // After PrepareRegionsForLoad, SetSquare records owners without filling region lists; region
    // sizes stay zero until Update.
    map.PrepareRegionsForLoad();
    const char* rows[] = {"122", "212", "221"};
    for (uint8_t x = 0; x < 3; ++x)
        for (uint8_t y = 0; y < 3; ++y) map.SetSquare(BytePoint(x, y), test::OwnerOf(rows[y][x]));
    EXPECT_EQ(map.RegionSize(1), 0);
    EXPECT_EQ(map.RegionSize(2), 0);

    map.Update();
    // Update lists squares row by row, and by x within each row.
    EXPECT_EQ(ListOf(map, 1), (TBytePointArray{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(ListOf(map, 2), (TBytePointArray{{1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}}));
    // Region 1 touches only region 2.
    EXPECT_EQ(map.NeighbourCount(1), 1);
    EXPECT_EQ(CheckMapInvariants(map), "");
}

TEST(MapSquares, BoundsAndLabelRunComeFromTheFirstRunOfEachRow) {
    const TSquares map = MakeMap({"2.22..",  // a longer run later in the row does not count
                                  ".222.2",
                                  "222.22",  // as long as the row above: the upper row wins
                                  "..1111"},
                                 3);
    // Bounds are left, top, right, bottom, with right and bottom exclusive; region 2 reaches x = 5
    // in row 1 and spans rows 0 to 2, hence (0, 0, 6, 3).
    EXPECT_EQ(map.RegionBounds(2), ByteRect(0, 0, 6, 3));
    // The run reads as x, y, length: row 1's first run starts at x = 1 and is 3 long, and row 2's
    // equal run loses to it; region 1's run starts at x = 2 in row 3 and is 4 long.
    EXPECT_EQ(map.RegionLabelRun(2), (TLabelRun{1, 1, 3}));
    EXPECT_EQ(map.RegionBounds(1), ByteRect(2, 3, 6, 4));
    EXPECT_EQ(map.RegionLabelRun(1), (TLabelRun{2, 3, 4}));
    // A region with no squares gets a zero rectangle and a zero run.
    EXPECT_EQ(map.RegionBounds(3), ByteRect(0, 0, 0, 0));
    EXPECT_EQ(map.RegionLabelRun(3), (TLabelRun{0, 0, 0}));
}

TEST(MapSquares, RememberedOwnersSurviveOnlyTheKeepHomeReset) {
    TSquares map = MakeMap({"12", "12"}, 2);
    map.RememberOwners();
    map.SetSquare(BytePoint(1, 0), 1);
    // RememberOwners stores each square's owner as its home; later SetSquare calls change only the
    // owner.
    EXPECT_EQ(map.GetHome(BytePoint(1, 0)), 2);
    EXPECT_EQ(map.GetSquare(BytePoint(1, 0)), 1);

    map.ResetSquaresKeepHome();
    EXPECT_EQ(map.GetSquare(BytePoint(1, 0)), 0);
    EXPECT_EQ(map.GetHome(BytePoint(1, 0)), 2);
    EXPECT_EQ(CheckMapInvariants(map, InvariantScope::Squares), "");

    int changes = 0;
    map.OnChange = [&](TCustomSquares&) { ++changes; };
    // Clear fires OnChange once and, unlike ResetSquaresKeepHome, also forgets the home owners.
    map.Clear();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(map.GetHome(BytePoint(1, 0)), 0);
    EXPECT_EQ(CheckMapInvariants(map), "");
}

TEST(MapSquares, CallsOutsideTheMapOrItsRegionsAreRefused) {
    TSquares map(4, 4, 0, 2);
    // Points off the map and owners above the region count are refused with std::out_of_range, and
    // so is a size query for region 0.
    EXPECT_THROW(map.SetSquare(BytePoint(4, 0), 1), std::out_of_range);
    EXPECT_THROW(map.SetSquare(BytePoint(0, 0), 3), std::out_of_range);
    EXPECT_THROW(map.GetHome(BytePoint(0, 9)), std::out_of_range);
    EXPECT_THROW(map.RegionSize(0), std::out_of_range);
    EXPECT_THROW(map.IsNeighbour(1, 3), std::out_of_range);
    // A width of 0, a width of 101 and a wrapping map one square wide are all refused by the
    // constructor.
    EXPECT_THROW(TSquares(0, 5, 0, 2), std::invalid_argument);
    EXPECT_THROW(TSquares(101, 5, 0, 2), std::invalid_argument);
    EXPECT_THROW(TSquares(1, 5, 1, 2), std::invalid_argument);
    EXPECT_EQ(CheckMapInvariants(map), "");
}

TEST(MapInvariants, ReportsEachKindOfDamage) {
    const TSquares good = MakeMap({"112", "122"}, 2);
    ASSERT_EQ(CheckMapInvariants(good), "");

    TSquares map = good;
    map.SetSameCount(BytePoint(0, 0), 3);
    EXPECT_NE(CheckMapInvariants(map, InvariantScope::Squares), "");

    map = good;
    ++map.RegionAt(2).Borders[0];
    EXPECT_NE(CheckMapInvariants(map, InvariantScope::Squares), "");

    map = good;
    std::swap(map.RegionAt(1).Squares[0], map.RegionAt(2).Squares[0]);
    // Swapping the first squares of two region lists leaves every per-square count intact, so only
    // the full check, which covers the region lists, finds it.
    EXPECT_EQ(CheckMapInvariants(map, InvariantScope::Squares), "");
    EXPECT_NE(CheckMapInvariants(map), "");

    map = good;
    map.RegionAt(1).NeighbourCount = 0;
    EXPECT_NE(CheckMapInvariants(map), "");

    map = good;
    map.RegionAt(1).Squares[0] = BytePoint(7, 0);  // read straight from the grid, so never past it
    EXPECT_NE(CheckMapInvariants(map), "");
}

}  // namespace
}  // namespace mv
