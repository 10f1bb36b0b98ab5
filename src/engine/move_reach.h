#pragma once
// What one move in the main window can do to the mover's state, measured
// against the state as the year began. The server of a network game takes a
// player's returned state only within this reach, so a peer cannot hand itself
// money, people, land or commanders that no order of the move gives.
#include <string>

#include "engine/game_data.h"

namespace mv {

// `moved` with every field that no order of a move changes put back from
// `before`: the end-of-move mark, life, owner, names, land, the sciences'
// levels and values, attitudes, borders and the battle records.
TGos KeepFixedFields(const TGos& before, const TGos& moved);

// Empty when state s with its commanders can be reached by one move from
// `before` and `commandersBefore`; otherwise what is out of reach.
std::string MoveOutOfReach(int s, const TGos& before, const TGos& after, const TMarvoltArray& commandersBefore,
                           const TMarvoltArray& commandersAfter);

}  // namespace mv
