#pragma once
// Whole parts of powers that every machine agrees on. Salaries and prices are
// Trunc(x^e); the C library's exp and log differ in their last bits from one
// processor to the next, and near a whole number those bits pick the answer.
// Here the exact power decides: a fast estimate with a proven error bound where
// it is far enough from a whole number, a correctly rounded library otherwise.
#include <cstdint>

namespace mv {

// The integer part of the exact power x^e of the two doubles: 0 for x <= 0 or
// a NaN, held at the int64 limit above it.
int64_t PowerTrunc(double x, double e);

namespace power_detail {

// Relative error bound of ExpOf(ExponentOf(x, e)) against the exact x^e.
inline constexpr long double kApproximationBound = 0x1p-52L;

// e * ln(x) for a finite x > 0 and a finite e, from + - * / alone.
long double ExponentOf(double x, double e);

// exp(t) for 0 <= t <= 44, from + - * / alone.
long double ExpOf(long double t);

// floor(x^e) decided by a correctly rounded power, held at the int64 limit; x > 0.
int64_t FloorPowerCorrectlyRounded(double x, double e);

}  // namespace power_detail
}  // namespace mv
