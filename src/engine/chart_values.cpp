/*
 * Turns a state's yearly chart records and its live record into the numbers the charts plot. The
 * two value functions read the same criteria from the two record types. ChartPoints strings them
 * into one line per state from the globals Year, History and mGos.
 */
#include "engine/chart_values.h"

#include <algorithm>

namespace mv {

int64_t HistoryChartValue(int criterion, const THistoryRec& year) {
    // Criteria below kScienceCount index the science arrays directly. A negative or unknown
    // criterion reaches the default and yields 0.
    if (criterion >= 0 && criterion < kScienceCount) return year.ScienceLevels[std::size_t(criterion)];
    switch (criterion) {
        case kChartGrainHarvested:
            return year.GrainHarvested;
        case kChartTerritory:
            return year.Territory;
        case kChartPeasants:
            return year.Peasants;
        case kChartSoldiers:
            return year.Soldiers;
        case kChartScientists:
            return year.Scientists;
        case kChartPopulation:
            // Casting Peasants first makes the whole sum 64-bit, so three 32-bit counts cannot
            // overflow.
            return int64_t(year.Peasants) + year.Scientists + year.Soldiers;
        default:
            return 0;
    }
}

int64_t LiveChartValue(int criterion, const TGos& state) {
    if (criterion >= 0 && criterion < kScienceCount) return state.Science[std::size_t(criterion)].Level;
    switch (criterion) {
        case kChartGrainHarvested:
            return state.Grain;
        case kChartTerritory:
            return state.Territory;
        case kChartPeasants:
            return state.Peasants;
        case kChartSoldiers:
            return state.Soldiers;
        case kChartScientists:
            return state.Scientists;
        case kChartPopulation:
            return int64_t(state.Peasants) + state.Scientists + state.Soldiers;
        default:
            return 0;
    }
}

std::vector<int64_t> ChartPoints(int criterion, int s) {
    std::vector<int64_t> points;
    if (Year <= 1) return points;
    // A year past the last has no chart record of its own.
    const int lastRecorded = std::min(Year - 1, kMaxYears);
    const auto& history = History[s];
    points.push_back(HistoryChartValue(criterion, history[1]));
    // Example: Year = 4 gives history[1], history[1], history[2], history[3], then the live value,
    // five points in all.
    for (int y = 1; y <= lastRecorded; ++y) points.push_back(HistoryChartValue(criterion, history[y]));
    points.push_back(mGos[s].Alive ? LiveChartValue(criterion, mGos[s]) : 0);
    return points;
}

}  // namespace mv
