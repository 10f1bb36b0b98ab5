#include "engine/grain_trade.h"

#include <algorithm>
#include <functional>

namespace mv {

namespace {

using Gain = std::function<int64_t(int64_t)>;

// The smallest trade whose gain reaches `wanted`; 0 when none up to `total` does.
// Gains never fall as a trade grows.
int64_t SmallestTradeGaining(int64_t wanted, int64_t total, const Gain& gain) {
    if (total < 1 || gain(total) < wanted) return 0;
    int64_t low = 1, high = total;
    while (low < high) {
        const int64_t mid = low + (high - low) / 2;
        if (gain(mid) >= wanted)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

// The most that splitting `total` into trades gains, when a trade of k gains the
// rounding of k x some fraction (0..k). Trades that gain j each need at least j
// times the size of the smallest that gains 1, so the best rate is that one's,
// except where a tie rounds to the even side and two comes early; either rate
// is reached by trades of its size and one for what is left.
int64_t BestSplitGain(int64_t total, const Gain& gain) {
    const int64_t one = SmallestTradeGaining(1, total, gain);
    if (one == 0) return 0;
    int64_t best = total / one;
    if (const int64_t two = SmallestTradeGaining(2, total, gain); two != 0 && two < 2 * one)
        best = std::max(best, 2 * total / two);
    return best;
}

}  // namespace

int64_t SaleIncomeAt(Extended v3, int64_t tons) { return Round(static_cast<Extended>(tons) * v3); }

int64_t PurchasePriceAt(Extended v3, int64_t tons) { return Round(static_cast<Extended>(tons) * v3 * 2.0); }

int64_t BestSaleIncome(Extended v3, int64_t tons) {
    // Whole money per ton, and what each sale's rounding adds to it.
    const int64_t whole = Trunc(v3);
    return tons * whole + BestSplitGain(tons, [&](int64_t k) { return SaleIncomeAt(v3, k) - k * whole; });
}

int64_t CheapestPurchase(Extended v3, int64_t tons) {
    // A whole money unit per ton above the price, and what each purchase's rounding saves on it.
    const int64_t above = Trunc(v3 * 2.0) + 1;
    return tons * above - BestSplitGain(tons, [&](int64_t k) { return k * above - PurchasePriceAt(v3, k); });
}

}  // namespace mv
