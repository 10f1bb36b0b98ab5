#pragma once
// PowerTrunc against MPFR over every count the rules raise to a power, shared
// by the test suite (small counts) and the benchmarks (the whole range).
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "support/exact_power.h"

namespace mv::test {

struct PowerSweep {
    int wrong = 0;
    std::string firstWrong;
    int64_t worstUlps = 0;  // of the fast estimate, in units of 2^-64
};

// The exact power to 128 bits, rounded down: its integer part is the exact one.
inline long double ExactPowerRoundedDown(double x, double e, int64_t& floor) {
    mpfr_t base, exponent, power;
    mpfr_inits2(128, base, exponent, power, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(base, x, MPFR_RNDN);
    mpfr_set_d(exponent, e, MPFR_RNDN);
    mpfr_pow(power, base, exponent, MPFR_RNDD);
    floor = static_cast<int64_t>(mpfr_get_ui(power, MPFR_RNDD));
    const long double value = mpfr_get_ld(power, MPFR_RNDN);
    mpfr_clears(base, exponent, power, static_cast<mpfr_ptr>(nullptr));
    return value;
}

// Counts 2..lastCount with the exponents of the salaries and the computer's
// grudges, and speeds in tenths (count/2 x 0.3) with the price's 1.15.
inline PowerSweep SweepPowers(int lastCount) {
    PowerSweep sweep;
    for (const double e : {1.6, 1.8, 1.15, 3.0}) {
        for (int n = 2; n <= lastCount; ++n) {
            const double x = e == 1.15 && n % 2 == 0 ? static_cast<double>(n / 2 * 0.3L) : n;
            int64_t floor = 0;
            const long double exact = ExactPowerRoundedDown(x, e, floor);
            const int64_t got = PowerTrunc(x, e);
            if (got != floor && sweep.wrong++ == 0) {
                std::ostringstream text;
                text.precision(17);
                text << x << "^" << e << " gave " << got << ", not " << floor;
                sweep.firstWrong = text.str();
            }
            const long double estimate = power_detail::ExpOf(power_detail::ExponentOf(x, e));
            const auto ulps = static_cast<int64_t>(std::fabs(estimate - exact) / exact / 0x1p-64L);
            if (ulps > sweep.worstUlps) sweep.worstUlps = ulps;
        }
    }
    return sweep;
}

}  // namespace mv::test
