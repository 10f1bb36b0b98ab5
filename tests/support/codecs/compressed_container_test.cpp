/*
 * Tests Tlzrw1, which frames a whole stream or file. The frame is an eight-byte header, a
 * four-character tag ("WRZL" for Fast mode's LZRW1 blocks, "!HZL" for Good mode's LZHUF code)
 * followed by the original size as a little-endian 32-bit word, and then the code. Each test sets
 * UseStream, the streams or file names, the mode and any limits before calling Compress,
 * Decompress or Advise. These return byte counts or the advised mode, and throw ELzrw1Exception
 * with a fixed text on failure. TgMemoryStream carries bytes in and out through Attach and Detach,
 * while StubbornStream makes seeks fail, sources run short and outputs fill up.
 */
#include "support/codecs/compressed_container.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/codecs/codec_inputs.h"
#include "support/codecs/memory_stream.h"
#include "support/temp_folder.h"

namespace mv {
namespace {

using testing::Bytes;

// Builds the eight-byte header: the four tag characters, then size low byte first.
Bytes Header(const char* id, uint32_t size) {
    Bytes bytes(id, id + 4);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(size >> (8 * i)));
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Compress returns the bytes it wrote, which must equal the whole container, header included.
Bytes CompressStream(const Bytes& input, TCompressMode mode) {
    TgMemoryStream in;
    in.Attach(input);
    TgMemoryStream out;
    Tlzrw1 packer;
    packer.UseStream = true;
    packer.CompressMode = mode;
    packer.InputStream = &in;
    packer.OutputStream = &out;
    const int64_t written = packer.Compress();
    Bytes container = out.Detach();
    EXPECT_EQ(written, static_cast<int64_t>(container.size()));
    return container;
}

// No mode is set here: the tag in the header alone selects the decoder, as the round trips of both
// modes show. Decompress returns the restored byte count, which must match what reached the
// output.
Bytes DecompressStream(const Bytes& container) {
    TgMemoryStream in;
    in.Attach(container);
    TgMemoryStream out;
    Tlzrw1 unpacker;
    unpacker.UseStream = true;
    unpacker.InputStream = &in;
    unpacker.OutputStream = &out;
    const int64_t written = unpacker.Decompress();
    Bytes data = out.Detach();
    EXPECT_EQ(written, static_cast<int64_t>(data.size()));
    return data;
}

std::string ToString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The zero block of 32768 bytes, as the block codec writes it.
Bytes ZeroBlock() {
    // The block is 3 + 8 × 4 + 3 = 38 bytes, and the two bytes placed before it, 38 and 0, match
    // that length.
    Bytes block = {0x40, 0xFF, 0x40};
    for (int i = 0; i < 8; ++i) block.insert(block.end(), {0x00, 0x0F, 0xEF, 0x00});
    block.insert(block.end(), {0x00, 0x00, 0x14});
    return Concat({{38, 0}, block});
}

// Every Fast container ends with emptyPiece whatever the input length, and each 32768 zero bytes
// adds one ZeroBlock. Good mode on empty input writes the same two bytes the LZHUF coder gives for
// empty input.
TEST(CompressedContainer, BytesOfEmptyAndZeroInputs) {
    const Bytes emptyPiece = {0x01, 0x00, 0x80};
    EXPECT_EQ(CompressStream({}, TCompressMode::Fast), Concat({Header("WRZL", 0), emptyPiece}));
    EXPECT_EQ(CompressStream({}, TCompressMode::Good), Concat({Header("!HZL", 0), {0xC6, 0x00}}));
    EXPECT_EQ(CompressStream(Bytes(32768, 0), TCompressMode::Fast),
              Concat({Header("WRZL", 32768), ZeroBlock(), emptyPiece}));
    EXPECT_EQ(CompressStream(Bytes(65536, 0), TCompressMode::Fast),
              Concat({Header("WRZL", 65536), ZeroBlock(), ZeroBlock(), emptyPiece}));
    // For Good mode only the header is pinned; the body is checked by restoring it.
    const Bytes good = CompressStream(Bytes(65536, 0), TCompressMode::Good);
    EXPECT_EQ(Bytes(good.begin(), good.begin() + 8), Header("!HZL", 65536));
    EXPECT_EQ(DecompressStream(good), Bytes(65536, 0));
}

TEST(CompressedContainer, RoundTripsInBothModes) {
    // The last input is 73000 bytes of noise, zeros and text, so its blocks cross between kinds of
    // content.
    const Bytes inputs[] = {{},
                            {1},
                            Bytes(32768, 7),
                            testing::TextBytes(100000),
                            testing::RandomBytes(70000, 8),
                            Concat({testing::RandomBytes(40000, 9), Bytes(30000, 0), testing::TextBytes(3000)})};
    for (const Bytes& input : inputs) {
        for (TCompressMode mode : {TCompressMode::Fast, TCompressMode::Good}) {
            EXPECT_EQ(DecompressStream(CompressStream(input, mode)), input)
                << input.size() << " mode " << static_cast<int>(mode);
        }
    }
}

// Compress packs from the input's current position, not from the start. After a seek to 1200, only
// the last 3800 bytes come back.
TEST(CompressedContainer, PacksFromTheCurrentPositionToTheEnd) {
    const Bytes input = testing::TextBytes(5000);
    for (TCompressMode mode : {TCompressMode::Fast, TCompressMode::Good}) {
        TgMemoryStream in;
        in.Attach(input);
        in.Seek(1200, SeekOrigin::Begin);
        TgMemoryStream out;
        Tlzrw1 packer;
        packer.UseStream = true;
        packer.CompressMode = mode;
        packer.InputStream = &in;
        packer.OutputStream = &out;
        packer.Compress();
        EXPECT_EQ(DecompressStream(out.Detach()), Bytes(input.begin() + 1200, input.end()));
    }
}

// The cases pin the rule. Good is advised when the two packed samples are at least Threshold
// percent of their size, and Fast when they are smaller. For zeros the samples pack to 76 bytes:
// under 40 % gives Fast, while at threshold 0 the answer is Good. Random samples are stored
// slightly above 100 %, so they get Good at 40 and Fast at 101. Inputs shorter than 98304 bytes
// are not sampled and get Good.
TEST(CompressedContainer, AdviseWeighsTwoSamplesAgainstTheThreshold) {
    const struct {
        Bytes input;
        int threshold;
        TCompressMode advice;
    } cases[] = {
        {Bytes(98303, 0), 40, TCompressMode::Good},                   // too short to sample
        {Bytes(98304, 0), 40, TCompressMode::Fast},                   // samples pack to 2 x 38 bytes
        {Bytes(98304, 0), 0, TCompressMode::Good},                    // 76 bytes are at least 0 %
        {testing::RandomBytes(200000, 10), 40, TCompressMode::Good},  // samples stored
        {testing::RandomBytes(200000, 10), 101, TCompressMode::Fast},
    };
    for (const auto& c : cases) {
        // Seven bytes before the data: the samples are taken from the position on.
        TgMemoryStream in;
        in.Attach(Concat({Bytes(7, 0xEE), c.input}));
        in.Seek(7, SeekOrigin::Begin);
        Tlzrw1 advisor;
        advisor.UseStream = true;
        advisor.CompressMode = TCompressMode::Auto;
        advisor.Threshold = c.threshold;
        advisor.InputStream = &in;
        EXPECT_EQ(advisor.Advise(), c.advice) << c.input.size() << " at " << c.threshold;
        // Advise must seek back to where it started, so that a later Compress packs from the same
        // place.
        EXPECT_EQ(in.Position(), 7);
    }
}

// Auto mode writes the tag of the advised coder: zeros get Fast's tag and noise gets Good's.
TEST(CompressedContainer, AutoModeFollowsTheAdvice) {
    EXPECT_EQ(ToString(CompressStream(Bytes(100000, 0), TCompressMode::Auto)).substr(0, 4), "WRZL");
    EXPECT_EQ(ToString(CompressStream(testing::RandomBytes(100000, 11), TCompressMode::Auto)).substr(0, 4), "!HZL");
}

// Without UseStream the packer opens InputFile and OutputFile by name. OnProgress receives running
// input and output counts, which never fall and which end at the input length and at the returned
// packed size.
TEST(CompressedContainer, FileModeRoundTripAndReportsProgress) {
    testing::TempFolder folder;
    const Bytes input = testing::TextBytes(80000);
    const std::string source = folder.Write("game.bin", ToString(input));
    Tlzrw1 packer;
    packer.InputFile = source;
    packer.OutputFile = folder.File("game.lzw");
    packer.CompressMode = TCompressMode::Fast;
    int64_t lastIn = 0;
    int64_t lastOut = 0;
    packer.OnProgress = [&](int64_t in, int64_t out) {
        EXPECT_GE(in, lastIn);
        EXPECT_GE(out, lastOut);
        lastIn = in;
        lastOut = out;
    };
    const int64_t packed = packer.Compress();
    EXPECT_EQ(lastIn, 80000);
    EXPECT_EQ(lastOut, packed);
    EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(packer.OutputFile)), packed);

