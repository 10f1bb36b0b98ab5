#pragma once
// What the battle phase's files share among themselves.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/game_data.h"
#include "engine/messages.h"
#include "support/one_based_array.h"

namespace mv {

// What one battle phase keeps between its attacks.
struct TBattleYear {
    // Slots taken out of the acting order: a beaten commander does not act later in the year.
    OneBasedArray<bool, kMarvoltSlots> struckOut{};
    // Fights whose lines went to each state so far: the number of the next summary.
    OneBasedArray<int, kMaxStates> fightsTold{};
};

// The attack of commander c on the state whose front he holds.
void Attack(int c, TBattleYear& year);

// How `kills` losses fall on a front's kinds 1..KindCount: one soldier at a
// time, kind after kind in turn, skipping kinds with none left. `kills` is
// below the front's total.
OneBasedArray<int32_t, kMaxKinds> KillsByKind(const TFront& front, int64_t kills);

inline std::string StateName(int s) { return mGos[s].Name.utf8(); }

inline bool HumanSide(int s) { return s >= 1 && s <= kMaxStates && mGos[s].HumanPlayer != 0; }

// The lines of a fight reach only human sides, so a fight between computers
// builds none of them.
inline bool BattleIsTold() { return HumanSide(BattleAttacker) || HumanSide(BattleDefender); }

inline void LowerTrust(int s, int toward, int amount) {
    uint8_t& trust = mGos[s].Attitude[toward].Trust;
    trust = static_cast<uint8_t>(std::max(0, trust - amount));
}

inline void LowerMorale(uint8_t& morale, int amount) { morale = static_cast<uint8_t>(std::max(0, morale - amount)); }

}  // namespace mv
