// The map's hot paths: a conquest's land transfer and the single square change
// everything else is built on. A 100 x 100 map with 20 territories, the largest
// the game makes.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/map_squares.h"

namespace {

using namespace mv;

constexpr uint8_t kSide = 100;
constexpr uint8_t kRegions = 20;

// Each square goes to the nearest of 20 scattered centres, loaded as a grid is.
TSquares GameSizedMap() {
    std::mt19937 rng(12345);
    std::vector<TBytePoint> centres;
    for (int k = 0; k < kRegions; ++k) centres.push_back(BytePoint(uint8_t(rng() % kSide), uint8_t(rng() % kSide)));
    TSquares map(kSide, kSide, 0, kRegions);
    map.PrepareRegionsForLoad();
    for (uint8_t x = 0; x < kSide; ++x)
        for (uint8_t y = 0; y < kSide; ++y) {
            int best = 0, bestDist = 1 << 30;
            for (int k = 0; k < kRegions; ++k) {
                const int dx = centres[k].X - x, dy = centres[k].Y - y;
                if (dx * dx + dy * dy < bestDist) best = k, bestDist = dx * dx + dy * dy;
            }
            map.SetSquare(BytePoint(x, y), uint8_t(best + 1));
        }
    map.Update();
    return map;
}

// A conquest of 100 squares (about what 100 soldiers take), and the land won
// back, so that the map keeps its shape over the run; pairs of neighbours in turn.
void BM_MapTransfer(benchmark::State& state) {
    TSquares map = GameSizedMap();
    std::vector<std::pair<int, int>> pairs;
    for (int a = 1; a <= kRegions; ++a)
        for (int b = a + 1; b <= kRegions; ++b)
            if (map.IsNeighbour(a, b)) pairs.emplace_back(a, b);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [a, b] = pairs[next];
        next = (next + 1) % pairs.size();
        map.Transfer(a, b, 100);
        map.Transfer(b, a, 100);
        benchmark::DoNotOptimize(map.RegionSize(a));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MapTransfer);

// A border square changing hands and changing back.
void BM_MapSetSquare(benchmark::State& state) {
    TSquares map = GameSizedMap();
    std::vector<std::pair<TBytePoint, uint8_t>> changes;  // square, the owner next door
    for (uint8_t y = 0; y < kSide; ++y)
        for (uint8_t x = 0; x + 1 < kSide; ++x) {
            const uint8_t here = map.GetSquare(BytePoint(x, y)), there = map.GetSquare(BytePoint(x + 1, y));
            if (here != there) changes.emplace_back(BytePoint(x, y), there);
        }
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [p, other] = changes[next];
        next = (next + 1) % changes.size();
        const uint8_t own = map.GetSquare(p);
        map.SetSquare(p, other);
        map.SetSquare(p, own);
    }
    benchmark::DoNotOptimize(map.Squares.data());
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MapSetSquare);

}  // namespace
