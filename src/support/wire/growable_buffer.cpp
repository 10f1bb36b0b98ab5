/*
 * TBufEC is a byte buffer that only grows and is filled at Pos_. Every Add first calls
 * TestAddLenBuf, which reallocates Data_ through ReAllocREC when needed and raises Size_, then
 * writes and advances Pos_. Clear frees the block and zeroes all counters.
 */
#include "support/wire/growable_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "support/wire/heap_block.h"

namespace mv {

void TBufEC::TestAddLenBuf(int64_t AddLen) {
    constexpr int64_t kMaxLength = std::numeric_limits<int32_t>::max();
    const int64_t end = Pos_ + AddLen;
    // The end is capped at INT32_MAX so that Size_ and Capacity_ fit their int32 fields.
    if (AddLen < 1 || end > kMaxLength)
        throw std::runtime_error("TBufEC.TestAddLenBuf. addlen=" + std::to_string(AddLen));
    // Grow first: a failed growth leaves the buffer as it was.
    if (end > Capacity_) {
        // For example, Pos 0 and AddLen 4 allocate 260 bytes; near the cap the spare room shrinks
        // so the cap is kept.
        const int64_t capacity = std::min(end + 256, kMaxLength);
        Data_ = static_cast<uint8_t*>(ReAllocREC(Data_, capacity));
        Capacity_ = static_cast<int32_t>(capacity);
    }
    // Size_ only moves forward; writing behind it leaves it alone.
    if (end > Size_) Size_ = static_cast<int32_t>(end);
}

void TBufEC::AddInt(int32_t value) {
    TestAddLenBuf(4);
    PutIntEC(Data_ + Pos_, value);
    Pos_ += 4;
}

void TBufEC::AddPChar(std::string_view text) {
    // The text is cut at its first zero, so the zero written after it ends the string.
    text = text.substr(0, text.find('\0'));
    const int64_t length = static_cast<int64_t>(text.size()) + 1;
    TestAddLenBuf(length);
    std::memcpy(Data_ + Pos_, text.data(), text.size());
    Data_[Pos_ + text.size()] = 0;
    Pos_ += static_cast<int32_t>(length);
}

void TBufEC::Clear() {
    FreeEC(Data_);
    Data_ = nullptr;
    Size_ = Capacity_ = Pos_ = 0;
}

}  // namespace mv
