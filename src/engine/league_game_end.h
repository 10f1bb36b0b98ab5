#pragma once
// The league's report of a finished game: who played, who survived or left,
// and whom each destroyed.
#include <string>

#include "engine/game_data.h"

namespace mv {

// "gameend;" + the map's GUID, then per state that started with a player, in
// state order: ";" name, ";1" left / ";2" the sole survivor / ";0" otherwise,
// ";" computer states destroyed, ";" the human victims' names joined by ",".
// Only reads the records: with more than one state alive nobody is reported
// as surviving, but the running game's states stay as they are. Victim
// indexes outside the game and names the league refuses are left out.
std::string GameEndRequest(const TStateArray& states, int stateCount, const TGUID& gameId);

}  // namespace mv
