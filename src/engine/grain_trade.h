#pragma once
// The best a series of the economy tab's grain trades can do. Each sale or
// purchase rounds its own price, so a trade split into smaller ones can gain
// on the rounding; the server bounds a returned move by these amounts.
#include <cstdint>

#include "support/numeric.h"

namespace mv {

// What selling `tons` in one go brings, and what buying them costs, at the
// grain price `v3` (money per ton).
int64_t SaleIncomeAt(Extended v3, int64_t tons);
int64_t PurchasePriceAt(Extended v3, int64_t tons);

// The most that any series of sales of `tons` in all brings, and the least
// that any series of purchases of `tons` costs. For a price of at least 1.
int64_t BestSaleIncome(Extended v3, int64_t tons);
int64_t CheapestPurchase(Extended v3, int64_t tons);

}  // namespace mv
