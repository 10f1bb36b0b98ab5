#include "engine/map_invariants.h"

#include <cstdint>
#include <vector>

namespace mv {

namespace {

std::string At(TBytePoint p) { return std::string("(").append(std::to_string(p.X)) + ", " + std::to_string(p.Y) + ")"; }

std::string CheckSquares(const TCustomSquares& map, std::vector<std::vector<uint32_t>>& borders) {
    const int outer = map.RegionCount;
    for (uint8_t y = 0; y < map.Height; ++y)
        for (uint8_t x = 0; x < map.Width; ++x)
            if (map.GetSquare(BytePoint(x, y)) > map.RegionCount)
                return "square " + At(BytePoint(x, y)) + " has owner " + std::to_string(map.GetSquare(BytePoint(x, y)));
    for (uint8_t y = 0; y < map.Height; ++y)
        for (uint8_t x = 0; x < map.Width; ++x) {
            const TBytePoint p = BytePoint(x, y);
            const uint8_t a = map.GetSquare(p);
            int same = 0;
            for (TDirection d : {kLeft, kUp, kRight, kDown}) {
                if (!map.HasNeighbour(p, d)) {
                    if (a != 0) ++borders[a - 1][outer];
                    continue;
                }
                const uint8_t b = map.GetSquare(map.Neighbour(p, d));
                if (b == a) ++same;
                if (a != 0 && b != 0) ++borders[a - 1][b - 1];
            }
            if (map.GetSameCount(p) != same)
                return "square " + At(p) + ": SameCount " + std::to_string(map.GetSameCount(p)) + ", expected " +
                       std::to_string(same);
        }
    for (int k = 1; k <= map.RegionCount; ++k) {
        const TWordArray& held = map.Regions[k - 1].Borders;
        if (held.size() != std::size_t{map.RegionCount} + 1)
            return "region " + std::to_string(k) + ": Borders has " + std::to_string(held.size()) + " entries";
        for (int j = 0; j <= outer; ++j)
            if (held[j] != static_cast<uint16_t>(borders[k - 1][j]))
                return "region " + std::to_string(k) + ": Borders[" + std::to_string(j) + "] " +
                       std::to_string(held[j]) + ", expected " + std::to_string(borders[k - 1][j]);
    }
    return {};
}

std::string CheckLists(const TCustomSquares& map, const std::vector<std::vector<uint32_t>>& borders) {
    std::vector<uint8_t> listed(map.Squares.size(), 0);
    std::vector<int> owned(map.RegionCount, 0);
    for (const TSquareRec& sq : map.Squares)
        if (sq.Region != 0) ++owned[sq.Region - 1];
    for (int k = 1; k <= map.RegionCount; ++k) {
        const TRegionRec& r = map.Regions[k - 1];
        const std::string region = "region " + std::to_string(k);
        if (r.Count != owned[k - 1] || r.Squares.size() < r.Count)
            return region + ": Count " + std::to_string(r.Count) + " with " + std::to_string(r.Squares.size()) +
                   " list entries, owns " + std::to_string(owned[k - 1]);
        for (std::size_t i = 0; i < r.Count; ++i) {
            const TBytePoint p = r.Squares[i];
            if (map.GetSquare(p) != k) return region + ": lists square " + At(p) + " it does not own";
            if (listed[map.IndexOf(p)]++) return region + ": lists square " + At(p) + " twice";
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
    std::vector<std::vector<uint32_t>> borders(map.RegionCount,
                                               std::vector<uint32_t>(std::size_t{map.RegionCount} + 1, 0));
    std::string fault = CheckSquares(map, borders);
    if (fault.empty() && scope == InvariantScope::Full) fault = CheckLists(map, borders);
    return fault;
}

}  // namespace mv
