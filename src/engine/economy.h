#pragma once
#include <cstdint>

// The yearly economy of a state: its chart record before the battles, then
// after them the harvest, the population growth, the research and the
// salaries, each reported to the state in the year's messages.
namespace mv {

struct TGos;

// The grain the sown fields bring at the harvest: twice the whole tons they
// grow, on the fields that are still the state's. The forecast shows this too.
int64_t GrainHarvest(const TGos& g);

// Writes the state's chart record for the current year (all zero for a fallen
// state, except the grain harvested, which the harvest writes).
void RecordHistory(int s);

void Harvest(int s);
void GrowPopulation(int s);
void AdvanceSciences(int s);
// Scientists first, then soldiers; grain above next year's seed is sold when
// money runs short, and whoever cannot be paid leaves.
void PaySalaries(int s);

}  // namespace mv
