/*
 * Implements the container: an 8-byte header of method id and unpacked size, then either LZRW1-RL
 * pieces each led by a 2-byte length or a single LZH stream. Each Compress or Decompress builds an
 * Operation that holds both I/O buffers, opens the named files or takes the caller's streams,
 * counts bytes, reports progress and phrases the error texts. Compress measures the input before
 * opening it, since the header carries the size ahead of the body. Advise chooses a method by
 * packing two sample blocks.
 */
#include "support/codecs/compressed_container.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <vector>

#include "support/codecs/file_stream.h"
#include "support/little_endian.h"

namespace mv {

namespace {

constexpr char kFastId[4] = {'W', 'R', 'Z', 'L'};
constexpr char kGoodId[4] = {'!', 'H', 'Z', 'L'};
// Each buffer holds one 32768-byte block plus kLzrOutputSlack bytes of room for what the codec
// writes.
constexpr size_t kIoBufferSize = kLzrBlockSize + kLzrOutputSlack;  // 32784
// From three blocks on, a sample at two thirds rounded down to a block boundary still has a whole
// block after it: at 98304 it starts at 65536 and ends at the end.
constexpr int64_t kAdviseMinimum = 3 * int64_t{kLzrBlockSize};

constexpr const char* kLzrwSizeMessage =
    "Lzrw1 (decompression LZRW1-RL) : Original and compressed sizes do not match !";
constexpr const char* kLzhSizeMessage = "Lzrw1 (LZH decompression) : Original and compressed sizes do not match !";

[[noreturn]] void Fail(const std::string& message) { throw ELzrw1Exception(message); }

// Reads until `count` bytes arrived or the stream gives no more.
size_t ReadFully(Stream& stream, void* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        const size_t n = stream.Read(static_cast<uint8_t*>(buffer) + done, count - done);
        // A read of zero bytes is taken as the end; callers compare the count they got with the
        // count they asked for.
        if (n == 0) break;
        done += n;
    }
    return done;
}

}  // namespace

// One Compress or Decompress: the I/O buffers, the opened files or the caller's
// streams, the byte counts, and the texts that name the stream or the file.
class Tlzrw1::Operation {
public:
    explicit Operation(const Tlzrw1& owner) : owner_(owner), fileMode_(!owner.UseStream) {
        try {
            in.resize(kIoBufferSize);
            out.resize(kIoBufferSize);
        } catch (const std::bad_alloc&) {
            Fail("Lzrw1 (de)compression : Failed to get memory for I/O buffers !");
        }
    }

    // What Compress packs: the bytes from the input's current position to its end.
    int64_t InputSize() const {
        int64_t size = -1;
        if (fileMode_) {
            std::error_code error;
            const auto fileSize = std::filesystem::file_size(owner_.InputFile, error);
            if (!error) size = static_cast<int64_t>(fileSize);
        } else {
            if (!owner_.InputStream) Fail("Lzrw1 (de)compression : Failed to initialize input stream !");
            const int64_t position = owner_.InputStream->Position();
            const int64_t total = owner_.InputStream->Size();
            // Measured from the current position: total 1000 at position 200 packs 800, and a
            // position past the end gives 0 rather than a negative size.
            if (position >= 0 && total >= 0) size = std::max<int64_t>(0, total - position);
        }
        // The header holds the size as an i32.
        if (size < 0 || size > std::numeric_limits<int32_t>::max()) {
            Fail(fileMode_ ? "Lzrw1 compression : Failed to obtain the size of : " + owner_.InputFile
                           : "Lzrw1 compression : Failed to obtain the size of the input stream !");
        }
        return size;
    }

