// Network years with 20 human players. BM_NetworkGame plays whole games over
// loopback TCP between 20 marvolt-netpeer processes (run it inside a network
// namespace of its own); a year's cost is the difference between the two game
// lengths over the ten years between them, less BM_ComputerYear.
// BM_ServerYearBlocks is the server's share of a year: each peer's half-state
// block put together and packed with the strong method, nearly all the server
// adds to a headless year. Argument 0 packs the blocks one after another, 1 all
// at once on the processor's cores, as the server does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_fixture.h"
#include "engine/headless_host.h"
#include "protocol/game_state_blocks.h"
#include "protocol/message_blocks.h"
#include "support/codecs/buffer_compression.h"
#include "support/codecs/parallel_compression.h"

namespace mv {
namespace {

std::string ProgramBeside(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

pid_t Spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// One game of `years` years on a 100 x 100 map, 20 states, every one a peer's.
bool PlayLoopbackGame(int years) {
    const std::string peer = ProgramBeside("marvolt-netpeer");
    int hostOut[2];
    if (pipe(hostOut) != 0) return false;
    posix_spawn_file_actions_t hostActions;
    posix_spawn_file_actions_init(&hostActions);
    posix_spawn_file_actions_adddup2(&hostActions, hostOut[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&hostActions, hostOut[0]);
    posix_spawn_file_actions_addopen(&hostActions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<pid_t> peers{Spawn({peer, "--host", "0", "--states", "20", "--map", "100", "--players", "20", "--seed",
                                    "7", "--years", std::to_string(years)},
                                   &hostActions)};
    posix_spawn_file_actions_destroy(&hostActions);
    close(hostOut[1]);
    // The host names its port on its first line and closes its output at the end.
    // A game that hangs is stopped after two minutes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    const auto readHost = [&](char& c) {
        pollfd ready{hostOut[0], POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return left.count() > 0 && poll(&ready, 1, static_cast<int>(left.count())) == 1 && read(hostOut[0], &c, 1) == 1;
    };
    std::string line;
    char c;
    while (readHost(c) && c != '\n') line += c;
    bool ok = line.rfind("port ", 0) == 0;
    if (ok) {
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        for (int i = 1; i < 20; ++i)
            peers.push_back(Spawn({peer, "--join", std::string("127.0.0.1:").append(line, 5), "--name",
                                   std::string("p").append(std::to_string(i))},
                                  &quiet));
        posix_spawn_file_actions_destroy(&quiet);
    }
    while (readHost(c)) {
    }
    close(hostOut[0]);
    if (std::chrono::steady_clock::now() >= deadline) {
        ok = false;
        for (const pid_t pid : peers)
            if (pid > 0) kill(pid, SIGKILL);
    }
    for (const pid_t pid : peers) {
        int status = 0;
        ok = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    return ok;
}

void BM_NetworkGame(benchmark::State& state) {
    for (auto _ : state) {
        if (!PlayLoopbackGame(static_cast<int>(state.range(0)))) state.SkipWithError("a peer failed");
    }
}
BENCHMARK(BM_NetworkGame)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
            for (const auto& block : blocks) packed.push_back(CompressBuffer(block.data(), block.size()));
        }
        bytes = 0;
        for (const auto& block : packed) bytes += block.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel(std::to_string(StateCount - 1) + " blocks, " + std::to_string(bytes) + " bytes packed");
}
BENCHMARK(BM_ServerYearBlocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace mv
