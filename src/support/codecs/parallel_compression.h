#pragma once
// Packs several network blocks at once: a server's year sends one block per
// human peer, and each takes milliseconds to pack with the strong method.
#include <cstdint>
#include <vector>

namespace mv {

// CompressBuffer of every block, the same bytes in the same order, spread over
// the processor's cores. The first failure of any block is raised here.
std::vector<std::vector<uint8_t>> CompressBuffers(const std::vector<std::vector<uint8_t>>& blocks);

}  // namespace mv
