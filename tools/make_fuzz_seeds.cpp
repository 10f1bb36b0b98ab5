// Writes the fuzz seeds that come from a real game: a computer game on a
// 60 x 60 map of six states, played for twelve years, saved as the saved-game
// target reads bodies, and its map as the map-grid target reads grids.
// Run by hand when the formats change: make_fuzz_seeds <seeds folder> <dim.dat>.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "../tests/engine/game_fixture.h"
#include "engine/headless_host.h"
#include "engine/map_grid.h"
#include "engine/saved_game_body.h"

namespace {

void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mv;
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <seeds folder> <tactics data file>\n");
        return 2;
    }
    const std::filesystem::path seeds = argv[1];
    std::filesystem::copy_file(argv[2], ProgramFile("dim.dat"), std::filesystem::copy_options::overwrite_existing);
    HeadlessHost host;
    ScopedHost scope(host);
    testing::StartSeededGame(7, 60, 6, 0);
    for (int year = 0; year < 12 && !testing::ComputerGameOver(); ++year) testing::PlayComputerYear();

    // The saved-game target: a first byte with bit 0 set takes the rest as a body.
    auto game = std::make_unique<TSavedGame>();
    CaptureSavedGame(*game);
    std::vector<uint8_t> body{1};
    const auto written = WriteSavedGameBody(*game);
    body.insert(body.end(), written.begin(), written.end());
    Write(seeds / "fuzz_saved_game" / "real_year_12", body);

    // The map-grid target: side, count, 0 (not folded), then owners by x * 100 + y.
    std::array<uint8_t, kMapGridBytes> grid{};
    ExportMapGrid(grid);
    std::vector<uint8_t> input{MapSize, StateCount, 0};
    for (int x = 0; x < kMaxMapSide; ++x)
        for (int y = 0; y < kMaxMapSide; ++y) input.push_back(grid[size_t(x + 1) * kMapGridSide + size_t(y + 1)]);
    Write(seeds / "fuzz_map_grid" / "real_60_6", input);
    std::printf("saved game seed: %zu bytes, grid seed: %zu bytes\n", body.size(), input.size());
    return 0;
}
