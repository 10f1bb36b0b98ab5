#pragma once
// A new game: a fresh map with every state and commander at its starting
// values, then the territory choice that hands each state to a human or to the
// computer.
#include <cstdint>
#include <string>

namespace mv {

// The network host's option: generate until every territory has enough neighbours.
extern uint8_t MapCheck;
extern int32_t MapCheckAttempts;
extern int32_t MapCheckMinNeighbours;
extern uint8_t MapCheckOk;
extern int32_t MapCheckAttemptUsed;

// True from a new map until its territory choice is taken or the map is rejected:
// only then may the territory choice start.
extern bool MapAwaitingTerritories;

// A new GameId, a new map of MapSize x MapSize for StateCount states (both set by
// the caller), every state and commander slot at its starting values, Year 1.
void NewMap();

// Each of `humans` humans picks a state through the host, the rest go to the
// computer. True when the map was accepted: the fronts are ready and the game
// loop may start at the first human. False when a human rejected the map.
bool ChooseTerritories(int humans);

// Empties commander slot c (1..201) and gives it a new name and lifespan.
void ResetMarvolt(int c);

// The name a new map gives state k, in the program's language.
std::string NewStateName(int k);

}  // namespace mv
