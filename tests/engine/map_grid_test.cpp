/*
 * Tests import and export of the map as a fixed-size byte grid of owners, with a zero frame around
 * the map. ImportMapGrid builds or refreshes the global Map from a grid, a side and a region
 * count, and ExportMapGrid writes the live Map back into a grid. ResetGameData runs after each
 * test and drops the Map, so no test sees another's map.
 */
#include "engine/map_grid.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/game_data.h"
#include "engine/map_invariants.h"
#include "engine/map_squares.h"

namespace mv {
namespace {

using Grid = std::array<uint8_t, kMapGridBytes>;

// Grid index of map square (x, y), shifted by one on both axes to leave the frame; x selects the
// row of kMapGridSide bytes, so (0, 0) lands at kMapGridSide + 1.
std::size_t At(int x, int y) { return std::size_t(x + 1) * kMapGridSide + std::size_t(y + 1); }

// Diagonal bands of owners 1..count over a size x size map, frame left at 0.
Grid Bands(int size, int count) {
    Grid grid{};
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) grid[At(x, y)] = uint8_t(1 + (x + y) / 7 % count);
    return grid;
}

class MapGrid : public ::testing::Test {
protected:
    void TearDown() override { ResetGameData(); }
};

TEST_F(MapGrid, ImportBuildsTheWholeMapAndExportGivesTheSameBytes) {
    const Grid grid = Bands(50, 4);
    ImportMapGrid(grid, 50, 4);
    ASSERT_TRUE(Map);
    EXPECT_EQ(Map->Width, 50);
    EXPECT_EQ(Map->Cyclic, 0);
    EXPECT_EQ(Map->GetSquare(BytePoint(3, 4)), 2);
    // Each of the 50 x 50 = 2500 squares belongs to exactly one of the four regions.
    EXPECT_EQ(Map->RegionSize(1) + Map->RegionSize(2) + Map->RegionSize(3) + Map->RegionSize(4), 2500);
    EXPECT_EQ(CheckMapInvariants(*Map), "");

    Grid out;
    // Filled with a byte the grid does not hold, so the comparison proves export writes every
    // byte, frame included.
    out.fill(0xEE);
    ExportMapGrid(out);
    EXPECT_EQ(out, grid);

    ResetGameData();
    EXPECT_FALSE(Map);
    // With no Map, export zeroes the whole grid.
    ExportMapGrid(out);
    EXPECT_EQ(out, Grid{});
}

TEST_F(MapGrid, BadGridsAreRefusedWithoutTouchingTheLiveMap) {
    const auto withOwner = [](int x, int y, uint8_t owner) {
        Grid grid = Bands(60, 4);
        grid[At(x, y)] = owner;
        return grid;
    };
    const struct {
        const char* what;
        Grid grid;
        int size, count;
    } cases[] = {
        {"side too small", Bands(49, 4), 49, 4},
        {"side too large", Bands(60, 4), 101, 4},
        {"one region", Bands(60, 1), 60, 1},
        {"too many regions", Bands(60, 4), 60, 21},
        {"unowned square", withOwner(59, 59, 0), 60, 4},
        {"owner above count", withOwner(0, 0, 5), 60, 4},
    };
    // Each bad grid is tried twice: with no Map it must leave Map empty, and over a live map with
    // remembered owners it must keep the same object with unchanged squares and regions.
    for (const auto& c : cases) {
        ResetGameData();
        EXPECT_THROW(ImportMapGrid(c.grid, c.size, c.count), EMapGridError) << c.what;
        EXPECT_FALSE(Map) << c.what;

        ImportMapGrid(Bands(50, 3), 50, 3);
        Map->RememberOwners();
        const TSquares* live = Map.get();
        const TSquares before = *Map;
        EXPECT_THROW(ImportMapGrid(c.grid, c.size, c.count), EMapGridError) << c.what;
        ASSERT_EQ(Map.get(), live) << c.what;
        EXPECT_EQ(Map->Squares, before.Squares) << c.what;
        EXPECT_EQ(Map->Regions, before.Regions) << c.what;
    }
}

TEST_F(MapGrid, AMapOfTheSameShapeIsReusedAndKeepsRememberedOwners) {
    ImportMapGrid(Bands(50, 3), 50, 3);
    Map->RememberOwners();
    const TSquares* first = Map.get();
    const uint8_t home = Map->GetSquare(BytePoint(0, 0));

    Grid changed = Bands(50, 3);
    // home % 3 + 1 is always a different owner in 1..3: 1 becomes 2, 2 becomes 3 and 3 becomes 1.
    changed[At(0, 0)] = uint8_t(home % 3 + 1);
    ImportMapGrid(changed, 50, 3);
    // Same side and region count, so the existing object is kept along with its remembered owner
    // for (0, 0).
    EXPECT_EQ(Map.get(), first);
    EXPECT_EQ(Map->GetSquare(BytePoint(0, 0)), home % 3 + 1);
    EXPECT_EQ(Map->GetHome(BytePoint(0, 0)), home);
    EXPECT_EQ(CheckMapInvariants(*Map), "");

    // A different region count drops the remembered owners.
    ImportMapGrid(Bands(50, 4), 50, 4);
    EXPECT_EQ(Map->RegionCount, 4);
    EXPECT_EQ(Map->GetHome(BytePoint(0, 0)), 0);
}

}  // namespace
}  // namespace mv
