#pragma once
// Fields of a network block at fixed offsets: little-endian integers and
// floats, and records copied byte for byte (their layouts are the wire format
// and are checked where they are declared). Every read checks its offset
// against the block, so a short block gives EBadBlock, never a read past it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "support/little_endian.h"

namespace mv {

// A block from a peer that the game must not take; the text says why.
class EBadBlock : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BlockWriter {
public:
    explicit BlockWriter(std::size_t size) : bytes_(size, 0) {}

    void U8(std::size_t at, uint8_t v) { Put(at, &v, 1); }
    void U16(std::size_t at, uint16_t v) {
        uint8_t b[2];
        PutLe16(b, v);
        Put(at, b, sizeof b);
    }
    void U32(std::size_t at, uint32_t v) {
        uint8_t b[4];
        PutLe32(b, v);
        Put(at, b, sizeof b);
    }
    void F32(std::size_t at, float v) { U32(at, std::bit_cast<uint32_t>(v)); }
    template <class T>
    void Record(std::size_t at, const T& record) {
        static_assert(std::is_trivially_copyable_v<T>);
        Put(at, &record, sizeof record);
    }
    void Bytes(std::size_t at, std::span<const uint8_t> bytes) { Put(at, bytes.data(), bytes.size()); }

    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    void Put(std::size_t at, const void* data, std::size_t size) {
        if (at > bytes_.size() || size > bytes_.size() - at) throw std::logic_error("block field past the block's end");
        if (size != 0) std::memcpy(bytes_.data() + at, data, size);
    }

    std::vector<uint8_t> bytes_;
};

class BlockReader {
public:
    explicit BlockReader(std::span<const uint8_t> block) : block_(block) {}

    std::size_t Size() const { return block_.size(); }
    uint8_t U8(std::size_t at) const { return *Field(at, 1); }
    uint16_t U16(std::size_t at) const { return GetLe16(Field(at, 2)); }
    uint32_t U32(std::size_t at) const { return GetLe32(Field(at, 4)); }
    float F32(std::size_t at) const { return std::bit_cast<float>(U32(at)); }
    template <class T>
    void Record(std::size_t at, T& record) const {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(&record, Field(at, sizeof record), sizeof record);
    }
    std::span<const uint8_t> Bytes(std::size_t at, std::size_t size) const { return {Field(at, size), size}; }

private:
    const uint8_t* Field(std::size_t at, std::size_t size) const {
        if (at > block_.size() || size > block_.size() - at) throw EBadBlock("block too short for its fields");
        return block_.data() + at;
    }

    std::span<const uint8_t> block_;
};

}  // namespace mv
