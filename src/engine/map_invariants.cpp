/*
 * Rebuilds a map's derived bookkeeping from the owner bytes alone and returns the first
 * disagreement as text, or empty when there is none. CheckSquares walks the grid once, checking
 * owners and every SameCount while tallying edges per region pair. CheckLists reuses that tally
 * for NeighbourCount and checks region sizes and square lists against the grid.
 */
#include "engine/map_invariants.h"

#include <cstdint>
#include <vector>

namespace mv {

namespace {

std::string At(TBytePoint p) { return std::string("(").append(std::to_string(p.X)) + ", " + std::to_string(p.Y) + ")"; }

// Squares are read straight from the grid by their flat index: the fuzzers
// check whole maps after every input, and unoptimised builds pay for each call.
std::string CheckSquares(const TCustomSquares& map, std::vector<std::vector<uint32_t>>& borders) {
    const int outer = map.RegionCount, width = map.Width, height = map.Height;
    // Checked before the raw pointer walk below, which reads width * height entries.
    if (map.Squares.size() != std::size_t(width) * std::size_t(height))
        return "the grid holds " + std::to_string(map.Squares.size()) + " squares";
    const TSquareRec* squares = map.Squares.data();
    // Owners are checked in a separate first pass because the tally below indexes borders by
    // owner.
    for (int i = 0; i < width * height; ++i)
        if (squares[i].Region > outer)
            return "square " + At(BytePoint(uint8_t(i % width), uint8_t(i / width))) + " has owner " +
                   std::to_string(squares[i].Region);
    // Only left and right wrap; up and down always stop at the edge.
    const bool wraps = map.Cyclic == 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t a = squares[y * width + x].Region;
            // Left, up, right, down; -1 past the map's edge.
            const int around[4] = {x > 0   ? y * width + x - 1
                                   : wraps ? y * width + width - 1
                                           : -1,
                                   y > 0 ? (y - 1) * width + x : -1,
                                   x + 1 < width ? y * width + x + 1
                                   : wraps       ? y * width
                                                 : -1,
                                   y + 1 < height ? (y + 1) * width + x : -1};
            int same = 0;
            for (const int at : around) {
                if (at < 0) {
                    // An owned square's side on the map edge counts in its region's last column; a
                    // corner square of a non-wrapping map adds 2.
                    if (a != 0) ++borders[a - 1][outer];
                    continue;
                }
                const uint8_t b = squares[at].Region;
                if (b == a) ++same;
                // Every edge is seen from both of its squares: a shared edge adds 1 to each
                // region's entry for the other, and an inner edge adds 2 to its region's own
                // entry.
                if (a != 0 && b != 0) ++borders[a - 1][b - 1];
            }
            if (squares[y * width + x].SameCount != same)
                return "square " + At(BytePoint(uint8_t(x), uint8_t(y))) + ": SameCount " +
                       std::to_string(squares[y * width + x].SameCount) + ", expected " + std::to_string(same);
        }
    for (int k = 1; k <= outer; ++k) {
        const TWordArray& held = map.Regions[k - 1].Borders;
        if (held.size() != std::size_t(outer) + 1)
            return "region " + std::to_string(k) + ": Borders has " + std::to_string(held.size()) + " entries";
        for (int j = 0; j <= outer; ++j)
            if (held[j] != static_cast<uint16_t>(borders[k - 1][j]))
                return "region " + std::to_string(k) + ": Borders[" + std::to_string(j) + "] " +
                       std::to_string(held[j]) + ", expected " + std::to_string(borders[k - 1][j]);
    }
    return {};
}

std::string CheckLists(const TCustomSquares& map, const std::vector<std::vector<uint32_t>>& borders) {
    // Marks grid indexes already met in a list, to catch a square listed twice.
    std::vector<uint8_t> listed(map.Squares.size(), 0);
    std::vector<int> owned(map.RegionCount, 0);
    for (const TSquareRec& sq : map.Squares)
        if (sq.Region != 0) ++owned[sq.Region - 1];
    for (int k = 1; k <= map.RegionCount; ++k) {
        const TRegionRec& r = map.Regions[k - 1];
        const std::string region = "region " + std::to_string(k);
        // The list may run past Count; only its first Count entries are checked.
        if (r.Count != owned[k - 1] || r.Squares.size() < r.Count)
            return region + ": Count " + std::to_string(r.Count) + " with " + std::to_string(r.Squares.size()) +
                   " list entries, owns " + std::to_string(owned[k - 1]);
        for (std::size_t i = 0; i < r.Count; ++i) {
            const TBytePoint p = r.Squares[i];
            if (!map.Contains(p)) return region + ": lists square " + At(p) + " off the map";
            const std::size_t at = map.IndexOf(p);
            if (map.Squares[at].Region != k) return region + ": lists square " + At(p) + " it does not own";
            if (listed[at]++) return region + ": lists square " + At(p) + " twice";
        }
        int neighbours = 0;
        for (int j = 1; j <= map.RegionCount; ++j)
            if (j != k && borders[k - 1][j - 1] != 0) ++neighbours;
        if (r.NeighbourCount != neighbours)
            return region + ": NeighbourCount " + std::to_string(r.NeighbourCount) + ", expected " +
                   std::to_string(neighbours);
    }
    return {};
}

}  // namespace

std::string CheckMapInvariants(const TCustomSquares& map, InvariantScope scope) {
    // One row per region, with one column per region plus a last one for the map edge.
    std::vector<std::vector<uint32_t>> borders(map.RegionCount,
                                               std::vector<uint32_t>(std::size_t{map.RegionCount} + 1, 0));
    std::string fault = CheckSquares(map, borders);
    // CheckLists needs the complete tally, which an early return from CheckSquares leaves
    // unfinished. It also runs only for Full, since SetSquare alone leaves sizes and lists stale.
    if (fault.empty() && scope == InvariantScope::Full) fault = CheckLists(map, borders);
    return fault;
}

}  // namespace mv
