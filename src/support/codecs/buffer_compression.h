#pragma once
// Network blocks travel packed as the u32 word 1000, the u32 total size (these
// 8 bytes included), then an "!HZL" container of the whole unpacked block.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mv {

constexpr uint32_t kPackedBlockMark = 1000;

// The largest block a peer sends: a full game state with as many messages as
// its 16-bit count allows. No packed block may claim to unpack to more.
constexpr int64_t kLargestNetworkBlock = 91448 + int64_t{264} * 65535;

// Shows one failure to the user (the caller's message box).
using ShowMessageFn = std::function<void(const std::string& text)>;

// Packs `size` bytes with the strong method; failures raise ELzrw1Exception.
std::vector<uint8_t> CompressBuffer(const void* data, size_t size);

// Unpacks a received packed block. On any failure shows one message and returns
// an empty buffer, which the caller takes as nothing received.
std::vector<uint8_t> DecompressBuffer(const void* data, size_t size, const ShowMessageFn& showMessage);

// Gives a buffer's memory back at once; an empty one is left alone.
void FreeBuffer(std::vector<uint8_t>& buffer);

}  // namespace mv
