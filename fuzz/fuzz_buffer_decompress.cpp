// Any bytes as a received packed block: either the unpacked block and no
// message, or nothing and exactly one message.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/codecs/buffer_compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> block(data, data + size);  // exact size: overreads show
    int messages = 0;
    const std::vector<uint8_t> unpacked =
        mv::DecompressBuffer(block.data(), block.size(), [&messages](const std::string&) { ++messages; });
    if (messages > 1 || (messages == 1 && !unpacked.empty())) std::abort();
    return 0;
}
