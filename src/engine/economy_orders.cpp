/*
 * Carries out a human player's economy orders directly on the state's record in mGos and works out
 * the numbers the economy tab shows beforehand. The forecast and the slider maxima use the same
 * agrarian and financial values and the same salary exponents as the yearly economy. Only training
 * refuses an order the money cannot cover; the other orders take their amounts as given, and the
 * maxima computed here are what keep them within the stock.
 */
#include "engine/economy_orders.h"

#include <algorithm>

#include "engine/economy.h"
#include "engine/game_data.h"
#include "engine/grain_trade.h"
#include "engine/state_helpers.h"
#include "support/exact_power.h"
#include "support/numeric.h"

namespace mv {

namespace {

// Must stay equal to the exponents of the yearly salary groups, or the forecast and the maxima
// disagree with what the year's end pays.
constexpr double kScienceExponent = 1.6;
constexpr double kArmyExponent = 1.8;

Extended ScienceValue(const TGos& g, int k) { return g.Science[k].Value; }

// The money the sown fields bring next year, before salaries.
Extended HarvestIncome(const TGos& g) {
    // The sown fields' crop at the agrarian value, priced at the financial value, taken over
    // FieldsSown as it stands.
    return static_cast<Extended>(g.FieldsSown) * ScienceValue(g, kAgrarianLevel) * ScienceValue(g, kFinancialLevel);
}

int64_t Salaries(int32_t scientists, int32_t soldiers) {
    return PowerTrunc(scientists, kScienceExponent) + PowerTrunc(soldiers, kArmyExponent);
}

// Salaries with `added` more of the trained role.
int64_t SalariesAfterTraining(const TGos& g, TrainedRole role, int32_t added) {
    return role == TrainedRole::Scientists ? Salaries(g.Scientists + added, g.Soldiers)
                                           : Salaries(g.Scientists, g.Soldiers + added);
}

int32_t& Trained(TGos& g, TrainedRole role) { return role == TrainedRole::Scientists ? g.Scientists : g.Soldiers; }
int32_t& FreeOf(TGos& g, TrainedRole role) {
    return role == TrainedRole::Scientists ? g.FreeScientists : g.FreeSoldiers;
}

}  // namespace

EconomyForecast ForecastEconomy(int s) {
    const TGos& g = mGos[s];
    EconomyForecast f{};
    f.population = Population(s);
    f.maxPopulation = Round(static_cast<Extended>(g.Territory) * ScienceValue(g, kPopulationDensity));
    f.nextGrain = GrainHarvest(g);
    // The same growth the year grants, before the cap GrowPopulation applies; maxPopulation shows
    // that cap beside it.
    f.growth = Round(static_cast<Extended>(f.population) * ScienceValue(g, kPopulationGrowth) / 100 + 1);
    f.scienceCost = PowerTrunc(g.Scientists, kScienceExponent);
    f.armyCost = PowerTrunc(g.Soldiers, kArmyExponent);
    f.balance = Round(HarvestIncome(g) - static_cast<Extended>(f.scienceCost) - static_cast<Extended>(f.armyCost));
    return f;
}

int64_t TrainingCost(int32_t count) { return HireCost(count, kTrainingPrice); }

int64_t SeedGrain(int s, int32_t fields) {
    return Trunc(static_cast<Extended>(fields) * ScienceValue(mGos[s], kAgrarianLevel));
}

int64_t SaleIncome(int s, int32_t tons) { return SaleIncomeAt(ScienceValue(mGos[s], kFinancialLevel), tons); }

int64_t PurchasePrice(int s, int32_t tons) { return PurchasePriceAt(ScienceValue(mGos[s], kFinancialLevel), tons); }

int32_t PurchaseMaximum(int s) {
    const TGos& g = mGos[s];
    const Extended tonPrice = ScienceValue(g, kFinancialLevel) * 2.0;
    // A worthless grain price would offer endless grain; offer none.
    if (!(tonPrice > 0)) return 0;
    // Negative money offers zero tons rather than a negative amount.
    return SaturateToI32(std::max<int64_t>(0, Trunc(static_cast<Extended>(g.Money) / tonPrice)));
}

int32_t TrainingMaximum(int s, TrainedRole role) {
    TGos& g = mGos[s];
    // Starts from what the money buys at the price of one trainee, e.g. 1000 $ at 100 a head gives
    // 10, then takes the cap less those already trained.
    int64_t n = std::max<int64_t>(0, Trunc(static_cast<Extended>(g.Money) / static_cast<Extended>(TrainingCost(1))));
    n = std::min<int64_t>(n, kTrainingCap - int64_t{Trained(g, role)});
    const Extended means = HarvestIncome(g) + static_cast<Extended>(g.Money);
    // Steps down one at a time until next year's salaries fit the harvest income plus the money
    // left after training.
    while (n > 0 && static_cast<Extended>(SalariesAfterTraining(g, role, static_cast<int32_t>(n))) >
                        means - static_cast<Extended>(TrainingCost(static_cast<int32_t>(n))))
        --n;
    n = std::min<int64_t>(n, g.Peasants);
    return static_cast<int32_t>(std::max<int64_t>(n, 0));
}

std::optional<int32_t> AffordableTraining(int s, TrainedRole role, int32_t maximum) {
    if (maximum < 1) return std::nullopt;
    TGos& g = mGos[s];
    const auto paidFor = [&](int32_t count) {
        return int64_t{g.Money} - TrainingCost(count) - SalariesAfterTraining(g, role, count) >= 0;
    };
    // Stops at the first count the money cannot cover, so 0 comes back, not nothing, when even one
    // is too dear.
    for (int32_t count = 1; count <= maximum; ++count)
        if (!paidFor(count)) return count - 1;
    return maximum;
}

void Sow(int s, int32_t fields) {
    TGos& g = mGos[s];
    // The grain is not checked here; the caller's maximum must keep the seed within the stock.
    g.Grain = SaturateToI32(g.Grain - SeedGrain(s, fields));
    // FieldsSown is 16 bits wide, so the sum is cut to that width.
    g.FieldsSown = static_cast<uint16_t>(g.FieldsSown + fields);
}

void SellGrain(int s, int32_t tons) {
    TGos& g = mGos[s];
    // The tons must not exceed the grain held; only the money is saturated.
    g.Money = SaturateToI32(g.Money + SaleIncome(s, tons));
    g.Grain -= tons;
}

void BuyGrain(int s, int32_t tons) {
    TGos& g = mGos[s];
    // Money stops at zero even if the price exceeds it, and the grain is added regardless.
    g.Money = SaturateToI32(std::max<int64_t>(0, g.Money - PurchasePrice(s, tons)));
    g.Grain = SaturateToI32(int64_t{g.Grain} + tons);
}

bool Train(int s, TrainedRole role, int32_t count) {
    TGos& g = mGos[s];
    const int64_t cost = TrainingCost(count);
    if (cost > g.Money) return false;
    g.Money = static_cast<int32_t>(g.Money - cost);
    // Trainees leave the peasants and join the role's free pool, so the total still equals the
    // free part plus the assigned part.
    Trained(g, role) += count;
    FreeOf(g, role) += count;
    g.Peasants -= count;
    return true;
}

void Dismiss(int s, TrainedRole role, int32_t count) {
    TGos& g = mGos[s];
    // Only free members can be dismissed, so the count must not exceed the free pool; lowering
    // total and free together leaves the fronts and the soldier sum intact.
    FreeOf(g, role) -= count;
    Trained(g, role) -= count;
    g.Peasants += count;
}

}  // namespace mv
