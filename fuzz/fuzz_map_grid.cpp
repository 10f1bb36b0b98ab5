// Owner grids from outside, then conquests on whatever was accepted: a refused
// grid must leave no trace, an accepted one must give a map whose bookkeeping
// stays exact through any sequence of transfers. The whole map is checked once,
// after the last transfer: a transfer keeps its damage (none rebuilds what
// another got wrong), and an input with fewer transfers checks the steps before.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/game_data.h"
#include "engine/map_grid.h"
#include "engine/map_invariants.h"
#include "engine/map_squares.h"

namespace {

void Require(const std::string& fault) {
    if (fault.empty()) return;
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
}

// Raw grids are almost always refused; folded ones put owners 1..count on
// 5 x 5 blocks so that most are accepted and have real territories. `shift`
// makes a second grid of the same input.
void FillGrid(std::array<uint8_t, mv::kMapGridBytes>& grid, const uint8_t* data, std::size_t size, int count,
              bool folded, std::size_t shift) {
    using namespace mv;
    for (int x = 0; x < kMaxMapSide; ++x)
        for (int y = 0; y < kMaxMapSide; ++y) {
            const std::size_t at = std::size_t(x + 1) * kMapGridSide + std::size_t(y + 1);
            if (folded && count > 0)
                grid[at] = uint8_t(1 + data[(std::size_t(x / 5 * 20 + y / 5) + shift) % size] % count);
            else
                grid[at] = data[(std::size_t(x) * kMaxMapSide + std::size_t(y) + shift) % size];
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace mv;
    if (size < 4) return 0;
    const int side = data[0];
    const int count = data[1];
    const bool folded = data[2] & 1;
    // A second grid onto the live map, as a client takes the server's map
    // every year: the map of the same shape is reused, not rebuilt.
    const bool twice = data[2] & 2;
    data += 3;
    size -= 3;
    std::array<uint8_t, kMapGridBytes> grid{};
    FillGrid(grid, data, size, count, folded, 0);

    ResetGameData();
    try {
        ImportMapGrid(grid, side, count);
    } catch (const EMapGridError&) {
        if (Map) std::abort();
        return 0;
    }
    if (twice) {
        std::array<uint8_t, kMapGridBytes> before{}, after{};
        ExportMapGrid(before);
        Map->RememberOwners();
        FillGrid(grid, data, size, count, folded, 1);
        try {
            ImportMapGrid(grid, side, count);
        } catch (const EMapGridError&) {
            ExportMapGrid(after);
            if (after != before) {
                std::fprintf(stderr, "a refused grid changed the live map\n");
                std::abort();
            }
        }
    }
    for (std::size_t i = 0; i + 3 <= size && i < 24; i += 3) {
        const int giver = 1 + data[i] % count;
        const int receiver = 1 + data[i + 1] % count;
        const int32_t amount = int32_t(data[i + 2]) * 4 - 64;
        Map->Transfer(giver, receiver, amount);
    }
    Require(CheckMapInvariants(*Map));
    ResetGameData();
    return 0;
}