    void Open() {
        if (fileMode_) {
            if (!inputFile_.OpenRead(owner_.InputFile))
                Fail("Lzrw1 (de)compression : Failed to open input file : " + owner_.InputFile);
            // The output file is created before any byte is read, so it exists even when the input
            // proves unreadable.
            if (!outputFile_.Create(owner_.OutputFile))
                Fail("Lzrw1 (de)compression : Failed to open output file : " + owner_.OutputFile);
            input_ = &inputFile_;
            output_ = &outputFile_;
            return;
        }
        // Seeking by 0 from the current position probes that the stream answers seeks; a negative
        // result rejects it.
        if (!owner_.InputStream || owner_.InputStream->Seek(0, SeekOrigin::Current) < 0)
            Fail("Lzrw1 (de)compression : Failed to initialize input stream !");
        if (!owner_.OutputStream || owner_.OutputStream->Seek(0, SeekOrigin::Current) < 0)
            Fail("Lzrw1 (de)compression : Failed to initialize output stream !");
        input_ = owner_.InputStream;
        output_ = owner_.OutputStream;
    }

    // Up to `count` bytes; fewer only at the end of the input.
    size_t Read(void* buffer, size_t count) {
        const size_t n = ReadFully(*input_, buffer, count);
        bytesIn += static_cast<int64_t>(n);
        Progress();
        return n;
    }

    // Exactly `count` bytes of a header or a block length.
    void ReadExactly(void* buffer, size_t count) {
        if (Read(buffer, count) != count) Fail(ReadErrorText());
    }

    void Write(const void* buffer, size_t count) {
        if (count > 0 && output_->Write(buffer, count) != count) Fail(WriteErrorText());
        bytesOut += static_cast<int64_t>(count);
        Progress();
    }

    // A read that came up short while packing: the input ended before its size.
    [[noreturn]] void FailPackRead(const char* method) const { Fail(ReadErrorText() + " (" + method + ")"); }

    // Closes the files; the output's buffered bytes may still fail to be written.
    void Close() {
        inputFile_.Close();
        if (!outputFile_.Close()) Fail(WriteErrorText());
    }

    // A failed unpack leaves no partial output file behind.
    void DiscardOutput() {
        // Only an output file this Operation opened is removed; in stream mode the caller's output
        // keeps whatever was written before the failure.
        if (!fileMode_ || output_ != &outputFile_) return;
        outputFile_.Close();
        std::error_code ignored;
        std::filesystem::remove(owner_.OutputFile, ignored);
    }

    std::string NoHeaderText() const {
        return fileMode_ ? owner_.InputFile + " : Lzrw1 decompression : this file has no valid header !"
                         : "Lzrw1 decompression : input stream contains no valid header !";
    }

    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    int64_t bytesIn = 0;
    int64_t bytesOut = 0;

private:
    std::string ReadErrorText() const {
        return fileMode_ ? "Lzrw1 : Error reading from input file : " + owner_.InputFile
                         : "Lzrw1 : Error reading from input stream !";
    }
    std::string WriteErrorText() const {
        return fileMode_ ? "Lzrw1 : Error writing to output file : " + owner_.OutputFile
                         : "Lzrw1 : Error writing to output stream !";
    }
    void Progress() const {
        if (owner_.OnProgress) owner_.OnProgress(bytesIn, bytesOut);
    }

    const Tlzrw1& owner_;
    const bool fileMode_;
    FileStream inputFile_;
    FileStream outputFile_;
    Stream* input_ = nullptr;
    Stream* output_ = nullptr;
};

int64_t Tlzrw1::Compress() {
    // Auto is resolved before the Operation exists, so sampling is done before the input is opened
    // for packing.
    const TCompressMode mode = CompressMode == TCompressMode::Auto ? Advise() : CompressMode;
    Operation op(*this);
    // Taken before Open because the header, written first, carries the size; InputSize caps it at
    // the i32 maximum, so the cast below loses nothing.
    const int64_t size = op.InputSize();
    op.Open();
    std::array<uint8_t, 8> header;
    std::memcpy(header.data(), mode == TCompressMode::Fast ? kFastId : kGoodId, 4);
    PutLe32(header.data() + 4, static_cast<uint32_t>(size));
    op.Write(header.data(), header.size());
    CompressBody(op, mode, size);
    op.Close();
    return op.bytesOut;
}

