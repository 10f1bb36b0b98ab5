#pragma once
// How a human spreads his state's scientists over its six sciences during the
// move, and the forecast per science the science tab shows. Scientists on no
// science are the state's free scientists.
#include <cstdint>

#include "engine/game_data.h"

namespace mv {

// Progress points one scientist earns in a year (the science of science's value).
float PointsPerScientist(const TGos& g);

// Scientists that reach the science's next level within a year.
int32_t ScientistsNeeded(const TGos& g, int k);
// Whole years to the next level with the scientists on it now, 0..99.
int32_t YearsToLevel(const TGos& g, int k);
// The science's progress at the end of this year.
int64_t ExpectedProgress(const TGos& g, int k);

// Puts `count` scientists on science k, the rest of the change going to or
// coming from the free ones (the caller keeps count within free + assigned).
// Nothing changes while neither the science nor the free pool has anyone.
void AssignScientists(TGos& g, int k, int32_t count);
// Assigns exactly the scientists needed for one year; false, with nothing
// changed, when none are needed or too few are at hand.
bool AssignForOneYear(TGos& g, int k);
// Every free scientist onto science k.
void AssignAllFree(TGos& g, int k);
// Science k's scientists back to the free ones.
void ReleaseScientists(TGos& g, int k);
void ReleaseAllScientists(TGos& g);

}  // namespace mv
