// Writes the fuzz seeds that come from a real game: a computer game on a
// 60 x 60 map of six states, played for twelve years, saved as the saved-game
// target reads bodies and as a player's save writes files, and its map as the
// map-grid target reads grids. Also the
// seeds a short run would never grow by itself: codec inputs at the 32 KB block
// edge and past the 4 KB match ring, one good block of each kind for the net
// dispatch target, and a league reply whose head nears its framing limit.
// Run by hand when the formats change: make_fuzz_seeds <seeds folder> <dim.dat>.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/engine/game_fixture.h"
#include "engine/headless_host.h"
#include "engine/map_grid.h"
#include "engine/saved_game.h"
#include "engine/saved_game_body.h"
#include "support/guid.h"

namespace {

void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Text with literals, runs and copies from up to `reach` bytes back, fixed by
// `seed`, so both codecs find matches of every length and distance.
std::vector<uint8_t> CodecInput(size_t size, size_t reach, uint32_t seed) {
    std::vector<uint8_t> out;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    while (out.size() < size) {
        const uint32_t pick = next() % 3, length = 3 + next() % 60;
        for (uint32_t i = 0; i < length && out.size() < size; ++i) {
            if (pick == 0)
                out.push_back(uint8_t('a' + next() % 26));
            else if (pick == 1)
                out.push_back(uint8_t('a' + length % 26));
            else
                out.push_back(out.size() > reach ? out[out.size() - reach + next() % 64] : uint8_t(' '));
        }
    }
    return out;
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
    // A new game takes a random id from the system, the one value the seeded
    // game does not fix; the seed keeps the id it was first written with, so
    // every run writes the same bytes.
    GameId = StrToGUID("3D7A6574-279E-4A6C-A2EF-23198C797D50");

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
    input[2] = 2;  // the same grid, then itself shifted by a square onto the live map
    Write(seeds / "fuzz_map_grid" / "real_twice_60_6", input);
    // The codec round trip: both sides of a full 32 KB block, and copies that
    // reach back across the 4 KB ring's wrap.
    for (const size_t size : {32767, 32768, 32769})
        Write(seeds / "fuzz_codec_roundtrip" / ("runs_and_copies_" + std::to_string(size)), CodecInput(size, 30000, 1));
    Write(seeds / "fuzz_codec_roundtrip" / "copies_across_ring_9000", CodecInput(9000, 4090, 2));

    // The net dispatch target: mode (bit 0 server, bits 2.. the index of the
    // block among its fifteen kinds and the hand-over), a sender byte for
    // player 2 in the plain scene, and sixteen patches past any block's end, so
    // each seed is a good block at full length and a mutated offset lands inside it.
    for (int kind = 0; kind <= 15; ++kind)
        for (const int server : {0, 1}) {
            std::vector<uint8_t> input{uint8_t(kind << 2 | server), 1};
            for (int patch = 0; patch < 16; ++patch) input.insert(input.end(), {0xFF, 0xFF, 0xFF, 0});
            const std::string name = kind == 15 ? "handover" : "kind_" + std::to_string(kind);
            Write(seeds / "fuzz_net_dispatch" / (name + (server ? "_to_server" : "_to_client")), input);
        }

    // The league reply reader: cap 32, pieces of 8, and a head just under the
    // 64 KiB framing limit, so that a short run's mutations cross it.
    std::string head = "HTTP/1.1 200 OK\r\n";
    const std::string pad = "X-Padding: " + std::string(100, 'p') + "\r\n";
    while (head.size() + pad.size() <= 65400) head += pad;
    head += "Content-Length: 2\r\n\r\nok";
    std::vector<uint8_t> reply{0x20, 0x07};
    reply.insert(reply.end(), head.begin(), head.end());
    Write(seeds / "fuzz_http_reply" / "head_near_framing_limit", reply);

    // The saved-game file target: the same game as a player's save writes it.
    std::filesystem::create_directories(seeds / "fuzz_saved_game_file");
    if (!SaveGame((seeds / "fuzz_saved_game_file" / "real_year_12.mvt").string())) return 1;

    std::printf("saved game seed: %zu bytes, grid seed: %zu bytes\n", body.size(), input.size());
    return 0;
}
