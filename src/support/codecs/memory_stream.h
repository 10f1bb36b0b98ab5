#pragma once
// TgMemoryStream: a stream over a block of memory that a caller can attach and
// detach again without copying, so a block changes owner instead of being copied.
#include <cstdint>
#include <span>
#include <vector>

#include "support/codecs/stream.h"

namespace mv {

class TgMemoryStream final : public Stream {
public:
    TgMemoryStream() = default;

    // Takes the block over; the position goes to its start.
    void Attach(std::vector<uint8_t> block);
    // Reads a block the caller keeps: writing to it fails, and it is never freed here.
    void AttachReadOnly(std::span<const uint8_t> block);
    // Hands the owned block out (nothing for a read-only one) and leaves the stream empty.
    std::vector<uint8_t> Detach();

    std::span<const uint8_t> Memory() const;

    size_t Read(void* buffer, size_t count) override;
    // Grows the block as needed, zero-filling any gap left by a seek past its end.
    size_t Write(const void* buffer, size_t count) override;
    // Any position from 0 on, also past the end.
    int64_t Seek(int64_t offset, SeekOrigin origin) override;

private:
    std::vector<uint8_t> owned_;
    std::span<const uint8_t> readOnly_;
    bool isReadOnly_ = false;
    size_t position_ = 0;
};

}  // namespace mv
