#include "support/codecs/lzhuf_codec.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/codecs/codec_inputs.h"
#include "support/codecs/lzhuf_adaptive_huffman.h"
#include "support/codecs/lzhuf_position_code.h"

namespace mv {
namespace {

using testing::Bytes;

// Hands out a byte vector in small, uneven pieces, as a real source might.
TLZH::ReadFn ReaderOf(const Bytes& bytes, size_t& at, int* calls = nullptr) {
    return [&bytes, &at, calls](uint8_t* buffer, size_t count) {
        if (calls) ++*calls;
        const size_t n = std::min({count, bytes.size() - at, size_t{1000}});
        std::copy_n(bytes.begin() + at, n, buffer);
        at += n;
        return n;
    };
}

TLZH::WriteFn WriterTo(Bytes& bytes) {
    return [&bytes](const uint8_t* buffer, size_t count) { bytes.insert(bytes.end(), buffer, buffer + count); };
}

Bytes Pack(const Bytes& input) {
    Bytes code;
    size_t at = 0;
    EXPECT_EQ(TLZH{}.LZHPack(WriterTo(code), ReaderOf(input, at)), static_cast<int64_t>(input.size()));
    return code;
}

Bytes Unpack(const Bytes& code, int64_t size) {
    Bytes out;
    size_t at = 0;
    const int64_t produced = TLZH{}.LZHUnpack(size, WriterTo(out), ReaderOf(code, at));
    EXPECT_EQ(produced, static_cast<int64_t>(out.size()));
    return out;
}

TEST(LzhufCodec, FirstSymbolsFollowTheStartingTree) {
    // Every symbol starts at frequency 1 in a tree paired in order: the literal 0
    // (all an empty input codes) is 110001100, 'A' is 111001101; the last byte is
    // padded with zero bits.
    EXPECT_EQ(Pack({}), (Bytes{0xC6, 0x00}));
    EXPECT_EQ(Pack({'A'}), (Bytes{0xE6, 0x80}));
}

TEST(LzhufCodec, EmptyUnpackReadsNothing) {
    Bytes out;
    size_t at = 0;
    int calls = 0;
    const Bytes code = {0xC6, 0x00};
    EXPECT_EQ(TLZH{}.LZHUnpack(0, WriterTo(out), ReaderOf(code, at, &calls)), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(out.empty());
}

TEST(LzhufCodec, RoundTripsEveryKindOfInput) {
    const Bytes inputs[] = {
        {'A'},
        {0, 0, 0, 0},
        testing::TextBytes(100000),
        Bytes(200000, 0),
        testing::RandomBytes(70000, 5),  // literals past the tree's rebuild
        testing::RunBytes(),
        testing::TextBytes(59),
        testing::TextBytes(61),
    };
    for (const Bytes& input : inputs) {
        const Bytes code = Pack(input);
        EXPECT_EQ(Unpack(code, static_cast<int64_t>(input.size())), input) << input.size();
    }
}

TEST(LzhufCodec, ShorterSizeStopsInsideAMatch) {
    const Bytes input(1000, 'z');
    const Bytes code = Pack(input);
    for (int64_t size : {1, 2, 30, 999}) EXPECT_EQ(Unpack(code, size), Bytes(size, 'z'));
}

TEST(LzhufCodec, CutShortCodeStopsInsteadOfInventingBytes) {
    for (const Bytes& input : {testing::TextBytes(5000), Bytes(5000, 0), testing::RandomBytes(300, 6)}) {
        Bytes code = Pack(input);
        code.pop_back();
        const Bytes out = Unpack(code, static_cast<int64_t>(input.size()));
        EXPECT_LT(out.size(), input.size());
        EXPECT_TRUE(std::equal(out.begin(), out.end(), input.begin()));
    }
    // Asking for more than was packed runs past the code too.
    const Bytes code = Pack(testing::TextBytes(2000));
    EXPECT_LT(Unpack(code, 100000).size(), 100000u);
}

TEST(LzhufAdaptiveHuffman, StaysSortedAndConsistentThroughRebuilds) {
    // The coder finds the node to swap with by searching the frequencies, so
    // they must stay sorted; each inner node's frequency is its children's sum.
    lzhuf::AdaptiveHuffman tree;
    tree.StartHuff();
    uint32_t seed = 99;
    for (int n = 0; n < 120000; ++n) {
        seed = seed * 1664525u + 1013904223u;
        // Skewed: a few symbols often, the rest rarely, so nodes keep moving.
        const int symbol =
            (seed >> 28) < 12 ? static_cast<int>(seed >> 8) % 9 + 300 : static_cast<int>((seed >> 8) % 314);
        tree.Update(symbol);
        if (n % 997 != 0) continue;
        for (int i = 0; i < lzhuf::kTreeSize; ++i) {
            ASSERT_LE(tree.freq[i], tree.freq[i + 1]) << "after " << n << " at " << i;
            const int child = tree.son[i];
            if (child >= lzhuf::kTreeSize) {
                ASSERT_EQ(tree.prnt[child], i);
            } else {
                ASSERT_EQ(tree.freq[i], tree.freq[child] + tree.freq[child + 1]);
                ASSERT_EQ(tree.prnt[child], i);
                ASSERT_EQ(tree.prnt[child + 1], i);
            }
        }
    }
}

TEST(LzhufPositionCode, EncodingAndDecodingTablesAreInverse) {
    const auto& t = lzhuf::kPositionCode;
    // Known entries: the nearest prefix has the 3-bit code 000, the farthest 8 bits.
    EXPECT_EQ(t.encodeLength[0], 3);
    EXPECT_EQ(t.encodeCode[1], 0x20);
    EXPECT_EQ(t.encodeCode[12], 0x90);
    EXPECT_EQ(t.encodeCode[24], 0xC0);
    EXPECT_EQ(t.encodeCode[63], 0xFF);
    EXPECT_EQ(t.encodeLength[63], 8);
    int coveredBytes = 0;
    for (int prefix = 0; prefix < 64; ++prefix) {
        const int length = t.encodeLength[prefix];
        for (unsigned low = 0; low < (1u << (8 - length)); ++low) {
            const unsigned byte = t.encodeCode[prefix] | low;
            ASSERT_LT(byte, 256u);
            EXPECT_EQ(t.decodePrefix[byte], prefix) << byte;
            EXPECT_EQ(t.decodeLength[byte], length) << byte;
            ++coveredBytes;
        }
    }
    EXPECT_EQ(coveredBytes, 256);
}

}  // namespace
}  // namespace mv