    Tlzrw1 unpacker;
    unpacker.InputFile = packer.OutputFile;
    unpacker.OutputFile = folder.File("game.out");
    EXPECT_EQ(unpacker.Decompress(), 80000);
    EXPECT_EQ(folder.Read("game.out"), ToString(input));
}

// Each damaged container must throw its exact text and leave no output file behind.
TEST(CompressedContainer, DamagedContainersAreRefusedAndLeaveNoOutput) {
    const Bytes fast = CompressStream(testing::TextBytes(40000), TCompressMode::Fast);
    const Bytes good = CompressStream(testing::TextBytes(40000), TCompressMode::Good);
    const std::string lzrwSize = "Lzrw1 (decompression LZRW1-RL) : Original and compressed sizes do not match !";
    const std::string lzhSize = "Lzrw1 (LZH decompression) : Original and compressed sizes do not match !";
    auto withSize = [](Bytes container, uint32_t size) {
        for (int i = 0; i < 4; ++i) container[4 + i] = static_cast<uint8_t>(size >> (8 * i));
        return container;
    };
    auto cut = [](const Bytes& container, size_t size) { return Bytes(container.begin(), container.begin() + size); };
    Bytes oversized = Concat({Header("WRZL", 40000), {0x02, 0x80}, Bytes(32770, 0x80)});
    // This wraps the four-byte block that the block tests refuse for its unknown flag, after a
    // two-byte length of 4.
    Bytes badBlock = Concat({Header("WRZL", 3), {0x04, 0x00, 0x41, 0x00, 0x00, 'a'}});
    const struct {
        const char* what;
        Bytes container;
        std::string message;  // "@" stands for the input file's name
    } cases[] = {
        // clang-format off
        {"header cut", cut(fast, 6), "Lzrw1 : Error reading from input file : @"},
        {"wrong tag", Concat({ToBytes("WRZX"), Bytes(fast.begin() + 4, fast.end())}), "@ : Lzrw1 decompression : this file has no valid header !"},
        {"last block cut", cut(fast, fast.size() - 10), lzrwSize},
        {"LZHUF code cut", cut(good, good.size() - 3), lzhSize},
        {"block length over the largest block", oversized, lzrwSize},
        {"damaged block", badBlock, lzrwSize},
        {"size one too small", withSize(fast, 39999), lzrwSize},
        {"size one too large", withSize(fast, 40001), lzrwSize},
        {"LZHUF size too large", withSize(good, 40001), lzhSize},
        {"negative size", withSize(good, 0x80000000u), lzhSize},
        {"size above the cap", withSize(fast, 64 * 1024 * 1024 + 1), lzrwSize},
        // clang-format on
    };
    testing::TempFolder folder;
    for (const auto& c : cases) {
        Tlzrw1 unpacker;
        unpacker.InputFile = folder.Write("damaged.lzw", ToString(c.container));
        unpacker.OutputFile = folder.File("damaged.out");
        std::string message = c.message;
        // File-mode messages name the input file, so '@' is replaced with the actual path before
        // comparing.
        if (const auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, unpacker.InputFile);
        try {
            unpacker.Decompress();
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const ELzrw1Exception& error) {
            EXPECT_EQ(error.what(), message) << c.what;
        }
        // Being refused must leave no file, whether the output was never created or was removed.
        EXPECT_FALSE(std::filesystem::exists(unpacker.OutputFile)) << c.what;
    }
}