void Tlzrw1::CompressBody(Operation& op, TCompressMode mode, int64_t size) {
    int64_t remaining = size;
    if (mode == TCompressMode::Fast) {
        // Pieces of 32768 bytes; a shorter one, empty if need be, ends the body.
        size_t piece = 0;
        do {
            // 70000 bytes make pieces of 32768, 32768 and 4464, the short one ending the loop;
            // 65536 bytes make two full pieces and then an empty one, written with length 0, so
            // the reader still meets a short piece.
            piece = static_cast<size_t>(std::min<int64_t>(remaining, kLzrBlockSize));
            if (op.Read(op.in.data(), piece) != piece) op.FailPackRead("LZRW1-RL");
            remaining -= static_cast<int64_t>(piece);
            const uint16_t length = lzr_.Compression(op.in.data(), piece, op.out.data());
            uint8_t lengthBytes[2];
            PutLe16(lengthBytes, length);
            op.Write(lengthBytes, 2);
            op.Write(op.out.data(), length);
        } while (piece == kLzrBlockSize);
        return;
    }
    // LZH draws its input through the read callback, which hands out no more than `remaining`, so
    // bytes past the measured size are never packed and a short read fails.
    lzh_.LZHPack([&op](const uint8_t* buffer, size_t count) { op.Write(buffer, count); },
                 [&op, &remaining](uint8_t* buffer, size_t count) {
                     const size_t wanted =
                         static_cast<size_t>(std::min<int64_t>(remaining, static_cast<int64_t>(count)));
                     if (op.Read(buffer, wanted) != wanted) op.FailPackRead("LZH");
                     remaining -= static_cast<int64_t>(wanted);
                     return wanted;
                 });
}

int64_t Tlzrw1::Decompress() {
    Operation op(*this);
    op.Open();
    try {
        DecompressBody(op);
        op.Close();
    } catch (...) {
        op.DiscardOutput();
        throw;
    }
    return op.bytesOut;
}

void Tlzrw1::DecompressBody(Operation& op) {
    std::array<uint8_t, 8> header;
    op.ReadExactly(header.data(), 4);
    // Only the first four bytes pick the method; anything but the two ids is no header.
    const bool fast = std::memcmp(header.data(), kFastId, 4) == 0;
    if (!fast && std::memcmp(header.data(), kGoodId, 4) != 0) Fail(op.NoHeaderText());
    const char* const sizeMessage = fast ? kLzrwSizeMessage : kLzhSizeMessage;
    op.ReadExactly(header.data() + 4, 4);
    // Refused before anything is unpacked: a damaged size must not make us allocate.
    const int64_t size = static_cast<int32_t>(GetLe32(header.data() + 4));
    // MaxUnpackedSize is 64 MiB unless the caller sets another cap, as UnpackStream does.
    if (size < 0 || size > MaxUnpackedSize) Fail(sizeMessage);

    int64_t written = 0;
    if (fast) {
        size_t restored = 0;
        do {
            uint8_t lengthBytes[2];
            op.ReadExactly(lengthBytes, 2);
            const size_t length = GetLe16(lengthBytes);
            // No block the compressor writes is longer, and the buffer holds no more.
            if (length > kLzrLargestBlock) Fail(sizeMessage);
            // A block cut short can only restore less than the size declares.
            if (op.Read(op.in.data(), length) != length) Fail(sizeMessage);
            const auto block = lzr_.Decompression(op.in.data(), length, op.out.data());
            // A piece that decodes to nothing, or to more than the declared size still leaves,
            // fails at once, so the output never grows past the size; size - written is never
            // negative here.
            if (!block || *block > static_cast<size_t>(size - written)) Fail(sizeMessage);
            restored = *block;
            op.Write(op.out.data(), restored);
            written += static_cast<int64_t>(restored);
        } while (restored == kLzrBlockSize);
    } else {
        written = lzh_.LZHUnpack(
            size, [&op](const uint8_t* buffer, size_t count) { op.Write(buffer, count); },
            [&op](uint8_t* buffer, size_t count) { return op.Read(buffer, count); });
    }
    // Catches a body that ends early: a stream declaring 70000 bytes whose short piece restores
    // 400 after 65536 ends with 65936 and fails.
    if (written != size) Fail(sizeMessage);
}

