// The fuzz seeds taken from a real game (tools/make_fuzz_seeds.cpp) are still
// what their targets take: a saved-game body that parses, a grid that imports,
// a saved file that loads.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/headless_host.h"
#include "engine/map_grid.h"
#include "engine/map_squares.h"
#include "engine/saved_game.h"
#include "engine/saved_game_body.h"

namespace mv {
namespace {

std::vector<uint8_t> Seed(const char* name) {
    std::ifstream in(std::filesystem::path(MARVOLT_SOURCE_DIR) / "fuzz/seeds" / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzSeeds, RealGameSeedsAreTaken) {
    const auto saved = Seed("fuzz_saved_game/real_year_12");
    ASSERT_GT(saved.size(), 1u);
    EXPECT_EQ(saved[0] & 1, 1);  // the target reads the rest as a body
    auto game = std::make_unique<TSavedGame>();
    EXPECT_EQ(ParseSavedGameBody(std::span(saved).subspan(1), *game), SavedGameBodyError::None);
    EXPECT_EQ(game->StateCount, 6);
    EXPECT_EQ(game->MapSize, 60);
    EXPECT_FALSE(game->Messages.empty());

    const auto input = Seed("fuzz_map_grid/real_60_6");
    ASSERT_EQ(input.size(), 3u + kMaxMapSide * kMaxMapSide);
    std::array<uint8_t, kMapGridBytes> grid{};
    for (int x = 0; x < kMaxMapSide; ++x)
        for (int y = 0; y < kMaxMapSide; ++y)
            grid[size_t(x + 1) * kMapGridSide + size_t(y + 1)] = input[3 + size_t(x) * kMaxMapSide + size_t(y)];
    ResetGameData();
    ASSERT_NO_THROW(ImportMapGrid(grid, input[0], input[1]));
    int squares = 0;
    for (int state = 1; state <= input[1]; ++state) squares += Map->RegionSize(state);
    EXPECT_EQ(squares, 60 * 60);
    ResetGameData();

    HeadlessHost host;
    ScopedHost scope(host);
    const auto file = std::filesystem::path(MARVOLT_SOURCE_DIR) / "fuzz/seeds/fuzz_saved_game_file/real_year_12.mvt";
    EXPECT_EQ(LoadGameFile(file.string()), LoadResult::Loaded);
    EXPECT_EQ(StateCount, 6);
    ResetGameData();
}

}  // namespace
}  // namespace mv
