// Map generation and the computer's years are tuned for speed, and a seed must
// still give the same map and the same game as it always did: each sweep's hash
// was recorded from the plain code before any tuning.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/game_data.h"
#include "engine/game_fixture.h"
#include "engine/headless_host.h"
#include "engine/map_squares.h"
#include "engine/random.h"

namespace mv {
namespace {

struct Fnv {
    uint64_t hash = 14695981039346656037ull;
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    }
    template <typename T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
};

// Owners, every region's square list in its order (later transfers start from
// it), and the generator's state after the map.
void AddMap(Fnv& fnv, const TCustomSquares& map) {
    for (const TSquareRec& sq : map.Squares) fnv.Add(sq);
    for (const TRegionRec& r : map.Regions) {
        fnv.Add(r.Count);
        fnv.Add(r.NeighbourCount);
        fnv.Add(r.Squares.data(), r.Count * sizeof(TBytePoint));
        fnv.Add(r.Borders.data(), r.Borders.size() * sizeof(uint16_t));
    }
    fnv.Add(RandSeed);
}

// Seeds firstSeed.., each on its own side and number of regions.
uint64_t MapSweepHash(uint32_t firstSeed, uint32_t count) {
    Fnv fnv;
    for (uint32_t seed = firstSeed; seed < firstSeed + count; ++seed) {
        const auto side = static_cast<uint8_t>(kMinMapSide + seed * 37 % (kMaxMapSide - kMinMapSide + 1));
        const auto regions = static_cast<uint8_t>(2 + seed * 13 % (kMaxStates - 1));
        RandSeed = seed;
        TSquares map(side, side, 0, regions);
        map.Make();
        AddMap(fnv, map);
    }
    return fnv.hash;
}

// Hashes of seeds 1..1000 in blocks of 25.
constexpr uint64_t kMapBlockHashes[40] = {
    11748464386161163116ull, 3125361544818953401ull,  11180822195049413639ull, 8492882829370093751ull,
    9387736923190323133ull,  12269809100609284410ull, 923428037736746826ull,   564766037435426296ull,
    3114580693238836069ull,  13452083788292700012ull, 10675640571476161265ull, 8840449414147815180ull,
    11630334723471871387ull, 5356912194569137608ull,  489495567767311272ull,   8578106954811322349ull,
    12186761670126457549ull, 16917430020411433491ull, 10240824317061764810ull, 4472779653638666334ull,
    10321166224239300541ull, 12928964468355845173ull, 5585925125566136567ull,  16475484362961180031ull,
    10893215438650031584ull, 13775534376078726411ull, 1785274718220477778ull,  12838563193008596858ull,
    12624836438414592765ull, 9189045807928748825ull,  9086483606569462707ull,  11058388444388816021ull,
    13818579477675919690ull, 5773215016371198927ull,  13532316303085376075ull, 16446617684342863115ull,
    10021755585917014850ull, 13742448414905174832ull, 6728623305710976224ull,  16878803338927193858ull,
};

TEST(SeedSweep, FirstMapsKeepTheirSquares) { EXPECT_EQ(MapSweepHash(1, 25), kMapBlockHashes[0]); }

// All 1,000 seeds: a minute in a sanitizer build, so the Release test build
// runs them (ctest -R SeedSweepWhole there, or --gtest_also_run_disabled_tests).
TEST(SeedSweep, DISABLED_AllThousandMapsKeepTheirSquares) {
    for (uint32_t block = 0; block < std::size(kMapBlockHashes); ++block)
        EXPECT_EQ(MapSweepHash(1 + 25 * block, 25), kMapBlockHashes[block]) << "block " << block;
}

uint64_t GameHash(uint32_t seed, int side, int states, int years) {
    HeadlessHost host;
    ScopedHost scope(host);
    testing::StartSeededGame(seed, side, states, 0);
    Fnv fnv;
    for (int year = 0; year < years && !testing::ComputerGameOver(); ++year) {
        testing::PlayComputerYear();
        host.events.clear();
        fnv.Add(mGos);
        fnv.Add(mMarvolt);
        fnv.Add(RandSeed);
    }
    fnv.Add(History);
    AddMap(fnv, *Map);
    return fnv.hash;
}

TEST(SeedSweep, ComputerGamesKeepEveryYear) {
    const struct {
        uint32_t seed;
        int side, states, years;
        uint64_t hash;
    } cases[] = {
        {1, 100, 20, 25, 17208175123252277006ull},
        {2, 60, 8, 200, 8470230391019436059ull},
        {3, 50, 3, 200, 1653290496265418121ull},
        {4, 80, 13, 40, 4584698124382008474ull},
    };
    for (const auto& c : cases) EXPECT_EQ(GameHash(c.seed, c.side, c.states, c.years), c.hash) << "seed " << c.seed;
}

// Whole games of the game benchmark's seeds; run with the sweep above.
TEST(SeedSweep, DISABLED_WholeLargestGamesKeepEveryYear) {
    const uint64_t hashes[] = {3434613757829803773ull,  2246081013679035984ull, 3731004830623224632ull,
                               12931548888542011102ull, 2072735997007832448ull, 14604870976609162879ull,
                               10024272132347688111ull, 4643258591585416136ull};
    for (uint32_t seed = 1; seed <= std::size(hashes); ++seed)
        EXPECT_EQ(GameHash(seed, 100, 20, 200), hashes[seed - 1]) << "seed " << seed;
}

}  // namespace
}  // namespace mv