// A size past the cap, or a block restoring more than the size has left, is
// refused before that much is unpacked: nothing reaches the output.
TEST(CompressedContainer, SizesAreRefusedBeforeUnpacking) {
    const Bytes fast = CompressStream(testing::TextBytes(40000), TCompressMode::Fast);
    Bytes shortSize = fast;
    shortSize[4] = 100;  // the size becomes 100: the first block alone restores more
    shortSize[5] = 0;
    const struct {
        const char* what;
        const Bytes& container;
        int64_t cap;
    } cases[] = {
        {"size above the cap", fast, 1000},
        {"a block beyond the size left", shortSize, 64 * 1024 * 1024},
    };
    for (const auto& c : cases) {
        TgMemoryStream in;
        in.Attach(c.container);
        TgMemoryStream out;
        Tlzrw1 unpacker;
        unpacker.UseStream = true;
        // MaxUnpackedSize caps the size a header may claim. Here 40000 against a cap of 1000 is
        // refused at the header.
        unpacker.MaxUnpackedSize = c.cap;
        unpacker.InputStream = &in;
        unpacker.OutputStream = &out;
        EXPECT_THROW(unpacker.Decompress(), ELzrw1Exception) << c.what;
        // An empty output in both cases shows the refusal comes before any restored block is
        // written.
        EXPECT_TRUE(out.Detach().empty()) << c.what;
    }
}

// A stream that can refuse to seek, lies about its size, or fills up.
class StubbornStream final : public Stream {
public:
    // The stream is given its bytes at construction, and Read serves them from position zero.
    explicit StubbornStream(Bytes bytes) : bytes_(std::move(bytes)) {}
    bool seekable = true;
    int64_t claimedExtra = 0;  // bytes its size promises beyond what it holds
    size_t room = SIZE_MAX;    // bytes it accepts

