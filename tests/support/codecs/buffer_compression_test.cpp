/*
 * Tests the one-call buffer packer. CompressBuffer wraps the data in a header of four
 * little-endian 32-bit words: a mark, the total packed size, the "!HZL" tag and the original size.
 * DecompressBuffer restores the data, and on damage it returns an empty vector and passes exactly
 * one message text to its callback. Word and SetWord read and patch header words, so each damage
 * case can alter one field at a time.
 */
#include "support/codecs/buffer_compression.h"

#include <gtest/gtest.h>

#include "support/codecs/codec_inputs.h"
#include "support/codecs/compressed_container.h"

namespace mv {
namespace {

using testing::Bytes;

// Reads a little-endian 32-bit word at at. The top byte is cast before shifting because a uint8_t
// is promoted to int, and shifting 255 left by 24 would overflow a signed int.
uint32_t Word(const Bytes& block, size_t at) {
    return block[at] | block[at + 1] << 8 | block[at + 2] << 16 | static_cast<uint32_t>(block[at + 3]) << 24;
}

// Writes value low byte first at at, so 0x01020304 becomes 04 03 02 01. The block must already
// hold at + 4 bytes.
void SetWord(Bytes& block, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(BufferCompression, RoundTripWithPrefixAndStrongMethod) {
    Bytes gameState = testing::TextBytes(20000);
    gameState.resize(91448, 0);
    // An 8-byte block, 91448 bytes of text followed by zeros, and 5000 random bytes that cannot
    // shrink must all round trip with no message.
    for (const Bytes& block : {Bytes{10, 0, 0, 0, 1, 0, 0, 0}, gameState, testing::RandomBytes(5000, 12)}) {
        Bytes packed = CompressBuffer(block.data(), block.size());
        // Sixteen bytes is the header alone: four words.
        ASSERT_GE(packed.size(), 16u);
        EXPECT_EQ(Word(packed, 0), kPackedBlockMark);
        // The second word counts the whole packed buffer, header included.
        EXPECT_EQ(Word(packed, 4), packed.size());
        EXPECT_EQ(std::string(packed.begin() + 8, packed.begin() + 12), "!HZL");
        EXPECT_EQ(Word(packed, 12), block.size());
        int messages = 0;
        Bytes unpacked = DecompressBuffer(packed.data(), packed.size(), [&](const std::string&) { ++messages; });
        EXPECT_EQ(unpacked, block);
        EXPECT_EQ(messages, 0);
        // FreeBuffer must release the storage, not just empty the vector, so capacity drops to
        // zero.
        FreeBuffer(unpacked);
        EXPECT_EQ(unpacked.capacity(), 0u);
    }
}

TEST(BufferCompression, DamagedBlocksShowOneMessageAndGiveNothing) {
    const Bytes good = CompressBuffer(testing::TextBytes(3000).data(), 3000);
    auto changed = [&good](size_t at, uint32_t value) {
        Bytes block = good;
        SetWord(block, at, value);
        return block;
    };
    // A block cut short must keep its total size right to reach the code.
    Bytes cut(good.begin(), good.end() - 4);
    // The size word is rewritten to the shortened length, so the total-size check passes and the
    // decoder meets the cut code itself. That is why this case expects the LZH size message rather
    // than noHeader.
    SetWord(cut, 4, static_cast<uint32_t>(cut.size()));
    // Eight bytes hold only the mark and the total size, so the tag and the original size cannot
    // be read.
    Bytes prefixOnly(8);
    SetWord(prefixOnly, 0, kPackedBlockMark);
    SetWord(prefixOnly, 4, 8);
    // Every message text starts with this prefix, which is the name of the exception type the
    // container code throws.
    const std::string prefix = "ELzrw1Exception: ";
    const std::string readError = prefix + "Lzrw1 : Error reading from input stream !";
    const std::string lzhSize = prefix + "Lzrw1 (LZH decompression) : Original and compressed sizes do not match !";
    const std::string noHeader = prefix + "Lzrw1 decompression : input stream contains no valid header !";
    const struct {
        const char* what;
        Bytes block;
        std::string message;
    } cases[] = {
        {"empty", {}, readError},
        {"shorter than the prefix", Bytes(good.begin(), good.begin() + 7), readError},
        {"prefix only", prefixOnly, readError},
        {"no 1000", changed(0, 999), noHeader},
        {"total size differs", changed(4, static_cast<uint32_t>(good.size() + 1)), noHeader},
        {"wrong tag", changed(8, 0x585A4821), noHeader},  // "!HZX"
        {"code cut short", cut, lzhSize},
        {"size over the largest network block", changed(12, static_cast<uint32_t>(kLargestNetworkBlock + 1)), lzhSize},
        {"negative size", changed(12, 0xFFFFFFF0u), lzhSize},
    };
    // Each case must give an empty result and exactly one message. The ASSERT stops the case
    // before shown[0] is read if no message came.
    for (const auto& c : cases) {
        std::vector<std::string> shown;
        const Bytes result =
            DecompressBuffer(c.block.data(), c.block.size(), [&](const std::string& text) { shown.push_back(text); });
        EXPECT_TRUE(result.empty()) << c.what;
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0], c.message) << c.what;
    }
}

}  // namespace
}  // namespace mv
