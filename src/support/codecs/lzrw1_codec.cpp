#include "support/codecs/lzrw1_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace mv {

namespace {

constexpr size_t kMaxDistance = 4095;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 18;
constexpr size_t kMinRun = 16;
constexpr size_t kMaxRun = 4095;
constexpr int kItemsPerGroup = 16;
constexpr uint16_t kEmptySlot = 0xFFFF;

void Put16(uint8_t* at, unsigned value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

unsigned Get16(const uint8_t* at) { return static_cast<unsigned>(at[0]) << 8 | at[1]; }

static_assert(std::endian::native == std::endian::little, "the first differing byte is the lowest");

uint64_t Load64(const uint8_t* at) {
    uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// How many of the first `limit` bytes of a and b agree, eight at a time.
size_t CommonLength(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
    for (; n + 8 <= limit; n += 8) {
        const uint64_t difference = Load64(a + n) ^ Load64(b + n);
        if (difference != 0) return n + static_cast<size_t>(std::countr_zero(difference)) / 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// CommonLength for the short limit of a copy, without a loop while 18 bytes remain.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit) {
    if (limit < kMaxMatch) return CommonLength(a, b, limit);
    const uint64_t first = Load64(a) ^ Load64(b);
    if (first != 0) return static_cast<size_t>(std::countr_zero(first)) / 8;
    const uint64_t second = Load64(a + 8) ^ Load64(b + 8);
    if (second != 0) return 8 + static_cast<size_t>(std::countr_zero(second)) / 8;
    return a[16] != b[16] ? 16 : a[17] != b[17] ? 17 : 18;
}

// The length of the run starting at x when it is long enough for a run item,
// else 0. Each byte of a run equals the one before it.
size_t RunItemLength(const uint8_t* source, size_t x, size_t size) {
    const size_t limit = std::min(kMaxRun, size - x);
    if (limit < kMinRun) return 0;
    // Most positions start no run: sixteen bytes settle that in two loads.
    const uint64_t pattern = source[x] * 0x0101010101010101ull;
    if (Load64(source + x) != pattern || Load64(source + x + 8) != pattern) return 0;
    return kMinRun + CommonLength(source + x + kMinRun, source + x + kMinRun - 1, limit - kMinRun);
}

// The match length (0 for none) of the three bytes at `position`, looked up in
// the hash table, which then points at `position`.
size_t FindMatch(uint16_t* table, const uint8_t* source, size_t position, size_t size, size_t& matchPosition) {
    // Fewer than three bytes left can only be literals; the hash would read past the end.
    if (position + kMinMatch > size) return 0;
    const uint8_t* at = source + position;
    const uint32_t mixed = ((static_cast<uint32_t>(at[0]) << 4 ^ at[1]) << 4) ^ at[2];
    const uint32_t key = ((mixed * 40543u) >> 4) & 0xFFF;
    const uint16_t previous = table[key];
    table[key] = static_cast<uint16_t>(position);
    if (previous == kEmptySlot || position - previous > kMaxDistance) return 0;
    const size_t length = MatchLength(at, source + previous, std::min(kMaxMatch, size - position));
    if (length < kMinMatch) return 0;
    matchPosition = previous;
    return length;
}

// Repeats `length` (3..18) bytes from `distance` back at `to`, where `room`
// bytes may be written. The copy may overlap what it produces, so no piece is
// longer than the distance and each reads only bytes already in place.
void CopyMatch(uint8_t* to, size_t distance, size_t length, size_t room) {
    const uint8_t* from = to - distance;
    if (distance >= 16 && room >= 18) {
        // Fixed moves cover every length; what lies past it is overwritten later.
        // The short second one reads within the first's store when that is near.
        std::memcpy(to, from, 16);
        std::memcpy(to + 16, from + 16, 2);
    } else if (distance >= 8 && room >= 24) {
        std::memcpy(to, from, 8);
        std::memcpy(to + 8, from + 8, 8);
        std::memcpy(to + 16, from + 16, 8);
    } else if (distance == 1) {
        std::memset(to, *from, length);
    } else {
        for (size_t k = 0; k < length; k += distance) std::memcpy(to + k, from + k, std::min(distance, length - k));
    }
}

// Writes `count` copies of `byte` at `to`, where `room` bytes may be written:
// short runs in fixed 16-byte stores, which beat a string instruction's start.
void FillRun(uint8_t* to, uint8_t byte, size_t count, size_t room) {
    if (count > 128 || room < count + 15) {
        std::memset(to, byte, count);
        return;
    }
    uint8_t pattern[16];
    std::memset(pattern, byte, sizeof pattern);
    for (size_t k = 0; k < count; k += 16) std::memcpy(to + k, pattern, 16);
}

}  // namespace

bool TLZR::GetMatch(const uint8_t* source, size_t position, size_t size, size_t& matchPosition, size_t& matchLength) {
    const size_t length = FindMatch(hashTable_.data(), source, position, size, matchPosition);
    if (length == 0) return false;
    matchLength = length;
    return true;
}

uint16_t TLZR::Compression(const uint8_t* source, size_t size, uint8_t* output) {
    if (size > kLzrBlockSize) throw std::invalid_argument("LZRW1-RL block source over 32768 bytes");
    hashTable_.fill(kEmptySlot);
    uint16_t* const table = hashTable_.data();
    output[0] = kLzrFlagCompressed;
    size_t controlAt = 1;
    size_t y = 3;
    size_t x = 0;
    unsigned control = 0;
    int items = 0;
    while (x < size) {
        if (y > size) break;  // the block would not be smaller than its source
        if (items == kItemsPerGroup) {
            Put16(output + controlAt, control);
            controlAt = y;
            y += 2;
            control = 0;
            items = 0;
        }
        const size_t run = RunItemLength(source, x, size);
        size_t matchPosition = 0;
        size_t matchLength = 0;
        if (run != 0) {
            output[y] = 0;
            Put16(output + y + 1, static_cast<unsigned>(run - kMinRun));
            output[y + 3] = source[x];
            y += 4;
            x += run;
            control = control << 1 | 1;
        } else if ((matchLength = FindMatch(table, source, x, size, matchPosition)) != 0) {
            Put16(output + y, static_cast<unsigned>((x - matchPosition) << 4 | (matchLength - kMinMatch)));
            y += 2;
            x += matchLength;
            control = control << 1 | 1;
        } else {
            output[y++] = source[x++];
            control <<= 1;
        }
        ++items;
    }
    Put16(output + controlAt, control << (kItemsPerGroup - items));
    if (y > size) {
        output[0] = kLzrFlagStored;
        if (size > 0) std::memcpy(output + 1, source, size);
        return static_cast<uint16_t>(size + 1);
    }
    return static_cast<uint16_t>(y);
}

std::optional<size_t> TLZR::Decompression(const uint8_t* block, size_t size, uint8_t* output) const {
    if (size <= 1) return 0;
    if (block[0] == kLzrFlagStored) {
        if (size - 1 > kLzrBlockSize) return std::nullopt;
        std::memcpy(output, block + 1, size - 1);
        return size - 1;
    }
    if (block[0] != kLzrFlagCompressed || size < 3) return std::nullopt;
    // The control word's unread bits at the top of its 16.
    uint16_t control = static_cast<uint16_t>(Get16(block + 1));
    int bitsLeft = kItemsPerGroup;
    size_t in = 3;
    size_t out = 0;
    while (in < size) {
        if (bitsLeft == 0) {
            if (size - in < 2) return std::nullopt;
            control = static_cast<uint16_t>(Get16(block + in));
            in += 2;
            bitsLeft = kItemsPerGroup;
        }
        if ((control & 0x8000) == 0) {
            // The literals up to the next copy or run go in one piece; the block may end among
            // them.
            const int wanted = std::min(std::countl_zero(control), bitsLeft);
            const size_t n = std::min(static_cast<size_t>(wanted), size - in);
            // A control word closing the block announces an item that is not there.
            if (n == 0 || n > kLzrBlockSize - out) return std::nullopt;
            if (n <= 16 && size - in >= 16 && kLzrBlockSize - out >= 16) {
                std::memcpy(output + out, block + in,
                            16);  // a fixed size is one move; the excess is overwritten later
            } else {
                std::memcpy(output + out, block + in, n);
            }
            in += n;
            out += n;
            control = static_cast<uint16_t>(control << wanted);
            bitsLeft -= wanted;
            continue;
        }
        control = static_cast<uint16_t>(control << 1);
        --bitsLeft;
        if (size - in < 2) return std::nullopt;
        const unsigned value = Get16(block + in);
        in += 2;
        const size_t distance = value >> 4;
        if (distance != 0) {
            const size_t length = (value & 15) + kMinMatch;
            if (distance > out || length > kLzrBlockSize - out) return std::nullopt;
            CopyMatch(output + out, distance, length, kLzrBlockSize - out);
            out += length;
        } else {
            if (size - in < 2) return std::nullopt;
            const size_t count = (value << 8 | block[in]) + kMinRun;
            const uint8_t byte = block[in + 1];
            in += 2;
            if (count > kLzrBlockSize - out) return std::nullopt;
            FillRun(output + out, byte, count, kLzrBlockSize - out);
            out += count;
        }
    }
    return out;
}

}  // namespace mv
