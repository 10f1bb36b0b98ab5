// The best series of grain trades, checked against trying every way of
// splitting them over a sweep of prices: the prices a game's float science
// values take, ties that round to the even side, and whole prices.
#include "engine/grain_trade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mv {
namespace {

constexpr int64_t kMostTons = 90;

// best[n]: the best of every split of n tons into trades, `better` choosing.
template <class Price, class Better>
std::vector<int64_t> EverySplit(Price price, Better better) {
    std::vector<int64_t> best(kMostTons + 1, 0);
    for (int64_t n = 1; n <= kMostTons; ++n) {
        best[n] = price(n);
        for (int64_t k = 1; k < n; ++k) best[n] = better(best[n], best[n - k] + price(k));
    }
    return best;
}

std::vector<Extended> Prices() {
    std::vector<Extended> prices{1.0L,    1.5L,     2.25L,  10.0L,  10.5L,  10.25L, 10.75L, 10.125L, 10.375L,
                                 10.875L, 10.0625L, 10.49L, 10.51L, 10.01L, 10.99L, 13.37L, 24.6L};
    // Float values as the sciences hold them, grown by their increments.
    for (float v = 10.0f; v < 40.0f; v = v + 0.37f + v / 50) prices.push_back(v);
    return prices;
}

TEST(GrainTrade, NoSeriesOfTradesBeatsTheBestAndTheBestIsReached) {
    for (const Extended v3 : Prices()) {
        SCOPED_TRACE(static_cast<double>(v3));
        const auto mostMoney = EverySplit([&](int64_t k) { return SaleIncomeAt(v3, k); },
                                          [](int64_t a, int64_t b) { return std::max(a, b); });
        const auto leastCost = EverySplit([&](int64_t k) { return PurchasePriceAt(v3, k); },
                                          [](int64_t a, int64_t b) { return std::min(a, b); });
        for (int64_t n = 0; n <= kMostTons; ++n) {
            ASSERT_EQ(BestSaleIncome(v3, n), mostMoney[n]) << n << " tons sold";
            ASSERT_EQ(CheapestPurchase(v3, n), leastCost[n]) << n << " tons bought";
        }
    }
}

// Far past the sweep the bound still follows the rate of the best small trade.
TEST(GrainTrade, LargeTradesKeepTheBestRate) {
    EXPECT_EQ(BestSaleIncome(10.0L, 2000000000), 20000000000);
    EXPECT_EQ(BestSaleIncome(10.5L, 3000000), 32000000);     // 3 tons bring 32 (31.5 to even)
    EXPECT_EQ(BestSaleIncome(10.6L, 1000000), 11000000);     // one ton at a time brings 11
    EXPECT_EQ(CheapestPurchase(10.25L, 1000000), 20000000);  // one ton costs 20 (20.5 to even)
    EXPECT_EQ(CheapestPurchase(10.375L, 3000000),
              62000000);  // 3 tons cost 62 where 62.25 is paid at once
}

}  // namespace
}  // namespace mv
