/*
 * Copies the live map's owners into and out of the fixed-size snapshot. Export writes each
 * square's owner at its GridOffset. Import validates the whole snapshot, reuses or replaces Map,
 * sets every square through SetSquare and finishes with Update.
 */
#include "engine/map_grid.h"

#include <algorithm>
#include <string>

#include "engine/game_data.h"
#include "engine/map_squares.h"

namespace mv {

// Only the size x size squares are read; bytes outside them are never checked.
void CheckMapGrid(std::span<const uint8_t, kMapGridBytes> grid, int size, int count) {
    if (size < kMinGameMapSide || size > kMaxMapSide)
        throw EMapGridError("map grid: side " + std::to_string(size) + " outside " + std::to_string(kMinGameMapSide) +
                            ".." + std::to_string(kMaxMapSide));
    if (count < 2 || count > kMaxStates)
        throw EMapGridError("map grid: " + std::to_string(count) + " regions, outside 2.." +
                            std::to_string(kMaxStates));
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const uint8_t owner = grid[GridOffset(x, y)];
            if (owner < 1 || owner > count)
                throw EMapGridError("map grid: square (" + std::to_string(x) + ", " + std::to_string(y) +
                                    ") has owner " + std::to_string(owner) + ", outside 1.." + std::to_string(count));
        }
}

void ExportMapGrid(std::span<uint8_t, kMapGridBytes> grid) {
    // Zeroing first leaves every byte outside the map at 0, and the whole snapshot at 0 when there
    // is no map.
    std::fill(grid.begin(), grid.end(), uint8_t{0});
    if (!Map) return;
    for (uint8_t x = 0; x < Map->Width; ++x)
        for (uint8_t y = 0; y < Map->Height; ++y) grid[GridOffset(x, y)] = Map->GetSquare(BytePoint(x, y));
}

void ImportMapGrid(std::span<const uint8_t, kMapGridBytes> grid, int size, int count) {
    // Runs before anything changes, so a throw leaves Map as it was.
    CheckMapGrid(grid, size, count);
    // Only a non-wrapping map of the same sides and count is reused, and its Home values survive.
    if (Map && Map->Width == size && Map->Height == size && Map->Cyclic != 1 && Map->RegionCount == count)
        Map->ResetSquaresKeepHome();
    else
        Map = std::make_unique<TSquares>(size, size, 0, count);
    Map->PrepareRegionsForLoad();
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            Map->SetSquare(BytePoint(static_cast<uint8_t>(x), static_cast<uint8_t>(y)), grid[GridOffset(x, y)]);
    Map->Update();
}

}  // namespace mv
