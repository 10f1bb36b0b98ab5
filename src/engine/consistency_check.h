#pragma once
// The engine's guard over its own bookkeeping of soldiers and commanders: it
// shows every impossible count it finds and ends the program when the data are
// broken beyond repair. It never repairs anything.
#include <functional>
#include <string>
#include <string_view>

#include "engine/game_data.h"

namespace mv {

// The label names the point of the year that asks; it is shown with the findings.
void CheckGameData(std::string_view label);
// For labels put together from names: built only when a finding is shown, since
// the check runs hundreds of times a year.
void CheckGameData(const std::function<std::string()>& makeLabel);

// The two invariants whose breach ends the program, for state s of the running
// game's StateCount: its soldiers add up, and each of its open fronts and its
// home front names a commander who stands there. A server tries a client's
// state with them before taking it, so a client can never end the server.
bool StateKeepsFatalInvariants(int s, const TGos& state, const TMarvoltArray& commanders);
// The same for a game of `stateCount` states that is not yet the running one.
bool StateKeepsFatalInvariants(int s, const TGos& state, const TMarvoltArray& commanders, int stateCount);

}  // namespace mv
