/*
 * Tests TLZR, the block coder behind Fast containers. Compression packs a source into a buffer
 * kLzrOutputSlack bytes larger than it and returns the length written. Decompression restores into
 * a buffer of kLzrBlockSize bytes and returns the length, or nothing when it refuses the block. A
 * source that does not shrink is stored as kLzrFlagStored followed by its bytes. The tests pin the
 * exact bytes of a zero block, check round trips over many sizes and contents, and feed damaged
 * blocks that must be refused.
 */
#include "support/codecs/lzrw1_codec.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/codecs/codec_inputs.h"

namespace mv {
namespace {

using testing::Bytes;

// Each call works on a source of exactly its size on the heap, so the sanitizer
// catches any read past its end.
Bytes CompressBlock(TLZR& coder, const Bytes& source) {
    // A stored block is one flag byte longer than its source, so the output buffer needs this
    // slack beyond the source size.
    Bytes block(source.size() + kLzrOutputSlack);
    block.resize(coder.Compression(source.data(), source.size(), block.data()));
    return block;
}

// A refused block becomes nullopt, so tests compare it with std::nullopt directly.
std::optional<Bytes> DecompressBlock(const TLZR& coder, const Bytes& block) {
    Bytes out(kLzrBlockSize);
    const auto restored = coder.Decompression(block.data(), block.size(), out.data());
    if (!restored) return std::nullopt;
    out.resize(*restored);
    return out;
}

TEST(Lzrw1Codec, ZeroBlockCodesAsRunsThenLiteralAndNearCopy) {
    TLZR coder;
    const Bytes block = CompressBlock(coder, Bytes(kLzrBlockSize, 0));
    // Eight runs of 4095 (count - 16 = 0x0FEF), a literal, a copy of 7 at distance 1.
    Bytes expected = {0x40, 0xFF, 0x40};
    for (int i = 0; i < 8; ++i) expected.insert(expected.end(), {0x00, 0x0F, 0xEF, 0x00});
    expected.insert(expected.end(), {0x00, 0x00, 0x14});
    EXPECT_EQ(block, expected);
    EXPECT_EQ(DecompressBlock(coder, block), Bytes(kLzrBlockSize, 0));
}

// An empty source, one- and two-byte sources, and noise are all stored: the flag, then the source
// unchanged.
TEST(Lzrw1Codec, SourcesThatDoNotShrinkAreStored) {
    TLZR coder;
    for (const Bytes& source :
         {Bytes{}, Bytes{7}, Bytes{7, 7}, testing::RandomBytes(kLzrBlockSize, 1), testing::RandomBytes(100, 2)}) {
        Bytes expected = {kLzrFlagStored};
        expected.insert(expected.end(), source.begin(), source.end());
        EXPECT_EQ(CompressBlock(coder, source), expected) << source.size();
    }
}

TEST(Lzrw1Codec, RoundTripsEveryKindOfSource) {
    Bytes mixed = testing::TextBytes(20000);
    const Bytes noise = testing::RandomBytes(5000, 3);
    mixed.insert(mixed.begin() + 7000, noise.begin(), noise.end());
    mixed.insert(mixed.begin() + 100, 5000, 0xAA);
    const Bytes inputs[] = {{42},
                            {1, 2, 3},
                            testing::TextBytes(kLzrBlockSize),
                            testing::TextBytes(50),
                            Bytes(17, 9),
                            Bytes(kLzrBlockSize - 1, 0),
                            testing::RunBytes(),
                            mixed,
                            testing::RandomBytes(3000, 4)};
    TLZR coder;
    for (const Bytes& input : inputs) {
        // Inputs longer than a block are split into pieces of kLzrBlockSize. Each packed piece may
        // be at most one byte longer than the piece itself, which is the stored case.
        for (size_t at = 0; at < input.size(); at += kLzrBlockSize) {
            const Bytes piece(input.begin() + at, input.begin() + std::min(input.size(), at + kLzrBlockSize));
            const Bytes block = CompressBlock(coder, piece);
            EXPECT_LE(block.size(), piece.size() + 1);
            EXPECT_EQ(DecompressBlock(coder, block), piece) << input.size() << " at " << at;
        }
    }
}

TEST(Lzrw1Codec, OverlappingCopyRepeatsTheLastByte) {
    // A literal, then a copy of 18 at distance 1.
    EXPECT_EQ(DecompressBlock(TLZR{}, {0x40, 0x40, 0x00, 'x', 0x00, 0x1F}), Bytes(19, 'x'));
}

TEST(Lzrw1Codec, DamagedBlocksAreRefused) {
    Bytes overlong = {0x40, 0xFF, 0x80};  // nine runs of 4095: more than a block holds
    for (int i = 0; i < 9; ++i) overlong.insert(overlong.end(), {0x00, 0x0F, 0xEF, 0x00});
    // Sixteen literals follow the first control word, and then only one byte remains where the
    // next control word should start.
    Bytes lostControlWord = {0x40, 0x00, 0x00};
    lostControlWord.insert(lostControlWord.end(), 16, 'a');
    lostControlWord.push_back('b');
    // The stored bytes after the flag exceed kLzrLargestBlock by one.
    Bytes storedTooLong(kLzrLargestBlock + 1, 0);
    storedTooLong[0] = kLzrFlagStored;
    const struct {
        const char* what;
        Bytes block;
    } cases[] = {
        // clang-format off
        {"unknown flag", {0x41, 0x00, 0x00, 'a'}},
        {"first control word cut", {0x40, 0x00}},
        {"next control word cut", lostControlWord},
        {"copy cut", {0x40, 0x40, 0x00, 'a', 0x00}},
        {"run cut", {0x40, 0x80, 0x00, 0x00, 0x01, 0x00}},
        {"item after the last control word missing", {0x40, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x80, 0x00}},
        {"copy before the start", {0x40, 0x40, 0x00, 'a', 0x00, 0x20}},
        {"copy from nothing", {0x40, 0x80, 0x00, 0x00, 0x10}},
        {"too much output", overlong},
        {"stored block too long", storedTooLong},
        // clang-format on
    };
    // A refused block must give nullopt, never partial output.
    for (const auto& c : cases) EXPECT_EQ(DecompressBlock(TLZR{}, c.block), std::nullopt) << c.what;
}

// An empty block and a lone stored flag both restore to zero bytes rather than being refused.
TEST(Lzrw1Codec, TinyBlocksRestoreNothing) {
    EXPECT_EQ(DecompressBlock(TLZR{}, {}), Bytes{});
    EXPECT_EQ(DecompressBlock(TLZR{}, {kLzrFlagStored}), Bytes{});
}

}  // namespace
}  // namespace mv
