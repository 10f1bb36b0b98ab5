/*
 * Test helpers that turn rows of owner characters into a TSquares map and back, read a region's
 * live square list, and let gtest print a TBytePoint in its failure messages.
 */
#pragma once
// Small maps written as rows of owners ('.' unowned, '1'..'9', then 'a' for 10
// and on), loaded the way the game loads an owner grid.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/map_squares.h"

namespace mv {
// Being in namespace mv, PrintTo is found by argument-dependent lookup, so failed point
// comparisons show coordinates.
inline void PrintTo(const TBytePoint& p, std::ostream* os) { *os << "(" << int(p.X) << ", " << int(p.Y) << ")"; }
}  // namespace mv

namespace mv::test {

// Digits stand for themselves and lowercase letters count on from 10, so 'c' is owner 12.
inline uint8_t OwnerOf(char c) { return c == '.' ? 0 : c <= '9' ? uint8_t(c - '0') : uint8_t(c - 'a' + 10); }
inline char OwnerChar(uint8_t owner) {
    return owner == 0 ? '.' : owner <= 9 ? char('0' + owner) : char('a' + owner - 10);
}

// The region lists are built by Update once all squares are set, after PrepareRegionsForLoad, just
// as when the game loads an owner grid. Every row must be at least as long as the first, or at()
// throws.
inline TSquares MakeMap(std::vector<std::string> rows, uint8_t regionCount, uint8_t cyclic = 0) {
    const auto width = static_cast<uint8_t>(rows.at(0).size());
    const auto height = static_cast<uint8_t>(rows.size());
    TSquares map(width, height, cyclic, regionCount);
    map.PrepareRegionsForLoad();
    for (uint8_t x = 0; x < width; ++x)
        for (uint8_t y = 0; y < height; ++y) map.SetSquare(BytePoint(x, y), OwnerOf(rows[y].at(x)));
    map.Update();
    return map;
}

inline std::vector<std::string> OwnerRows(const TCustomSquares& map) {
    std::vector<std::string> rows(map.Height, std::string(map.Width, '.'));
    for (uint8_t y = 0; y < map.Height; ++y)
        for (uint8_t x = 0; x < map.Width; ++x) rows[y][x] = OwnerChar(map.GetSquare(BytePoint(x, y)));
    return rows;
}

inline TBytePointArray ListOf(const TCustomSquares& map, int k) {
    const TRegionRec& r = map.RegionAt(k);
    // Only the first Count entries of Squares belong to the region.
    return TBytePointArray(r.Squares.begin(), r.Squares.begin() + r.Count);
}

}  // namespace mv::test
