#pragma once
// LZHUF: LZSS matching over a 4096-byte ring with a binary search tree; literals
// and match lengths go through an adaptive Huffman code, match positions through
// a fixed prefix code. The code carries no length of its own: the compressed
// container stores the unpacked size.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace mv {

class TLZH {
public:
    // Delivers up to `count` bytes into `buffer` and says how many; 0 at the end.
    using ReadFn = std::function<size_t(uint8_t* buffer, size_t count)>;
    using WriteFn = std::function<void(const uint8_t* buffer, size_t count)>;

    // Codes the whole input; returns the number of bytes read. An empty input
    // still codes one symbol, which no unpacker ever looks at.
    int64_t LZHPack(const WriteFn& write, const ReadFn& read);

    // Decodes until `unpackedSize` bytes are written and returns how many were.
    // Fewer means the code was cut short: a whole code never needs a bit from
    // past its end, so taking one stops the decoder before it writes garbage.
    int64_t LZHUnpack(int64_t unpackedSize, const WriteFn& write, const ReadFn& read);
};

}  // namespace mv