    // With claimedExtra set, a seek can leave position_ past the data. The inner min makes the
    // remaining count zero instead of wrapping the unsigned subtraction.
    size_t Read(void* buffer, size_t count) override {
        const size_t n = std::min(count, bytes_.size() - std::min(bytes_.size(), position_));
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), n, static_cast<uint8_t*>(buffer));
        position_ += n;
        return n;
    }
    // Written bytes are thrown away; once room is used up, Write returns a short count.
    size_t Write(const void*, size_t count) override {
        const size_t n = std::min(count, room);
        room -= n;
        return n;
    }
    // Seeks measured from the end use the claimed end, so Seek(0, End) on 50000 bytes with
    // claimedExtra 5 reports 50005, and reads then come up 5 bytes short of that size.
    int64_t Seek(int64_t offset, SeekOrigin origin) override {
        if (!seekable) return -1;
        const int64_t end = static_cast<int64_t>(bytes_.size()) + claimedExtra;
        position_ = static_cast<size_t>(offset + (origin == SeekOrigin::Begin     ? 0
                                                  : origin == SeekOrigin::Current ? static_cast<int64_t>(position_)
                                                                                  : end));
        return static_cast<int64_t>(position_);
    }

private:
    Bytes bytes_;
    size_t position_ = 0;
};

// The same short input gets a different suffix per mode, naming the coder that ran out of input.
TEST(CompressedContainer, StreamFailuresHaveTheirTexts) {
    const Bytes data = testing::TextBytes(50000);
    const struct {
        const char* what;
        TCompressMode mode;
        bool inputSeekable;
        int64_t claimedExtra;
        bool outputSeekable;
        size_t outputRoom;
        std::string message;
    } cases[] = {
        // clang-format off
        {"input cannot seek", TCompressMode::Fast, false, 0, true, SIZE_MAX, "Lzrw1 compression : Failed to obtain the size of the input stream !"},
        {"output cannot seek", TCompressMode::Fast, true, 0, false, SIZE_MAX, "Lzrw1 (de)compression : Failed to initialize output stream !"},
        {"output fills up", TCompressMode::Good, true, 0, true, 100, "Lzrw1 : Error writing to output stream !"},
        {"input shorter than its size", TCompressMode::Fast, true, 5, true, SIZE_MAX, "Lzrw1 : Error reading from input stream ! (LZRW1-RL)"},
        {"input shorter than its size", TCompressMode::Good, true, 5, true, SIZE_MAX, "Lzrw1 : Error reading from input stream ! (LZH)"},
        // clang-format on
    };
    for (const auto& c : cases) {
        StubbornStream in(data);
        in.seekable = c.inputSeekable;
        in.claimedExtra = c.claimedExtra;
        StubbornStream out({});
        out.seekable = c.outputSeekable;
        out.room = c.outputRoom;
        Tlzrw1 packer;
        packer.UseStream = true;
        packer.CompressMode = c.mode;
        packer.InputStream = &in;
        packer.OutputStream = &out;
        try {
            packer.Compress();
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const ELzrw1Exception& error) {
            EXPECT_EQ(error.what(), c.message) << c.what;
        }
    }
    // UseStream is set but neither stream is given, and Decompress must throw rather than read or
    // write through them.
    Tlzrw1 unpacker;
    unpacker.UseStream = true;
    EXPECT_THROW(unpacker.Decompress(), ELzrw1Exception);  // no streams at all
}

// For a missing input, Compress fails when asking for its size and Decompress fails when opening
// it. An output path in a folder that does not exist fails to open.
TEST(CompressedContainer, MissingFilesHaveTheirTexts) {
    testing::TempFolder folder;
    Tlzrw1 z;
    z.InputFile = folder.File("missing.bin");
    z.OutputFile = folder.File("out.bin");
    try {
        z.Compress();
        ADD_FAILURE();
    } catch (const ELzrw1Exception& error) {
        EXPECT_EQ(error.what(), "Lzrw1 compression : Failed to obtain the size of : " + z.InputFile);
    }
    try {
        z.Decompress();
        ADD_FAILURE();
    } catch (const ELzrw1Exception& error) {
        EXPECT_EQ(error.what(), "Lzrw1 (de)compression : Failed to open input file : " + z.InputFile);
    }
    z.InputFile = folder.Write("present.bin", "data");
    z.OutputFile = folder.File("no/such/folder/out.bin");
    try {
        z.Compress();
        ADD_FAILURE();
    } catch (const ELzrw1Exception& error) {
        EXPECT_EQ(error.what(), "Lzrw1 (de)compression : Failed to open output file : " + z.OutputFile);
    }
}

}  // namespace
}  // namespace mv
