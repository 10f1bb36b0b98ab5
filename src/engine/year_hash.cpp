/*
 * Folds the year, the state count, the map size, the exported owner grid and, for each state up to
 * kMaxStates, its life flag, head counts and history rows into one 64-bit FNV-1a value.
 * YearHashLine prints that value beside the year.
 */
#include "engine/year_hash.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/game_data.h"
#include "engine/map_grid.h"

namespace mv {

namespace {

// FNV-1a over little-endian bytes: the same on every machine.
class Fnv64 {
public:
    // Feeds the low `bytes` bytes of value, least significant first, so the result does not depend
    // on byte order; e.g. Add(0x0102, 2) hashes 0x02, then 0x01.
    void Add(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3ull;
        }
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace

uint64_t YearHash() {
    Fnv64 h;
    h.Add(Year, 1);
    h.Add(StateCount, 1);
    h.Add(MapSize, 1);
    std::array<uint8_t, kMapGridBytes> grid{};
    ExportMapGrid(grid);
    for (const uint8_t owner : grid) h.Add(owner, 1);
    // Clamped so that a StateCount above kMaxStates cannot read past mGos; states are numbered
    // from 1.
    const int states = std::min<int>(StateCount, kMaxStates);
    for (int k = 1; k <= states; ++k) {
        const TGos& g = mGos[k];
        h.Add(g.Alive, 1);
        h.Add(static_cast<uint32_t>(g.Peasants), 4);
        h.Add(static_cast<uint32_t>(g.Scientists), 4);
        h.Add(static_cast<uint32_t>(g.Soldiers), 4);
        // Only years already finished enter, and no row past kMaxYears; in year 1 no history is
        // hashed.
        for (int y = 1; y < Year && y <= kMaxYears; ++y) {
            const THistoryRec& r = History[k][y];
            for (const uint8_t level : r.ScienceLevels) h.Add(level, 1);
            h.Add(r.GrainHarvested, 4);
            h.Add(r.Peasants, 4);
            h.Add(r.Territory, 2);
            h.Add(r.Scientists, 2);
            h.Add(r.Soldiers, 2);
        }
    }
    return h.Value();
}

std::string YearHashLine() {
    char line[64];
    std::snprintf(line, sizeof line, "year %d hash %016llx", int{Year}, static_cast<unsigned long long>(YearHash()));
    return line;
}

}  // namespace mv
