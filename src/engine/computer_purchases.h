#pragma once
// Commanders for sale: the price rule the computer players and the main
// window's purchase panel share, and the computer's own purchases.
#include <cstdint>

namespace mv {

// Grows with speed, skill, mark and youth, and with the land per state.
// Age is at least 14 wherever it is asked.
int64_t MarvoltPrice(int age, int skill, int mark, int speed);

// Buys at most one commander into the state's first free slot: an urgent
// purchase makes the cheapest useful one better while money lasts; a planned
// one starts from a profile it can afford and improves it likewise. Follows
// the `AdvancedAI` preference in its choice of profiles.
void AIBuyMarvolt(int s, bool urgent);
// The same with the profiles of the advanced computer players.
void AIBuyMarvoltAdvanced(int s, bool urgent);

}  // namespace mv
