#pragma once
// The rules compute in three precisions and two rounding modes; these helpers
// keep every formula explicit about which one it uses.
#include <cmath>
#include <cstdint>
#include <limits>

namespace mv {

// Extended values are the 80-bit x87 format.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "long double must be 80-bit extended");

namespace detail {
// Values past the 64-bit range (or not a number) come only from damaged data; they
// stay at the limit (0 for NaN) instead of making the conversion undefined.
constexpr Extended kTwoTo63 = 9223372036854775808.0L;
inline bool OutOfRange(Extended x, int64_t& limit) {
    if (x != x) return limit = 0, true;
    if (x >= kTwoTo63) return limit = std::numeric_limits<int64_t>::max(), true;
    if (x < -kTwoTo63) return limit = std::numeric_limits<int64_t>::min(), true;
    return false;
}
}  // namespace detail

// Round to nearest, ties to even (the default rounding mode is never changed).
inline int64_t Round(Extended x) {
    int64_t limit;
    return detail::OutOfRange(x, limit) ? limit : std::llrint(x);
}

// Trunc toward zero.
inline int64_t Trunc(Extended x) {
    int64_t limit;
    return detail::OutOfRange(x, limit) ? limit : static_cast<int64_t>(x);
}

// Narrowing where an overflow would be a fault rather than a rule: stays at the limit.
inline int32_t SaturateToI32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Narrowing where the rules keep the low bits of a value (history fields, checksums).
inline uint16_t Low16(int64_t v) { return static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu); }
inline uint8_t Low8(int64_t v) { return static_cast<uint8_t>(static_cast<uint64_t>(v) & 0xFFu); }

}  // namespace mv
