// The first two bytes give the unpacked size, the rest is code: the decoder
// stops at that size or when the code runs out, whatever the bytes.
#include <cstdint>
#include <cstdlib>

#include "support/codecs/lzhuf_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int64_t unpackedSize = data[0] | data[1] << 8;
    size_t at = 2;
    int64_t written = 0;
    const int64_t produced = mv::TLZH{}.LZHUnpack(
        unpackedSize, [&](const uint8_t*, size_t count) { written += static_cast<int64_t>(count); },
        [&](uint8_t* buffer, size_t count) {
            size_t n = 0;
            for (; n < count && at < size; ++n) buffer[n] = data[at++];
            return n;
        });
    if (produced != written || produced > unpackedSize) std::abort();
    return 0;
}
