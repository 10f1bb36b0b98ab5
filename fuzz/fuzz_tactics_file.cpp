// The tactics data file comes from outside: any bytes must be refused or taken
// cleanly, and a taken file must let battles be fought: every fight ends, with
// armies that never go below zero and morale that stays within 0..100.
// Bytes after the record, when there are any, size the armies of a small fight.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/battles.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/headless_host.h"
#include "engine/messages.h"
#include "engine/state_helpers.h"
#include "engine/tactics.h"

namespace {

using namespace mv;

void Require(bool holds, const char* fault) {
    if (holds) return;
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
}

// Two computer states facing each other; commander 1, the ablest, leads state 1,
// commander 2, a raw one, leads state 2.
void SetUpSides(int32_t firstArmy, int32_t secondArmy) {
    ResetGameData();
    StateCount = 2;
    BattleAttacker = 1;
    BattleDefender = 2;
    for (int s = 1; s <= 2; ++s) {
        TGos& side = mGos[s];
        side.Alive = 1;
        side.BattleMorale = 50;
        side.Science[kMilitaryTraining].Value = 100;
        for (int k = 1; k <= KindCount; ++k) side.Front[3 - s].Soldiers[k] = s == 1 ? firstArmy : secondArmy;
        side.Soldiers = static_cast<int32_t>(SoldiersAt(s, 3 - s));
        mMarvolt[s].Owner = static_cast<uint8_t>(s);
        mMarvolt[s].Skill = s == 1 ? 100 : 0;
        mMarvolt[s].Morale = s == 1 ? 100 : 0;
    }
}

void RequireSane() {
    for (int s = 1; s <= 2; ++s) {
        for (int k = 1; k <= KindCount; ++k) Require(mGos[s].Front[3 - s].Soldiers[k] >= 0, "an army below zero");
        Require(mGos[s].BattleMorale <= 100, "morale above 100");
    }
}

// Rounds as a fight plays them; every move kills at least one soldier, and the
// raw commander always has a tactic, so the fight ends within its soldiers' count.
void Fight(int32_t firstArmy, int32_t secondArmy) {
    SetUpSides(firstArmy, secondArmy);
    const int64_t moves = 2 * (SoldiersAt(1, 2) + SoldiersAt(2, 1)) + 2;
    int last[3] = {0, 1, 1};
    for (int64_t move = 0; move < moves; ++move) {
        const int s = 1 + static_cast<int>(move % 2), o = 3 - s;
        const int t = ChooseTactic(s, o, s, last[o]);
        Require(t >= 0 && t <= TacticCount, "a tactic outside the table");
        if (t == 0) continue;
        const TacticOutcome outcome = ApplyTactic(s, o, t, last[o]);
        last[s] = t;
        RequireSane();
        if (outcome.Over) return;
    }
    Require(false, "a fight that never ends");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessHost host;
    static const ScopedHost scope(host);
    auto file = std::make_unique<TTacticsFile>();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (ParseTacticsFile(bytes, *file) != TacticsFileError::None) return 0;
    // A taken file fits the tables and gives every commander a move.
    Require(file->KindCount >= 3 && file->KindCount <= kMaxKinds && file->TacticCount >= 1 &&
                file->TacticCount <= kMaxTactics,
            "counts outside the tables");
    UseTactics(*file);
    const uint8_t first = size > kTacticsFileSize ? data[kTacticsFileSize] : 40;
    const uint8_t second = size > kTacticsFileSize + 1 ? data[kTacticsFileSize + 1] : 30;
    Fight(first, second);
    Fight(700'000'000, 1);  // the largest armies, where a wide coefficient would overflow
    host.events.clear();
    return 0;
}
