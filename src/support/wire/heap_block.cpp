#include "support/wire/heap_block.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include "support/little_endian.h"

namespace mv {
namespace {

bool FitsLengthField(int64_t size) { return size >= 0 && size <= std::numeric_limits<int32_t>::max(); }

}  // namespace

void* AllocEC(int64_t size) {
    // malloc(0) may return nullptr; a zero-size block must still be a block.
    void* block = FitsLengthField(size) ? std::malloc(size > 0 ? static_cast<size_t>(size) : 1) : nullptr;
    if (!block) throw std::runtime_error("AllocEC. size=" + std::to_string(size));
    return block;
}

void* ReAllocREC(void* block, int64_t size) {
    if (size < 1) {
        std::free(block);
        return nullptr;
    }
    void* resized = FitsLengthField(size) ? std::realloc(block, static_cast<size_t>(size)) : nullptr;
    // A failed resize leaves the old block with its owner.
    if (!resized) throw std::runtime_error("ReAllocREC. size=" + std::to_string(size));
    return resized;
}

void FreeEC(void* block) { std::free(block); }

void PutIntEC(void* pointer, int32_t value) { PutLe32(static_cast<uint8_t*>(pointer), static_cast<uint32_t>(value)); }

}  // namespace mv
