#pragma once
// A state's fronts mirror the map: front j of state s is open exactly when
// regions s and j share an edge. These two keep the fronts and the map in step.
#include <cstdint>

#include "engine/game_data.h"

namespace mv {

// Copies territories, open fronts and neighbour counts from the map into the
// state records, counts the living states, and clears the fronts a change of
// borders has closed: their commanders go to rest with a message to the owner,
// their soldiers back to the free soldiers. Needs Map with StateCount regions.
void CheckFronts();

// Empties front Front of State into the free soldiers, then deals Extra plus
// what the front held back onto it, as far as the free soldiers last, evenly
// over the first three kinds (the first kinds one more). Front may be State
// itself, the reserve; a state or front outside 1..StateCount changes nothing,
// so a caller that found no neighbour (front 0) is harmless.
void DistributeFront(int State, int Front, int32_t Extra);

// A front as a move can leave it: all its soldiers in the first kind (the
// move's start, kept by a pass or a leave), or dealt as DistributeFront deals.
bool FrontAsAMoveLeavesIt(const TFront& front);

}  // namespace mv
