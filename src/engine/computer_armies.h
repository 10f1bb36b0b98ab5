#pragma once
// The computer's army: every soldier dealt out again between the threat, the
// target and home, every commander taken off his front and placed anew, and
// the idle ones sent to train, to rest or out of service.
#include <cstdint>
#include <string>

namespace mv {

// What the state's turn has found by the time its army is deployed.
struct ArmyPlan {
    int64_t income;  // this year's field income
    int64_t pay1;    // salaries after this year's hiring, plus 1
    int threat;      // the neighbour most feared, 0 without neighbours
    int target;      // the neighbour to attack, 0 without neighbours
};

// How many ways commander c could fight: each tactic counts once for his
// skill and morale and once more for his skill and morale in battle.
int UsableTacticCount(int c);
// The free commander of s (no front) best suited to lead an attack; 0 if none.
int PickAttacker(int s);
// The same for an attack on the target or the defence of home.
int PickMarvolt(int s);
// The free commander of s least fit to fight (old, slow, few tactics); 0 if none.
int PickWeakest(int s);

// A diagnostic for every front of s that has a commander but no soldiers.
void CheckIdleFronts(int s, const std::string& label);

// Deals all soldiers of s again and places its commanders.
void DeployArmies(int s, const ArmyPlan& plan);
// Commanders left without a front train, rest or, old and weak, leave service.
void SettleIdleCommanders(int s);

}  // namespace mv
