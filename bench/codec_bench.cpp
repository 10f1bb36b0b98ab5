// Speed of the two codecs against liblz4 and zlib level 1 on the same real
// inputs: a saved game's body, the help pages, and the texts of forty years.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_data.h"
#include "engine/game_fixture.h"
#include "engine/game_host.h"
#include "engine/headless_host.h"
#include "engine/messages.h"
#include "engine/saved_game_body.h"
#include "support/codecs/lzhuf_codec.h"
#include "support/codecs/lzrw1_codec.h"

namespace mv {
namespace {

using Bytes = std::vector<uint8_t>;

// A real game: a seeded computer game of six states on a 60 x 60 map, played
// for forty years.
void PlayRealGame() {
    // Static flag makes the forty years play only once per process, so a second call leaves the
    // game where the first left it.
    static bool played = false;
    if (played) return;
    played = true;
    testing::StartSeededGame(7, 60, 6, 0);
    // Stops before forty years if the computer game ends sooner.
    for (int year = 0; year < 40 && !testing::ComputerGameOver(); ++year) testing::PlayComputerYear();
}

// The saved game's body, as a save packs it.
Bytes SavedGameBody() {
    // The host is scoped to this call, so it covers only the play and capture below.
    HeadlessHost host;
    ScopedHost scope(host);
    PlayRealGame();
    auto game = std::make_unique<TSavedGame>();
    CaptureSavedGame(*game);
    return WriteSavedGameBody(*game);
}

// The years' texts as the server sends them: forty years of battle lists and
// messages, Windows-1251.
Bytes YearTexts() {
    HeadlessHost host;
    ScopedHost scope(host);
    // A new game with seed 11, separate from the saved game's seed 7. Input builds the saved
    // game's body first, so that body is captured before this game replaces it.
    testing::StartSeededGame(11, 60, 6, 0);
    std::string text;
    for (int year = 0; year < 40 && !testing::ComputerGameOver(); ++year) {
        testing::PlayComputerYear();
        text += BattleList;
        // Each year adds that year's battle list and then every message in MesList, each ending in
        // CR LF.
        for (const TMesRec& m : MesList) text += m.Text.str() + "\r\n";
    }
    return Bytes(text.begin(), text.end());
}

// Every help page of both languages, one after another: HTML and prose.
Bytes HelpPages() {
    std::vector<std::filesystem::path> pages;
    // MARVOLT_SOURCE_DIR joins with the literal at compile time; only .html files anywhere under
    // data/help are taken.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MARVOLT_SOURCE_DIR "/data/help"))
        if (entry.path().extension() == ".html") pages.push_back(entry.path());
    // Directory iteration order is unspecified, so sorting the paths makes the concatenation the
    // same on every run.
    std::sort(pages.begin(), pages.end());
    Bytes all;
    for (const auto& page : pages) {
        std::ifstream in(page, std::ios::binary);
        // Binary mode copies each page byte for byte, with no newline translation.
        all.insert(all.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

// Order matches Input's array, so a benchmark's argument picks both the data and its name.
const char* const kInputNames[] = {"saved game", "help pages", "year texts"};

const Bytes& Input(const benchmark::State& state) {
    // Static, so all three inputs are built once, in element order, on the first call, and never
    // during timing.
    static const Bytes inputs[] = {SavedGameBody(), HelpPages(), YearTexts()};
    return inputs[state.range(0)];
}

void Finish(benchmark::State& state, const Bytes& input, size_t packedSize) {
    // Throughput counts uncompressed input bytes for every codec, so the rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    // Integer arithmetic: 100000 input bytes packed to 40000 reads "(97 KiB), packed to 40%".
    state.SetLabel(std::string(kInputNames[state.range(0)]) + " (" + std::to_string(input.size() / 1024) +
                   " KiB), packed to " + std::to_string(100 * packedSize / input.size()) + "%");
}

// The container's way: consecutive 32768-byte blocks.
std::vector<Bytes> Lzrw1Blocks(TLZR& coder, const Bytes& input) {
    std::vector<Bytes> blocks;
    // The <= also produces a final block when the size is an exact multiple of kLzrBlockSize or
    // zero; that block has n = 0.
    for (size_t at = 0; at <= input.size(); at += kLzrBlockSize) {
        const size_t n = std::min(kLzrBlockSize, input.size() - at);
        // Each block's buffer has kLzrOutputSlack bytes beyond its input size for output that
        // grows, and is then cut to the length Compression returns.
        Bytes block(n + kLzrOutputSlack);
        block.resize(coder.Compression(input.data() + at, n, block.data()));
        blocks.push_back(std::move(block));
    }
    return blocks;
}

size_t TotalSize(const std::vector<Bytes>& blocks) {
    size_t total = 0;
    for (const Bytes& b : blocks) total += b.size();
    return total;
}

void BM_Lzrw1Compress(benchmark::State& state) {
    const Bytes& input = Input(state);
    TLZR coder;
    // One buffer, reused for every block, because the timed loop keeps no output.
    Bytes out(kLzrBlockSize + kLzrOutputSlack);
    for (auto _ : state) {
        // Same block split as Lzrw1Blocks, but only the call is timed; its result is kept from
        // being optimised away.
        for (size_t at = 0; at <= input.size(); at += kLzrBlockSize)
            benchmark::DoNotOptimize(
                coder.Compression(input.data() + at, std::min(kLzrBlockSize, input.size() - at), out.data()));
    }
    // The packed size comes from a separate untimed pass after the loop.
    Finish(state, input, TotalSize(Lzrw1Blocks(coder, input)));
}

void BM_Lzrw1Decompress(benchmark::State& state) {
    const Bytes& input = Input(state);
    TLZR coder;
    // Blocks are packed once, before timing, so only decompression is measured.
    const auto blocks = Lzrw1Blocks(coder, input);
    // Every block unpacks into this one buffer, overwriting the previous block.
    Bytes out(kLzrBlockSize);
    for (auto _ : state) {
        for (const Bytes& block : blocks)
            benchmark::DoNotOptimize(coder.Decompression(block.data(), block.size(), out.data()));
        // Forces the written output to count as used, so the decompression loop is not dropped.
        benchmark::ClobberMemory();
    }
    Finish(state, input, TotalSize(blocks));
}

Bytes LzhufPack(const Bytes& input) {
    Bytes code;
    size_t at = 0;
    // The first callback appends packed output. The second serves the input in pieces of at most n
    // bytes, advancing at, and returns how many it copied.
    TLZH{}.LZHPack([&](const uint8_t* b, size_t n) { code.insert(code.end(), b, b + n); },
                   [&](uint8_t* b, size_t n) {
                       n = std::min(n, input.size() - at);
                       std::memcpy(b, input.data() + at, n);
                       at += n;
                       return n;
                   });
    return code;
}

void BM_LzhufCompress(benchmark::State& state) {
    const Bytes& input = Input(state);
    size_t packed = 0;
    // Each iteration uses a fresh coder and a fresh growing output vector, so allocation is part
    // of the timed cost.
    for (auto _ : state) packed = LzhufPack(input).size();
    Finish(state, input, packed);
}

void BM_LzhufDecompress(benchmark::State& state) {
    const Bytes& input = Input(state);
    const Bytes code = LzhufPack(input);
    // Sized to the original length; the writer copies into it at offset written.
    Bytes out(input.size());
    for (auto _ : state) {
        size_t at = 0;
        size_t written = 0;
        // Given the original length. at and written restart at zero on each pass, so every
        // iteration unpacks the whole code again.
        TLZH{}.LZHUnpack(
            static_cast<int64_t>(input.size()),
            [&](const uint8_t* b, size_t n) {
                std::memcpy(out.data() + written, b, n);
                written += n;
            },
            [&](uint8_t* b, size_t n) {
                n = std::min(n, code.size() - at);
                std::memcpy(b, code.data() + at, n);
                at += n;
                return n;
            });
        benchmark::ClobberMemory();
    }
    Finish(state, input, code.size());
}

void BM_Lz4Compress(benchmark::State& state) {
    const Bytes& input = Input(state);
    // LZ4_compressBound gives the worst-case packed size; the int casts assume inputs fit in int.
    std::vector<char> out(LZ4_compressBound(static_cast<int>(input.size())));
    int packed = 0;
    for (auto _ : state) {
        packed = LZ4_compress_default(reinterpret_cast<const char*>(input.data()), out.data(),
                                      static_cast<int>(input.size()), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(packed);
    }
    Finish(state, input, static_cast<size_t>(packed));
}

void BM_Lz4Decompress(benchmark::State& state) {
    const Bytes& input = Input(state);
    // Packed once before timing and cut to the length LZ4_compress_default returns.
    std::vector<char> packed(LZ4_compressBound(static_cast<int>(input.size())));
    packed.resize(LZ4_compress_default(reinterpret_cast<const char*>(input.data()), packed.data(),
                                       static_cast<int>(input.size()), static_cast<int>(packed.size())));
    std::vector<char> out(input.size());
    for (auto _ : state) {
        // The safe decoder gets out.size() as capacity, which is exactly the original length.
        benchmark::DoNotOptimize(LZ4_decompress_safe(packed.data(), out.data(), static_cast<int>(packed.size()),
                                                     static_cast<int>(out.size())));
        benchmark::ClobberMemory();
    }
    Finish(state, input, packed.size());
}

void BM_Zlib1Compress(benchmark::State& state) {
    const Bytes& input = Input(state);
    Bytes out(compressBound(input.size()));
    uLongf packed = 0;
    for (auto _ : state) {
        // compress2 reads packed as the buffer's capacity and overwrites it with the packed
        // length, so it is reset before each call.
        packed = out.size();
        compress2(out.data(), &packed, input.data(), input.size(), 1);
        benchmark::DoNotOptimize(packed);
    }
    Finish(state, input, packed);
}

void BM_Zlib1Decompress(benchmark::State& state) {
    const Bytes& input = Input(state);
    Bytes packed(compressBound(input.size()));
    uLongf packedSize = packed.size();
    // Level 1, as in the compression benchmark; packedSize ends as the packed length.
    compress2(packed.data(), &packedSize, input.data(), input.size(), 1);
    Bytes out(input.size());
    for (auto _ : state) {
        // uncompress also treats outSize as in/out, so it is reset to the full capacity each pass.
        uLongf outSize = out.size();
        benchmark::DoNotOptimize(uncompress(out.data(), &outSize, packed.data(), packedSize));
        benchmark::ClobberMemory();
    }
    Finish(state, input, packedSize);
}

// Argument 0: a saved game's body; 1: the help pages; 2: the years' texts.
BENCHMARK(BM_Lzrw1Compress)->DenseRange(0, 2);
// DenseRange(0, 2) runs arguments 0, 1 and 2, the indices Input and kInputNames use.
BENCHMARK(BM_Lzrw1Decompress)->DenseRange(0, 2);
BENCHMARK(BM_LzhufCompress)->DenseRange(0, 2);
BENCHMARK(BM_LzhufDecompress)->DenseRange(0, 2);
BENCHMARK(BM_Lz4Compress)->DenseRange(0, 2);
BENCHMARK(BM_Lz4Decompress)->DenseRange(0, 2);
BENCHMARK(BM_Zlib1Compress)->DenseRange(0, 2);
BENCHMARK(BM_Zlib1Decompress)->DenseRange(0, 2);

}  // namespace
}  // namespace mv
