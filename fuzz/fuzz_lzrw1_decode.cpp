// Any bytes as one block: the decoder refuses or restores at most a block's worth.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/codecs/lzrw1_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> block(data, data + size);  // exact size: overreads show
    std::vector<uint8_t> out(mv::kLzrBlockSize);
    const auto restored = mv::TLZR{}.Decompression(block.data(), block.size(), out.data());
    if (restored && *restored > mv::kLzrBlockSize) std::abort();
    return 0;
}