TCompressMode Tlzrw1::Advise() {
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    try {
        in.resize(kIoBufferSize);
        out.resize(kIoBufferSize);
    } catch (const std::bad_alloc&) {
        Fail("Lzrw1 advise : Error getting I/O buffers");
    }
    FileStream file;
    Stream* input = InputStream;
    // The stream's position, from which samples are measured and to which it is returned
    // afterwards.
    int64_t start = 0;
    int64_t size = -1;
    if (UseStream) {
        if (!InputStream) Fail("Lzrw1 edvise : can not initialize the input stream!");
        start = InputStream->Position();
        const int64_t total = InputStream->Size();
        if (start < 0 || total < 0) Fail("Lzrw1 advise : can not get size of inputstream !");
        size = std::max<int64_t>(0, total - start);
    } else {
        std::error_code error;
        const auto fileSize = std::filesystem::file_size(InputFile, error);
        if (error) Fail("Lzrw1 advise : can not get the size of : " + InputFile);
        size = static_cast<int64_t>(fileSize);
    }
    if (size < kAdviseMinimum) {
        // CompressMode is overwritten here only, so a small input leaves it Good for later calls,
        // while a sampled choice leaves it as it was.
        CompressMode = TCompressMode::Good;
        return TCompressMode::Good;
    }
    if (!UseStream) {
        if (!file.OpenRead(InputFile)) Fail("Lzrw1 advise : can open input file : " + InputFile);
        input = &file;
    }
    const std::string readError = UseStream ? "Lzrw1 advise : input stream read error !"
                                            : "Lzrw1 advise : read error on input file : " + InputFile;
    // Samples at a third and two thirds of the data, on 32768-byte boundaries.
    int64_t packed = 0;
    bool ok = true;
    // Size 300000 gives offsets 100000 and 200000, rounded down to 98304 and 196608.
    for (const int64_t offset : {size / 3, 2 * size / 3}) {
        const int64_t at = start + offset / int64_t{kLzrBlockSize} * int64_t{kLzrBlockSize};
        // The seek must land exactly where asked and a whole block must follow, else sampling
        // stops.
        if (input->Seek(at, SeekOrigin::Begin) != at || ReadFully(*input, in.data(), kLzrBlockSize) != kLzrBlockSize) {
            ok = false;
            break;
        }
        packed += lzr_.Compression(in.data(), kLzrBlockSize, out.data());
    }
    // The stream goes back to its start even after a failed sample, before the failure is raised.
    if (UseStream) InputStream->Seek(start, SeekOrigin::Begin);
    if (!ok) Fail(readError);
    const int64_t sampled = 2 * int64_t{kLzrBlockSize};
    // Good when the samples pack to Threshold percent of their size or more: with 40, that means
    // 26215 packed bytes of 65536 or more.
    return packed * 100 >= int64_t{Threshold} * sampled ? TCompressMode::Good : TCompressMode::Fast;
}

void PackStream(Stream& input, Stream& output, TCompressMode mode) {
    Tlzrw1 packer;
    packer.UseStream = true;
    packer.CompressMode = mode;
    packer.InputStream = &input;
    packer.OutputStream = &output;
    packer.Compress();
}

void UnpackStream(Stream& input, Stream& output, int64_t maxUnpackedSize) {
    Tlzrw1 unpacker;
    unpacker.UseStream = true;
    unpacker.InputStream = &input;
    unpacker.OutputStream = &output;
    // The caller's cap replaces the 64 MiB default.
    unpacker.MaxUnpackedSize = maxUnpackedSize;
    unpacker.Decompress();
}

}  // namespace mv
