// Whole computer years and games on the largest map, headless.
#include <benchmark/benchmark.h>

#include "engine/game_fixture.h"
#include "engine/headless_host.h"

namespace mv {
namespace {

using testing::ComputerGameOver;
using testing::PlayComputerYear;
using testing::StartSeededGame;

// One game carries over between iterations, and each iteration times a single year.
void BM_ComputerYear(benchmark::State& state) {
    HeadlessHost host;
    ScopedHost scope(host);
    uint32_t seed = 1;
    StartSeededGame(seed, 100, 20, 0);
    for (auto _ : state) {
        // When the game ends, a new game with the next seed starts with the timer paused.
        if (ComputerGameOver()) {
            state.PauseTiming();
            StartSeededGame(++seed, 100, 20, 0);
            state.ResumeTiming();
        }
        PlayComputerYear();
        // Host events are cleared each year so they do not pile up across iterations.
        host.events.clear();
    }
}
BENCHMARK(BM_ComputerYear)->Unit(benchmark::kMillisecond);

// Each iteration times a whole game; only its untimed start uses a new seed.
void BM_ComputerGame(benchmark::State& state) {
    HeadlessHost host;
    ScopedHost scope(host);
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        StartSeededGame(seed++, 100, 20, 0);
        state.ResumeTiming();
        while (!ComputerGameOver()) {
            PlayComputerYear();
            host.events.clear();
        }
    }
}
BENCHMARK(BM_ComputerGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mv
