#pragma once
// Tlzrw1: packs a file or stream into the compressed container and unpacks it.
// The container is the method id ("WRZL": LZRW1-RL blocks, "!HZL": one LZHUF
// code), the unpacked size as a little-endian i32, then the body. Every failure
// raises ELzrw1Exception with the component's fixed English text.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "support/codecs/lzhuf_codec.h"
#include "support/codecs/lzrw1_codec.h"
#include "support/codecs/stream.h"

namespace mv {

enum class TCompressMode : int { Good = 0, Fast = 1, Auto = 2 };

class ELzrw1Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest unpacked size Decompress accepts unless told otherwise: far above
// any saved game, far below what a damaged size field could ask for.
constexpr int64_t kContainerSizeCap = int64_t{64} * 1024 * 1024;

class Tlzrw1 {
public:
    // Called after every read or write of up to 32768 bytes with the counts so far,
    // so that a long operation can keep a user interface alive.
    using ProgressFn = std::function<void(int64_t bytesIn, int64_t bytesOut)>;

    bool UseStream = false;  // true: InputStream/OutputStream; false: InputFile/OutputFile
    std::string InputFile;
    std::string OutputFile;
    TCompressMode CompressMode = TCompressMode::Good;
    int Threshold = 40;              // percentage for Advise
    Stream* InputStream = nullptr;   // not owned
    Stream* OutputStream = nullptr;  // not owned
    ProgressFn OnProgress;
    int64_t MaxUnpackedSize = kContainerSizeCap;

    // Packs the input from its current position to its end; returns the bytes
    // written, the 8-byte header included.
    int64_t Compress();

    // Unpacks a container; returns the bytes written. A container that gives
    // more or fewer bytes than it declares fails with its method's size message,
    // and in file mode the output file is removed again.
    int64_t Decompress();

    // Good for inputs under 98304 bytes (and CompressMode becomes Good); otherwise
    // Good when LZRW1-RL leaves two samples of 32768 bytes at Threshold % or more.
    TCompressMode Advise();

private:
    class Operation;
    void CompressBody(Operation& op, TCompressMode mode, int64_t size);
    void DecompressBody(Operation& op);

    TLZH lzh_;
    TLZR lzr_;
};

// The container between two streams in one call, for the callers that pack and
// unpack in memory (saved games, network blocks); failures raise ELzrw1Exception.
void PackStream(Stream& input, Stream& output, TCompressMode mode);
void UnpackStream(Stream& input, Stream& output, int64_t maxUnpackedSize);

}  // namespace mv
