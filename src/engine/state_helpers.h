#pragma once
// Small questions about a state that the economy, the windows and the computer
// players all ask, answered by the same rules everywhere so that forecasts match
// what the year then does.
#include <cstdint>

namespace mv {

// Retraining `count` peasants at `price` each.
int64_t HireCost(int32_t count, double price);

// Peasants, scientists and soldiers of state s.
int64_t Population(int s);

// Fields state s can still sow this year: each needs a square, a peasant and
// its seed grain.
int32_t SowableFields(int s);

// State s's soldiers of every kind on its front toward state j.
int64_t SoldiersAt(int s, int j);

// Some state of this game has a human owner, alive or not.
bool AnyHumanPlayer();

// State s's open borders; a state in a corner of the map counts about half.
int32_t OpenBorderCount(int s);

}  // namespace mv
