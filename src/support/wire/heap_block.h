#pragma once
// Raw heap blocks for network blocks and queue entries. A failure, or a size no
// 32-bit length field can describe, raises an error naming the routine and the
// size instead of allocating wildly or returning nothing.
#include <cstdint>

namespace mv {

// size 0..INT32_MAX; the contents are not zeroed.
void* AllocEC(int64_t size);

// size below 1 frees the block and returns nullptr; no block: a new one; else resized.
void* ReAllocREC(void* block, int64_t size);

void FreeEC(void* block);

inline void* PtrOffsetEC(void* pointer, int64_t bytes) { return static_cast<uint8_t*>(pointer) + bytes; }

// Little-endian, the byte order of every block on the wire; no alignment needed.
void PutIntEC(void* pointer, int32_t value);

}  // namespace mv
