// Saved-game files from outside, through the path a player's load takes: the
// header, the compressed container, the body and the checks on the whole game.
// A refused file leaves the running game exactly as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/engine/saved_game_fixture.h"
#include "engine/game_host.h"
#include "engine/headless_host.h"
#include "engine/saved_game.h"
#include "engine/saved_game_body.h"

namespace {

using namespace mv;

// The running game every input starts from.
const TSavedGame& RunningGame() {
    static const std::unique_ptr<TSavedGame> game = [] {
        test::MakeGameInProgress({.states = 5, .side = 50, .year = 12, .dead = 1, .humans = 2, .messages = 6});
        auto captured = std::make_unique<TSavedGame>();
        CaptureSavedGame(*captured);
        return captured;
    }();
    return *game;
}

std::vector<uint8_t> BodyOfTheRunningGame() {
    auto now = std::make_unique<TSavedGame>();
    CaptureSavedGame(*now);
    return WriteSavedGameBody(*now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static HeadlessHost host;
    static ScopedHost scope(host);
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("fuzz_saved_game_file_" + std::to_string(getpid()) + ".mvt"))
            .string();
    static const std::vector<uint8_t> before = [] {
        CommitSavedGame(RunningGame());
        return BodyOfTheRunningGame();
    }();

    CommitSavedGame(RunningGame());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const LoadResult result = LoadGameFile(file);
    host.events.clear();
    if (result != LoadResult::Loaded && BodyOfTheRunningGame() != before) {
        std::fprintf(stderr, "a refused file changed the running game\n");
        std::abort();
    }
    return 0;
}
