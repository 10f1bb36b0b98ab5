// The server's share of a network year with 20 human players: each peer's
// half-state block put together and packed with the strong method, which is
// nearly all the server adds to a headless year. Argument 0 packs the blocks
// one after another, 1 all at once on the processor's cores, as the server does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/game_fixture.h"
#include "engine/headless_host.h"
#include "protocol/game_state_blocks.h"
#include "protocol/message_blocks.h"
#include "support/buffer_compression.h"
#include "support/parallel_compression.h"

namespace mv {
namespace {

void BM_ServerYearBlocks(benchmark::State& state) {
    HeadlessHost host;
    ScopedHost scope(host);
    testing::StartSeededGame(1, 100, 20, 0);
    // Twenty years in, with histories, commanders and a ragged map.
    for (int year = 0; year < 20; ++year) testing::PlayComputerYear();
    for (int s = 1; s <= StateCount; ++s) mGos[s].HumanPlayer = 100 + s;
    CurrentState = 1;
    const bool atOnce = state.range(0) == 1;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto half = std::make_unique<THalfStateBlock>();
        std::vector<std::vector<uint8_t>> blocks;
        for (int s = 2; s <= StateCount; ++s) {
            CaptureHalfState(s, *half);
            blocks.push_back(EncodeHalfState(*half));
        }
        std::vector<std::vector<uint8_t>> packed;
        if (atOnce) {
            packed = CompressBuffers(blocks);
        } else {
            for (const auto& block : blocks)
                packed.push_back(CompressBuffer(block.data(), block.size()));
        }
        bytes = 0;
        for (const auto& block : packed) bytes += block.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel(std::to_string(StateCount - 1) + " blocks, " + std::to_string(bytes) +
                   " bytes packed");
}
BENCHMARK(BM_ServerYearBlocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace mv
