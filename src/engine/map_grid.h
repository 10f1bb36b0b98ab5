#pragma once
// The owner grid snapshot that saved games and network blocks carry in place of
// the map object: 102 x 102 bytes, the owner of square (x, y) at
// (x + 1) * 102 + (y + 1), everything else 0.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace mv {

constexpr int kMapGridSide = 102;
constexpr std::size_t kMapGridBytes = std::size_t{kMapGridSide} * kMapGridSide;
static_assert(kMapGridBytes == 10404);
constexpr int kMinGameMapSide = 50;  // the sides a game map may have: 50..kMaxMapSide

// Where the owner of square (x, y) lies in the snapshot.
constexpr std::size_t GridOffset(int x, int y) { return std::size_t(x + 1) * kMapGridSide + std::size_t(y + 1); }

// A grid from outside that cannot be a game map; the live map is left as it was.
class EMapGridError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EMapGridError when the snapshot cannot be a size x size map of count
// regions: a side outside 50..100, a count outside 2..20 or an owner outside 1..count.
void CheckMapGrid(std::span<const uint8_t, kMapGridBytes> grid, int size, int count);

// Fills the snapshot from Map (all zeros when there is none).
void ExportMapGrid(std::span<uint8_t, kMapGridBytes> grid);

// Rebuilds Map from a snapshot of a size x size map with count regions. Checks
// everything first and throws EMapGridError, touching nothing, for a size
// outside 50..100, a count outside 2..20 or an owner outside 1..count. Reuses
// the existing map (keeping the remembered owners) when it has the same shape.
void ImportMapGrid(std::span<const uint8_t, kMapGridBytes> grid, int size, int count);

}  // namespace mv
