// A new game's map: the largest side with the most and the fewest states.
#include <benchmark/benchmark.h>

#include "engine/map_squares.h"
#include "engine/random.h"

namespace {

void BM_MapGenerate(benchmark::State& state) {
    const auto side = static_cast<uint8_t>(state.range(0));
    const auto regions = static_cast<uint8_t>(state.range(1));
    mv::RandSeed = 1;
    for (auto _ : state) {
        mv::TSquares map(side, side, 0, regions);
        map.Make();
        benchmark::DoNotOptimize(map.Squares.data());
    }
}
BENCHMARK(BM_MapGenerate)->Args({100, 20})->Args({100, 2})->Unit(benchmark::kMillisecond);

}  // namespace
