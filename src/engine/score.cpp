#include "engine/score.h"

#include <algorithm>

#include "engine/game_data.h"
#include "support/numeric.h"

namespace mv {

int32_t ScoreFormula(int32_t states, int32_t destroyed, int32_t year, int64_t scienceSum, int32_t saveCount) {
    // Exact for every game (far below 2^64), and never wrapped: a damaged
    // science level or hall-of-fame entry cannot turn a score small or negative.
    const Extended side = Extended(int64_t(states) + destroyed);
    const Extended numerator = side * side * Extended(150 - int64_t(year)) + Extended(scienceSum);
    const Extended divisor = Extended(int64_t(std::max(saveCount, 0)) + 1);
    return SaturateToI32(Trunc(numerator / divisor));
}

int64_t ScienceLevelSum(int s) {
    int64_t sum = 0;
    for (const TScience& science : mGos[s].Science) sum += science.Level;
    return sum;
}

int32_t StateScore(int s) {
    const int year = std::max<int>(Year, 1);
    return ScoreFormula(StateCount, mGos[s].Destroyed, year, ScienceLevelSum(s), SaveCount);
}

}  // namespace mv
