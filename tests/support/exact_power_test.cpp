#include "support/exact_power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "power_sweep.h"

namespace mv {
namespace {

using power_detail::FloorPowerCorrectlyRounded;

constexpr int64_t kLimit = std::numeric_limits<int64_t>::max();

TEST(PowerTrunc, HardCasesTakeTheIntegerPartOfTheExactPower) {
    const struct {
        double x, e;
        int64_t expected;
    } cases[] = {
        {0, 1.6, 0},
        {-5, 1.6, 0},
        {std::nan(""), 1.6, 0},
        {2, std::nan(""), 0},
        {1, 1.6, 1},
        {1, 1.8, 1},
        {5, 0, 1},
        {9, 1.6, 33},
        {30, 1.8, 455},
        {100, 1.6, 1584},
        {1000, 1.8, 251188},
        {3000, 1.15, 9969},
        {0.3, 1.15, 0},
        {200000, 1.8, 3482202253},  // beyond 32 bits: a large army's pay
        {2147483647, 1.8, 62729779026902167},
        // Whole powers are whole numbers, not one below.
        {2, 3, 8},
        {3, 3, 27},
        {7, 3, 343},
        {10, 3, 1000},
        {21, 3, 9261},
        {4, 1.5, 8},
        {4, 0.5, 2},
        {0.25, -1.5, 8},
        // Just below and just above a whole number.
        {0x1.7ffffffffffffp+1, 3, 26},  // 26.99999999999998801
        {0x1.8000000000001p+1, 3, 27},  // 27.00000000000001199
        {0x1.0000000000001p+0, 2, 1},   // 1 + 2^-51
        {0x1p-1074, -0.01, 1710},       // the smallest double
        // Below 1, and the 64-bit limit.
        {10, -1, 0},
        {0.5, 2, 0},
        {2, 62, int64_t{1} << 62},
        {2, 62.99999, 9223308105533098834},  // 3 x 10^13 below the limit
        {0.5, -62.5, 6521908912666391106},
        {2, 63, kLimit},
        {3037000500, 2, kLimit},
        {1e300, 1.6, kLimit},
        {2, 1e300, kLimit},
        {std::numeric_limits<double>::infinity(), 1.8, kLimit},
        {std::numeric_limits<double>::infinity(), -1.8, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PowerTrunc(c.x, c.e), c.expected) << c.x << "^" << c.e;
        if (c.x > 0 && std::isfinite(c.x) && std::isfinite(c.e)) {
            EXPECT_EQ(FloorPowerCorrectlyRounded(c.x, c.e), c.expected) << c.x << "^" << c.e;
        }
    }
}

// The whole range of the rules is swept beside the benchmarks (BM_PowerTruncSweep).
TEST(PowerTrunc, AgreesWithTheExactPowerForSmallCounts) {
    const test::PowerSweep sweep = test::SweepPowers(5000);
    EXPECT_EQ(sweep.wrong, 0) << sweep.firstWrong;
    // The proof allows 470 units of 2^-64; kApproximationBound is 4096.
    EXPECT_LE(sweep.worstUlps, 470);
}

}  // namespace
}  // namespace mv
