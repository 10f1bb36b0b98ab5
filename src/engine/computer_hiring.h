#pragma once
// The computer's people: peasants retrained as scientists and soldiers, and
// scientists spread over the six sciences, each state by its character, the
// year and its situation.
#include <array>
#include <cstdint>

namespace mv {

// Cumulative percentages that share the leftover scientists among sciences 0..5.
using ScienceThresholds = std::array<int, 6>;

// Retrains peasants one at a time at 100 each, paid from `money`, while the
// scientists' and soldiers' part of the people stays below the given shares
// and the salaries stay bearable.
void HirePeople(int s, int32_t& money, double soldierShare, double scientistShare);

// Frees every scientist of the state and assigns them again: sciences close to
// their next level first, then those lagging behind, then by character, then
// by lottery over the thresholds.
void AllocateScientists(int s, ScienceThresholds thresholds);

// Gives science k, when it has no scientists yet, what it needs for its next
// level in a year, as far as free scientists go.
void AssignScientists(int s, int k);

// The year's hiring and teaching of a state played by the computer.
void HireAndTeach(int s, int64_t income, int64_t pay);

}  // namespace mv
