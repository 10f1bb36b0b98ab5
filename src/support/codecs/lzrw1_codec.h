#pragma once
// LZRW1-RL: a fast byte-oriented LZ77 coder with an added run item, working on
// independent blocks of at most 32768 bytes. The compressed container cuts its
// data into such blocks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace mv {

constexpr size_t kLzrBlockSize = 32768;                 // the largest source of one block
constexpr size_t kLzrLargestBlock = kLzrBlockSize + 1;  // a full source stored behind its flag
constexpr size_t kLzrOutputSlack = 16;                  // Compression's output holds size + this

constexpr uint8_t kLzrFlagCompressed = 0x40;
constexpr uint8_t kLzrFlagStored = 0x80;

// A block: one flag byte, then either the source unchanged (stored) or groups of
// a big-endian 16-bit control word and up to 16 items, described from its top bit
// down (0 literal, 1 copy or run). A copy is the 16-bit value distance << 4 |
// (length - 3); a run is 0x00, the big-endian count - 16, then the byte.
class TLZR {
public:
    // Writes the block of `size` (0..32768) source bytes to `output`, which holds
    // size + kLzrOutputSlack bytes; returns the block's length. Never reads past
    // the source.
    uint16_t Compression(const uint8_t* source, size_t size, uint8_t* output);

    // Restores a block into `output` (32768 bytes, which it may use whole: bytes
    // past the restored ones are left undefined); returns the number of bytes
    // restored, or nothing for a damaged block: an unknown flag, an item or control
    // word running past the block, a copy reaching before the output's start, or
    // more than 32768 bytes.
    std::optional<size_t> Decompression(const uint8_t* block, size_t size, uint8_t* output) const;

    // Looks up the three bytes at `position` in the hash table and enters the
    // position there; reports a match of 3..18 bytes within 4095 bytes back.
    bool GetMatch(const uint8_t* source, size_t position, size_t size, size_t& matchPosition, size_t& matchLength);

private:
    std::array<uint16_t, 4096> hashTable_;  // positions in the block; 0xFFFF for none
};

}  // namespace mv
