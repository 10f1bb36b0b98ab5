#pragma once
// The score of a state: large for a quick win over many states, raised a little
// by the sciences, divided by the number of saves made during the game.
#include <cstdint>

namespace mv {

// Trunc(((states + destroyed)^2 x (150 - year) + scienceSum) / (saveCount + 1)),
// the division in extended precision. The result stays within 32 bits; a
// negative saveCount counts as none.
int32_t ScoreFormula(int32_t states, int32_t destroyed, int32_t year, int64_t scienceSum, int32_t saveCount);

// The sum of state s's six science levels.
int64_t ScienceLevelSum(int s);

// The score of state s in the running game: StateCount states, its Destroyed,
// Year (taken as at least 1), its science levels and SaveCount.
int32_t StateScore(int s);

}  // namespace mv
