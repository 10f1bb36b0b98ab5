#pragma once
// The write buffer network blocks are built in: values are appended at Pos and
// the block to send is Data() with length Size().
#include <cstdint>
#include <string_view>

namespace mv {

class TBufEC {
public:
    TBufEC() = default;
    TBufEC(const TBufEC&) = delete;
    TBufEC& operator=(const TBufEC&) = delete;
    ~TBufEC() { Clear(); }

    // Makes room for AddLen (1 or more) bytes at Pos; growth leaves 256 bytes spare
    // so that a block built from many small values is not resized for each.
    void TestAddLenBuf(int64_t AddLen);

    void AddInt(int32_t value);  // 4 bytes, little-endian
    // The bytes up to the first zero (the caller converts to Windows-1251), then one zero byte.
    void AddPChar(std::string_view text);
    void Clear();

    int32_t Size() const { return Size_; }
    int32_t Capacity() const { return Capacity_; }
    int32_t Pos() const { return Pos_; }
    const uint8_t* Data() const { return Data_; }

private:
    int32_t Size_ = 0;      // the furthest end ever written
    int32_t Capacity_ = 0;  // bytes allocated
    int32_t Pos_ = 0;
    uint8_t* Data_ = nullptr;
};

}  // namespace mv
