// Saving and loading a game late in its course on the largest map: 20 states,
// 100 x 100, a seeded computer game played to year 90 with one human state
// whose year's messages are kept. Saving includes flushing the file to disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/game_data.h"
#include "engine/game_fixture.h"
#include "engine/headless_host.h"
#include "engine/messages.h"
#include "engine/saved_game.h"

namespace mv {
namespace {

std::string LateGameSave() {
    testing::StartSeededGame(7, 100, 20, 1);
    while (Year < 90 && !testing::ComputerGameOver()) testing::PlayComputerYear();
    CurrentHuman = NextHumanToMove = 1;
    return (std::filesystem::temp_directory_path() / "marvolt_bench_game.mvt").string();
}

void BM_SaveGame(benchmark::State& state) {
    HeadlessHost host;
    ScopedHost scope(host);
    const std::string path = LateGameSave();
    for (auto _ : state)
        if (!SaveGame(path)) state.SkipWithError("the save failed");
    state.counters["messages"] = double(MesList.Count());
    state.counters["file_bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
    HeadlessHost host;
    ScopedHost scope(host);
    const std::string path = LateGameSave();
    if (!SaveGame(path)) state.SkipWithError("the save failed");
    for (auto _ : state)
        if (LoadGameFile(path) != LoadResult::Loaded) state.SkipWithError("the load was refused");
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mv
