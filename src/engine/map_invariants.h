#pragma once
// Recomputes every derived value of a map from its owners alone and reports the
// first one the map holds differently, so tests can check the incremental
// bookkeeping after any sequence of changes.
#include <string>

#include "engine/map_squares.h"

namespace mv {

enum class InvariantScope {
    Squares,  // what SetSquare keeps: SameCount and Borders
    Full,     // also region sizes, square lists and NeighbourCount (after Update or Transfer)
};

// Empty when everything agrees, otherwise a description of the first difference.
std::string CheckMapInvariants(const TCustomSquares& map, InvariantScope scope = InvariantScope::Full);

}  // namespace mv
