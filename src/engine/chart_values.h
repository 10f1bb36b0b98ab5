#pragma once
// What the charts plot: for each of twelve criteria, a state's value in every
// year's chart record and in its record now.
#include <cstdint>
#include <vector>

#include "engine/game_data.h"

namespace mv {

// In the order the charts list them; the first six are the sciences.
enum ChartCriterion : int {
    kChartGrainHarvested = 6,
    kChartTerritory = 7,
    kChartPeasants = 8,
    kChartSoldiers = 9,
    kChartScientists = 10,
    kChartPopulation = 11,
};
constexpr int kChartCriterionCount = 12;

// The criterion's value in one year's chart record.
int64_t HistoryChartValue(int criterion, const THistoryRec& year);
// The same criterion in a state's record now (the grain store stands for the harvest).
int64_t LiveChartValue(int criterion, const TGos& state);

// The line of state s: nothing before year 2; then point 0 (year 1 again),
// points 1..Year - 1 (one per past year) and point Year (the state now, 0
// once it is destroyed).
std::vector<int64_t> ChartPoints(int criterion, int s);

}  // namespace mv
