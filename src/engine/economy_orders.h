#pragma once
// The economy orders a human gives for his state during the move, with the
// forecast the economy tab shows: sowing, grain trade, training peasants and
// sending scientists or soldiers back to the fields. Each order changes the
// state's record at once; the sliders' maxima keep orders within the stock.
#include <cstdint>
#include <optional>

namespace mv {

// Training a peasant costs this much, whatever he becomes.
constexpr double kTrainingPrice = 100.0;
// Training never takes the scientists or the soldiers past this many.
constexpr int32_t kTrainingCap = 40000;

enum class TrainedRole { Scientists, Soldiers };

// Next year as the tab forecasts it from this year's orders.
struct EconomyForecast {
    int64_t population;     // peasants, scientists and soldiers
    int64_t maxPopulation;  // territory x density
    int64_t nextGrain;      // twice the harvest of the sown fields
    int64_t growth;
    int64_t scienceCost;  // salaries
    int64_t armyCost;
    int64_t balance;  // harvest income less the salaries
};
EconomyForecast ForecastEconomy(int s);

int64_t TrainingCost(int32_t count);
int64_t SeedGrain(int s, int32_t fields);
int64_t SaleIncome(int s, int32_t tons);
// Grain is bought at twice the price it sells for.
int64_t PurchasePrice(int s, int32_t tons);
int32_t PurchaseMaximum(int s);

// The most peasants state s may train: as many as the money pays for, up to
// the cap and the peasants, while next year's salaries stay covered by this
// year's money after the training plus the harvest's income.
int32_t TrainingMaximum(int s, TrainedRole role);
// The most, up to `maximum`, that the money alone pays for with next year's
// salaries and without the harvest; nothing when the maximum is below 1.
std::optional<int32_t> AffordableTraining(int s, TrainedRole role, int32_t maximum);

void Sow(int s, int32_t fields);
void SellGrain(int s, int32_t tons);
void BuyGrain(int s, int32_t tons);
// False, with nothing changed, when the money does not pay for it.
bool Train(int s, TrainedRole role, int32_t count);
// Free scientists or soldiers back to the fields.
void Dismiss(int s, TrainedRole role, int32_t count);

}  // namespace mv
