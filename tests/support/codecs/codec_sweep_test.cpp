// The coders are tuned for speed, and stored files and peers rely on their exact
// bytes: seeded inputs of every shape must keep coding to the bytes they always
// gave, and damaged code must keep decoding to the same garbage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "support/codecs/codec_inputs.h"
#include "support/codecs/lzhuf_codec.h"
#include "support/codecs/lzrw1_codec.h"

namespace mv {
namespace {

using testing::Bytes;

struct Fnv {
    uint64_t hash = 14695981039346656037ull;
    void Add(const uint8_t* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    }
    void Add(const Bytes& bytes) { Add(bytes.data(), bytes.size()); }
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) Add(reinterpret_cast<const uint8_t*>(&value) + i, 1);
    }
};

struct Lcg {
    uint32_t seed;
    uint32_t Next(uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint32_t>((uint64_t{seed} * range) >> 32);
    }
};

// Pieces of noise, byte runs, and copies of earlier bytes at every distance,
// near ones overlapping what they repeat, so every path of both coders is taken.
Bytes SeededInput(uint32_t seed) {
    Lcg lcg{seed};
    const size_t size = lcg.Next(4) == 0 ? lcg.Next(200) : lcg.Next(70000);
    const uint32_t alphabet = 1 + lcg.Next(256);
    Bytes bytes;
    while (bytes.size() < size) {
        const uint32_t kind = lcg.Next(4);
        if (kind == 0 || bytes.empty()) {
            for (uint32_t n = 1 + lcg.Next(40); n > 0; --n) bytes.push_back(static_cast<uint8_t>(lcg.Next(alphabet)));
        } else if (kind == 1) {
            bytes.insert(bytes.end(), 1 + lcg.Next(lcg.Next(2) ? 20 : 5000), static_cast<uint8_t>(lcg.Next(alphabet)));
        } else {
            const size_t distance =
                1 + lcg.Next(static_cast<uint32_t>(std::min<size_t>(bytes.size(), kind == 2 ? 24 : 5000)));
            const size_t from = bytes.size() - distance;
            for (uint32_t n = 0, length = 2 + lcg.Next(80); n < length; ++n) bytes.push_back(bytes[from + n]);
        }
    }
    bytes.resize(size);
    return bytes;
}

TLZH::ReadFn ReaderOf(const Bytes& bytes, size_t& at) {
    return [&bytes, &at](uint8_t* buffer, size_t count) {
        const size_t n = std::min(count, bytes.size() - at);
        std::copy_n(bytes.begin() + at, n, buffer);
        at += n;
        return n;
    };
}

TLZH::WriteFn WriterTo(Bytes& bytes) {
    return [&bytes](const uint8_t* buffer, size_t count) { bytes.insert(bytes.end(), buffer, buffer + count); };
}

// Hashes what both coders make of the seeded inputs and what their decoders
// make of the codes (restored exactly) and of noise (whatever it decodes to).
uint64_t SweepHash(uint32_t firstSeed, uint32_t count) {
    Fnv fnv;
    TLZR lzr;
    for (uint32_t seed = firstSeed; seed < firstSeed + count; ++seed) {
        const Bytes input = SeededInput(seed);
        for (size_t at = 0; at == 0 || at < input.size(); at += kLzrBlockSize) {
            const Bytes piece(input.begin() + at, input.begin() + std::min(input.size(), at + kLzrBlockSize));
            Bytes block(piece.size() + kLzrOutputSlack);
            block.resize(lzr.Compression(piece.data(), piece.size(), block.data()));
            fnv.Add(block);
            Bytes out(kLzrBlockSize);
            const std::optional<size_t> restored = lzr.Decompression(block.data(), block.size(), out.data());
            EXPECT_TRUE(restored && std::equal(piece.begin(), piece.end(), out.begin()) && *restored == piece.size())
                << "seed " << seed;
            // The same block cut short or with a byte changed: refused, or restored to the same
            // bytes as ever.
            block.resize(block.size() - block.size() / 3);
            if (block.size() > 1) block[block.size() / 2] ^= static_cast<uint8_t>(seed | 1);
            const std::optional<size_t> damaged = lzr.Decompression(block.data(), block.size(), out.data());
            fnv.Add(damaged ? *damaged : ~uint64_t{0});
            if (damaged) fnv.Add(out.data(), *damaged);
        }

        Bytes code;
        size_t at = 0;
        EXPECT_EQ(TLZH{}.LZHPack(WriterTo(code), ReaderOf(input, at)), static_cast<int64_t>(input.size()));
        fnv.Add(code);
        Bytes out;
        at = 0;
        TLZH{}.LZHUnpack(static_cast<int64_t>(input.size()), WriterTo(out), ReaderOf(code, at));
        EXPECT_EQ(out, input) << "seed " << seed;
        const Bytes noise = testing::RandomBytes(code.size() / 4, seed);
        out.clear();
        at = 0;
        fnv.Add(static_cast<uint64_t>(
            TLZH{}.LZHUnpack(static_cast<int64_t>(input.size()), WriterTo(out), ReaderOf(noise, at))));
        fnv.Add(out);
    }
    return fnv.hash;
}

TEST(CodecSweep, SeededInputsKeepTheirBytes) { EXPECT_EQ(SweepHash(1, 60), 3386613542571607812ull); }

}  // namespace
}  // namespace mv
