// PowerTrunc beside the C library's exp(e ln x) it replaced, and the sweep of
// the rules' whole range against MPFR (too long for the test suite).
#include <benchmark/benchmark.h>

#include <cmath>

#include "support/exact_power.h"
#include "support/numeric.h"
#include "support/power_sweep.h"

namespace mv {
namespace {

// Salaries of every army size up to 4096 with both exponents.
template <typename Power>
void PowerOverCounts(benchmark::State& state, Power power) {
    for (auto _ : state) {
        int64_t sum = 0;
        for (int n = 1; n <= 4096; ++n) sum += power(n, 1.6) + power(n, 1.8);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2 * 4096);
}

void BM_PowerTrunc(benchmark::State& state) { PowerOverCounts(state, PowerTrunc); }
BENCHMARK(BM_PowerTrunc);

// The yardstick: fast, but its last bits (and so some integer parts) depend on the processor.
void BM_PowerTruncLibm(benchmark::State& state) {
    PowerOverCounts(state, [](double x, double e) {
        return Trunc(std::exp(static_cast<Extended>(e) * std::log(static_cast<Extended>(x))));
    });
}
BENCHMARK(BM_PowerTruncLibm);

void BM_PowerTruncSweep(benchmark::State& state) {
    for (auto _ : state) {
        const test::PowerSweep sweep = test::SweepPowers(200000);
        if (sweep.wrong != 0) state.SkipWithError(("disagrees with MPFR: " + sweep.firstWrong).c_str());
        state.counters["worst_ulps"] = static_cast<double>(sweep.worstUlps);
    }
}
BENCHMARK(BM_PowerTruncSweep)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace mv
