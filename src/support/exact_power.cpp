#include "support/exact_power.h"

#include <mpfr.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "support/numeric.h"

namespace mv {
namespace power_detail {
namespace {

// Error bound, in units u = 2^-64 of extended precision (each + - * / is off
// by at most u relative; frexp, ldexp and llrint are exact):
// - ln m by its series: s = (m-1)/(m+1) one rounding, the series in s^2 under
//   2u (its terms past the first add less than 1/100), the product one more: 5u.
// - ln x = k ln2 + ln m: |ln m| <= |ln x| because |ln m| <= ln2/2, k*kLn2High is
//   exact and two sums follow: 8u of |ln x|. Times e: 9u of |t|, at most 401u
//   for t <= 44.5, which is a relative error of exp(t) of the same size.
// - exp(r) for |r| <= ln2/2 by Horner's rule over 17 terms: 66u; r itself 1u.
// In all under 470u, about 2^-55.1: kApproximationBound = 2^-52 leaves 8x.
constexpr long double kLn2High = 0x1.62e42fefa39efp-1;  // 53 bits: k * kLn2High is exact
constexpr long double kLn2Low = 0xd.5e4f1d9cc01f97bp-59L;
constexpr long double kInverseLn2 = 0xb.8aa3b295c17f0bcp-3L;
constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;

// 1/(2i+1): atanh(s)/s = sum of s^(2i)/(2i+1); 14 terms reach 2^-71 for |s| <= 0.1716.
constexpr std::array<long double, 14> kOddReciprocals = [] {
    std::array<long double, 14> c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = 1.0L / static_cast<long double>(2 * i + 1);
    return c;
}();

// 1/n!: 17 terms reach 2^-73 for |r| <= 0.347.
constexpr std::array<long double, 17> kFactorialReciprocals = [] {
    std::array<long double, 17> c{};
    long double factorial = 1;
    for (std::size_t n = 0; n < c.size(); ++n) {
        if (n > 0) factorial *= static_cast<long double>(n);
        c[n] = 1.0L / factorial;
    }
    return c;
}();

}  // namespace

long double ExponentOf(double x, double e) {
    int k = 0;
    double m = std::frexp(x, &k);  // x = m * 2^k, m in [0.5, 1)
    if (m < kSqrtHalf) {
        m *= 2;
        --k;
    }
    // ln m = 2 atanh(s) for m in [0.707, 1.415): |s| <= 0.1716.
    const long double s = (static_cast<long double>(m) - 1) / (static_cast<long double>(m) + 1);
    const long double z = s * s;
    long double series = kOddReciprocals.back();
    for (std::size_t i = kOddReciprocals.size() - 1; i-- > 0;) series = series * z + kOddReciprocals[i];
    const long double lnM = (2 * s) * series;
    const long double lnX = k * kLn2High + (k * kLn2Low + lnM);
    return static_cast<long double>(e) * lnX;
}

long double ExpOf(long double t) {
    const int64_t j = std::llrint(t * kInverseLn2);
    const long double r = (t - j * kLn2High) - j * kLn2Low;
    long double sum = kFactorialReciprocals.back();
    for (std::size_t n = kFactorialReciprocals.size() - 1; n-- > 0;) sum = sum * r + kFactorialReciprocals[n];
    return std::ldexp(sum, static_cast<int>(j));
}

int64_t FloorPowerCorrectlyRounded(double x, double e) {
    // 64 bits hold every double and every whole number below 2^64, so rounding
    // the power down keeps its integer part.
    mpfr_t base, exponent, power;
    mpfr_inits2(64, base, exponent, power, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(base, x, MPFR_RNDN);
    mpfr_set_d(exponent, e, MPFR_RNDN);
    mpfr_pow(power, base, exponent, MPFR_RNDD);
    const int64_t floor = mpfr_cmp_d(power, 0x1p63) >= 0 ? std::numeric_limits<int64_t>::max()
                                                         : static_cast<int64_t>(mpfr_get_ui(power, MPFR_RNDD));
    mpfr_clears(base, exponent, power, static_cast<mpfr_ptr>(nullptr));
    return floor;
}

}  // namespace power_detail

namespace {

constexpr int64_t kLimit = std::numeric_limits<int64_t>::max();

// x^e for whole x >= 2 and whole e >= 1, exactly in integers.
int64_t WholePower(double x, double e) {
    if (x >= 0x1p63 || e >= 64) return kLimit;
    const auto base = static_cast<uint64_t>(x);
    uint64_t power = 1;
    for (int i = 0; i < static_cast<int>(e); ++i)
        if (__builtin_mul_overflow(power, base, &power) || power > static_cast<uint64_t>(kLimit)) return kLimit;
    return static_cast<int64_t>(power);
}

// x^e for the rest: an estimate where it decides, MPFR where it does not.
int64_t PowerOfFraction(double x, double e) {
    using namespace power_detail;
    const long double t = ExponentOf(x, e);
    if (t > 44) return kLimit;  // beyond ln 2^63 = 43.67 whatever its last bits
    const long double estimate = ExpOf(t);
    // The exact power lies within one bound of the estimate; twice that covers
    // the rounding of the two ends as well.
    const long double spread = estimate * (2 * kApproximationBound);
    const long double low = estimate - spread;
    const long double high = estimate + spread;
    if (low >= detail::kTwoTo63) return kLimit;
    if (high < detail::kTwoTo63 && Trunc(low) == Trunc(high)) return Trunc(low);
    return FloorPowerCorrectlyRounded(x, e);
}

}  // namespace

int64_t PowerTrunc(double x, double e) {
    using namespace power_detail;
    if (!(x > 0) || e != e) return 0;
    if (x == 1 || e == 0) return 1;
    if ((x > 1) != (e > 0)) return 0;  // the power lies below 1
    if (std::isinf(x) || std::isinf(e)) return kLimit;
    // Whole powers of whole numbers land on a whole number, where no estimate can decide.
    if (x == std::trunc(x) && e == std::trunc(e)) return WholePower(x, e);

    // The game asks the same powers again and again (each state's salaries several
    // times a year), so recent answers are kept; a power never changes.
    struct Remembered {
        double x = 0, e = 0;  // x = 0 never gets this far, so an empty slot matches nothing
        int64_t power = 0;
    };
    thread_local std::array<Remembered, 256> remembered{};
    const uint64_t key = std::bit_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ std::bit_cast<uint64_t>(e);
    Remembered& slot = remembered[(key ^ key >> 29) * 0xBF58476D1CE4E5B9ull >> 56];
    if (slot.x == x && slot.e == e) return slot.power;
    slot = {x, e, PowerOfFraction(x, e)};
    return slot.power;
}

}  // namespace mv
