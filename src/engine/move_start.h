#pragma once
// What a human's move in the main window starts with, and the counts of
// states the window shows: rules, so they live here and not in the window.
#include <cstdint>

#include "engine/game_data.h"

namespace mv {

// 1 for the moving state and each state that borders it; the charts window
// reads it to show the mover's neighbourhood.
extern OneBasedArray<uint8_t, kMaxStates> NeighbourFlags;

// Rebuilds NeighbourFlags for `state` from the map.
void MarkNeighbours(int state);

// Soldiers stay only on fronts held by an attacking commander; every other
// front of `state` (its reserve included) sends them to the free soldiers.
void BringSoldiersHome(int state);

// States 1..StateCount that are alive, and those of them a human plays.
int AliveStateCount();
int AliveHumanStateCount();

}  // namespace mv
