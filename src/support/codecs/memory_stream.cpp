/*
 * Gives Stream reads, writes and seeks over either an owned vector or a caller's read-only span.
 * isReadOnly_ picks which one Memory() shows, and each attach or detach swaps the backing store
 * and puts the position back to 0.
 */
#include "support/codecs/memory_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mv {

void TgMemoryStream::Attach(std::vector<uint8_t> block) {
    owned_ = std::move(block);
    readOnly_ = {};
    isReadOnly_ = false;
    position_ = 0;
}

void TgMemoryStream::AttachReadOnly(std::span<const uint8_t> block) {
    owned_.clear();
    readOnly_ = block;
    isReadOnly_ = true;
    position_ = 0;
}

std::vector<uint8_t> TgMemoryStream::Detach() {
    std::vector<uint8_t> block = std::move(owned_);
    owned_ = {};
    readOnly_ = {};
    isReadOnly_ = false;
    position_ = 0;
    return block;
}

std::span<const uint8_t> TgMemoryStream::Memory() const {
    return isReadOnly_ ? readOnly_ : std::span<const uint8_t>(owned_);
}

size_t TgMemoryStream::Read(void* buffer, size_t count) {
    const auto memory = Memory();
    // Seek allows a position at or past the end; reading there gets nothing rather than failing.
    if (position_ >= memory.size()) return 0;
    const size_t n = std::min(count, memory.size() - position_);
    std::memcpy(buffer, memory.data() + position_, n);
    position_ += n;
    return n;
}

size_t TgMemoryStream::Write(const void* buffer, size_t count) {
    if (isReadOnly_ || count == 0) return 0;
    // When the position is past the end, resize zero-fills the gap between the old end and the
    // position.
    if (owned_.size() < position_ + count) owned_.resize(position_ + count);
    std::memcpy(owned_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

int64_t TgMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    const int64_t base = origin == SeekOrigin::Begin     ? 0
                         : origin == SeekOrigin::Current ? static_cast<int64_t>(position_)
                                                         : static_cast<int64_t>(Memory().size());
    // Keeps the sum below from overflowing int64; a negative target is then refused separately.
    if (offset > 0 && base > INT64_MAX - offset) return -1;
    const int64_t target = base + offset;
    if (target < 0) return -1;
    position_ = static_cast<size_t>(target);
    return target;
}

}  // namespace mv
