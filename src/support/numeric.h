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

// Round to nearest, ties to even (the default rounding mode is never changed).
inline int64_t Round(Extended x) { return std::llrint(x); }

// Trunc toward zero.
inline int64_t Trunc(Extended x) { return static_cast<int64_t>(x); }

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
