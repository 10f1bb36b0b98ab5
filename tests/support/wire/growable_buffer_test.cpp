/*
 * Tests the raw heap helpers and TBufEC, a buffer that appends 4-byte integers and zero-ended
 * strings and grows with spare room. Every requested size is checked first. A refused size throws
 * runtime_error with a message naming the function and the size, and the existing block or buffer
 * is left as it was.
 */
#include "support/wire/growable_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "support/wire/heap_block.h"

namespace mv {
namespace {

// Runs the action and returns the message of a runtime_error it throws, or "no error". Other
// exception types are not caught.
std::string ErrorOf(auto action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(HeapBlock, AllocationsAndSizeErrors) {
    void* block = AllocEC(0);
    ASSERT_NE(block, nullptr);
    block = ReAllocREC(block, 8);
    // The integer is stored little-endian, so -2 lands as FE FF FF FF at offset 4.
    PutIntEC(PtrOffsetEC(block, 4), -2);
    EXPECT_EQ(std::memcmp(PtrOffsetEC(block, 4), "\xFE\xFF\xFF\xFF", 4), 0);
    // As with realloc, resizing to 0 frees the block and returns null, and resizing null
    // allocates.
    EXPECT_EQ(ReAllocREC(block, 0), nullptr);  // frees
    block = ReAllocREC(nullptr, 3);
    FreeEC(block);

    EXPECT_EQ(ErrorOf([] { AllocEC(-1); }), "AllocEC. size=-1");
    EXPECT_EQ(ErrorOf([] { AllocEC(int64_t{1} << 40); }), "AllocEC. size=1099511627776");
    void* kept = AllocEC(4);
    EXPECT_EQ(ErrorOf([&] { ReAllocREC(kept, int64_t{1} << 40); }), "ReAllocREC. size=1099511627776");
    FreeEC(kept);  // a refused resize leaves the block with its owner
}

TEST(GrowableBuffer, BuildsABlock) {
    TBufEC buf;
    buf.AddInt(17);
    buf.AddPChar("Год");  // Size counts bytes
    // "Год" is 6 UTF-8 bytes plus its zero, so 4 + 7 = 11.
    EXPECT_EQ(buf.Size(), 4 + 7);
    EXPECT_EQ(buf.Pos(), 11);
    // The first growth comes from the 4-byte integer, giving 4 + 256 = 260. The later 7 and 3
    // bytes fit without growing.
    EXPECT_EQ(buf.Capacity(), 260);  // the first growth leaves 256 bytes spare
    EXPECT_EQ(std::memcmp(buf.Data(), "\x11\0\0\0Год\0", 11), 0);

    buf.AddPChar(std::string_view("ab\0cd", 5));  // stops at the zero, as the reader does
    EXPECT_EQ(buf.Size(), 14);
    // 301 more bytes take the size from 14 to 315, past 260, so capacity becomes 315 plus 256
    // spare.
    buf.AddPChar(std::string(300, 'x'));
    EXPECT_EQ(buf.Size(), 315);
    EXPECT_EQ(buf.Capacity(), 315 + 256);
    EXPECT_EQ(buf.Data()[314], 0);
    EXPECT_EQ(buf.Data()[13], 0);

    buf.Clear();
    // Clear frees the block and resets size, capacity and position to zero.
    EXPECT_EQ(buf.Size() + buf.Capacity() + buf.Pos(), 0);
    EXPECT_EQ(buf.Data(), nullptr);
}

TEST(GrowableBuffer, RefusedLengthsLeaveItUnchanged) {
    TBufEC buf;
    buf.AddInt(1);
    // Zero, negative and int32-max lengths are all refused, and the buffer keeps its 4 bytes and
    // 260 capacity.
    for (int64_t addLen : {int64_t{0}, int64_t{-5}, int64_t{std::numeric_limits<int32_t>::max()}}) {
        EXPECT_EQ(ErrorOf([&] { buf.TestAddLenBuf(addLen); }),
                  "TBufEC.TestAddLenBuf. addlen=" + std::to_string(addLen));
        EXPECT_EQ(buf.Size(), 4);
        EXPECT_EQ(buf.Capacity(), 260);
    }
}

}  // namespace
}  // namespace mv
