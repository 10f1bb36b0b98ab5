// Speed of the two codecs against liblz4 and zlib level 1 on the same inputs:
// a saved-game-like body (records and a map grid) and prose.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/game_data.h"
#include "support/codecs/lzhuf_codec.h"
#include "support/codecs/lzrw1_codec.h"

namespace mv {
namespace {

using Bytes = std::vector<uint8_t>;

struct Lcg {
    uint32_t seed;
    uint32_t Next(uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint32_t>((uint64_t{seed} * range) >> 32);
    }
};

template <typename T>
void Append(Bytes& bytes, const T& value) {
    const size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Eight states forty years into a game: filled records and history, empty slots
// after them, and a 102 x 102 grid of owners in blobs.
Bytes SavedGameLikeBody() {
    constexpr int kStates = 8;
    constexpr int kYears = 40;
    Lcg lcg{2024};
    Bytes body;
    THistory history{};
    for (int s = 1; s <= kStates; ++s) {
        for (int y = 1; y <= kYears; ++y) {
            auto& h = history[s][y];
            for (auto& level : h.ScienceLevels) level = static_cast<uint8_t>(1 + y / 8 + lcg.Next(2));
            h.GrainHarvested = 20000 + 500 * y + lcg.Next(3000);
            h.Peasants = 9000 + 120 * y + lcg.Next(400);
            h.Territory = static_cast<uint16_t>(1100 + lcg.Next(300));
            h.Scientists = static_cast<uint16_t>(50 + y + lcg.Next(20));
            h.Soldiers = static_cast<uint16_t>(300 + 5 * y + lcg.Next(80));
        }
    }
    Append(body, history);
    TMarvoltArray marvolts{};
    const char* const names[] = {"Ratibor", "Svyatoslav", "Dobrynya", "Vseslav", "Yaropolk", "Mstislav"};
    for (int i = 1; i <= kMarvoltSlots; ++i) {
        if ((i - 1) % 20 >= kStates || i > 120) continue;
        auto& m = marvolts[i];
        m.Index = static_cast<uint8_t>(i);
        m.Name.assign(names[lcg.Next(std::size(names))]);
        m.Owner = static_cast<uint8_t>((i - 1) % 20 + 1);
        m.Age = static_cast<uint8_t>(20 + lcg.Next(40));
        m.Lifespan = static_cast<uint8_t>(60 + lcg.Next(20));
        m.Speed = static_cast<uint8_t>(1 + lcg.Next(100));
        m.Skill = static_cast<uint8_t>(lcg.Next(100));
        m.Morale = static_cast<uint8_t>(50 + lcg.Next(50));
        m.Mark = static_cast<uint8_t>(2 + lcg.Next(4));
        m.Mode = static_cast<uint8_t>(lcg.Next(4));
    }
    Append(body, marvolts);
    TStateArray states{};
    for (int s = 1; s <= kStates; ++s) {
        auto& g = states[s];
        char name[] = "State A";
        name[6] = static_cast<char>('A' + s);
        g.Name.assign(name);
        g.Alive = 1;
        g.Money = static_cast<int32_t>(100000 + lcg.Next(50000));
        g.Grain = static_cast<int32_t>(50000 + lcg.Next(50000));
        g.Peasants = static_cast<int32_t>(10000 + lcg.Next(5000));
        for (auto& science : g.Science) {
            science.Level = static_cast<int32_t>(5 + lcg.Next(3));
            science.Value = 0.25f * static_cast<float>(lcg.Next(40));
            science.Cost = 1000;
        }
        for (int k = 1; k <= kStates; ++k) {
            g.Front[k].Border = static_cast<uint8_t>(lcg.Next(2));
            for (int kind = 1; kind <= kMaxKinds; ++kind) g.Front[k].Soldiers[kind] = static_cast<int32_t>(lcg.Next(200));
        }
    }
    Append(body, states);
    // Owners by the nearest of eight seeds, so the grid is long runs along each row.
    const int seedX[kStates] = {10, 80, 45, 20, 90, 60, 30, 75};
    const int seedY[kStates] = {15, 20, 50, 85, 70, 90, 45, 55};
    for (int x = 0; x < 102; ++x) {
        for (int y = 0; y < 102; ++y) {
            int best = 0;
            for (int s = 1; s < kStates; ++s) {
                const auto d = [&](int k) { return (x - seedX[k]) * (x - seedX[k]) + (y - seedY[k]) * (y - seedY[k]); };
                if (d(s) < d(best)) best = s;
            }
            body.push_back(x == 0 || y == 0 || x > 100 || y > 100 ? 0 : static_cast<uint8_t>(best + 1));
        }
    }
    return body;
}

Bytes Prose() {
    const char* const words[] = {"the", "state", "of", "grain", "harvest", "was", "poor", "this", "year", "and",
                                 "marvolt", "led", "an", "army", "across", "front", "to", "defend", "its", "land",
                                 "scientists", "raised", "level", "agrarian", "science", "while", "soldiers", "rested",
                                 "in", "reserve", "money", "paid", "salaries", "battle", "won", "lost", "peasants"};
    Lcg lcg{7};
    std::string text;
    while (text.size() < 100000) {
        text += words[lcg.Next(std::size(words))];
        text += lcg.Next(12) == 0 ? ".\r\n" : " ";
    }
    return Bytes(text.begin(), text.end());
}

const Bytes& Input(const benchmark::State& state) {
    static const Bytes inputs[] = {SavedGameLikeBody(), Prose()};
    return inputs[state.range(0)];
}

void Finish(benchmark::State& state, const Bytes& input, size_t packedSize) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    state.SetLabel(std::string(state.range(0) == 0 ? "saved game" : "text") + ", packed to " +
                   std::to_string(100 * packedSize / input.size()) + "%");
}

// The container's way: consecutive 32768-byte blocks.
std::vector<Bytes> Lzrw1Blocks(TLZR& coder, const Bytes& input) {
    std::vector<Bytes> blocks;
    for (size_t at = 0; at <= input.size(); at += kLzrBlockSize) {
        const size_t n = std::min(kLzrBlockSize, input.size() - at);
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
    Bytes out(kLzrBlockSize + kLzrOutputSlack);
    for (auto _ : state) {
        for (size_t at = 0; at <= input.size(); at += kLzrBlockSize)
            benchmark::DoNotOptimize(
                coder.Compression(input.data() + at, std::min(kLzrBlockSize, input.size() - at), out.data()));
    }
    Finish(state, input, TotalSize(Lzrw1Blocks(coder, input)));
}

void BM_Lzrw1Decompress(benchmark::State& state) {
    const Bytes& input = Input(state);
    TLZR coder;
    const auto blocks = Lzrw1Blocks(coder, input);
    Bytes out(kLzrBlockSize);
    for (auto _ : state) {
        for (const Bytes& block : blocks) benchmark::DoNotOptimize(coder.Decompression(block.data(), block.size(), out.data()));
        benchmark::ClobberMemory();
    }
    Finish(state, input, TotalSize(blocks));
}

Bytes LzhufPack(const Bytes& input) {
    Bytes code;
    size_t at = 0;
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
    for (auto _ : state) packed = LzhufPack(input).size();
    Finish(state, input, packed);
}

void BM_LzhufDecompress(benchmark::State& state) {
    const Bytes& input = Input(state);
    const Bytes code = LzhufPack(input);
    Bytes out(input.size());
    for (auto _ : state) {
        size_t at = 0;
        size_t written = 0;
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
    std::vector<char> packed(LZ4_compressBound(static_cast<int>(input.size())));
    packed.resize(LZ4_compress_default(reinterpret_cast<const char*>(input.data()), packed.data(),
                                       static_cast<int>(input.size()), static_cast<int>(packed.size())));
    std::vector<char> out(input.size());
    for (auto _ : state) {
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
    compress2(packed.data(), &packedSize, input.data(), input.size(), 1);
    Bytes out(input.size());
    for (auto _ : state) {
        uLongf outSize = out.size();
        benchmark::DoNotOptimize(uncompress(out.data(), &outSize, packed.data(), packedSize));
        benchmark::ClobberMemory();
    }
    Finish(state, input, packedSize);
}

// Argument 0: the saved-game-like body; 1: prose.
BENCHMARK(BM_Lzrw1Compress)->Arg(0)->Arg(1);
BENCHMARK(BM_Lzrw1Decompress)->Arg(0)->Arg(1);
BENCHMARK(BM_LzhufCompress)->Arg(0)->Arg(1);
BENCHMARK(BM_LzhufDecompress)->Arg(0)->Arg(1);
BENCHMARK(BM_Lz4Compress)->Arg(0)->Arg(1);
BENCHMARK(BM_Lz4Decompress)->Arg(0)->Arg(1);
BENCHMARK(BM_Zlib1Compress)->Arg(0)->Arg(1);
BENCHMARK(BM_Zlib1Decompress)->Arg(0)->Arg(1);

}  // namespace
}  // namespace mv
