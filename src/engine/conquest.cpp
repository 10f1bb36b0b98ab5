// Land changing hands after a victory over a defender's reserve, and the end
// of a state that has none left.
#include <cstdint>

#include "engine/battle_common.h"
#include "engine/battles.h"
#include "engine/game_host.h"
#include "engine/map_squares.h"
#include "engine/state_helpers.h"
#include "support/numeric.h"
#include "support/text/format.h"
#include "support/text/language_file.h"

namespace mv {

int32_t BattleCaptured = 0;

namespace {

constexpr uint32_t kDestructionChatColour = 0x000380;  // red 128, green 3, blue 0

// The smaller the bite compared with what the victim had, the less it minds.
int TrustLostFor(int territoryBefore, int taken) {
    const int64_t share = Round(static_cast<Extended>(territoryBefore) / (taken + 1));
    if (share < 4) return 100;
    if (share <= 5) return 35;
    if (share <= 7) return 20;
    if (share <= 10) return 7;
    return 1;
}

void Destroy(int a, int d) {
    TGos& winner = mGos[a];
    TGos& victim = mGos[d];
    const std::string victimName = StateName(d);
    const bool humanVictim = victim.HumanPlayer != 0;
    const std::string destroyedLine = Format(GetText(3319, ""), {victimName});
    const std::string playerOutLine = Format(GetText(3320, ""), {victim.PlayerName.utf8()});

    if (BattleIsTold()) BattleMessage(MessageColour::Green, destroyedLine);
    if (Options.GivePopOnDestroy) winner.Peasants = SaturateToI32(int64_t{winner.Peasants} + victim.Peasants);
    if (GameType != kLocalGame && humanVictim) Host().SendChatToAll(playerOutLine, kDestructionChatColour);

    ++winner.Destroyed;
    if (winner.PlayerName.size() > 0) {
        ++winner.DestroyedByPlayer;
        if (humanVictim && winner.HumanVictimCount < kMaxStates) {
            ++winner.HumanVictimCount;
            winner.HumanVictims[winner.HumanVictimCount] = static_cast<uint8_t>(d);
        }
    }
    victim.Alive = 0;
    BattleList += destroyedLine + "\n";
    if (humanVictim) BattleList += playerOutLine + "\n";

    // Everyone fears the conqueror.
    for (int s = 1; s <= StateCount; ++s) {
        if (!mGos[s].Alive) continue;
        uint8_t& trust = mGos[s].Attitude[a].Trust;
        trust = static_cast<uint8_t>(Round(static_cast<Extended>(trust) / 3));
    }

    // A network game shows its losers the same screen from its own loop.
    if (GameType == kLocalGame && humanVictim) {
        CurrentPlayerName = victim.PlayerName.utf8();
        Host().ShowLoseScreen(d);
    }
}

}  // namespace

int32_t ConquestSize(int speed, int32_t n) {
    float step = static_cast<float>(static_cast<Extended>(speed) / 166 + 0.7L);
    float sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        step = static_cast<float>(static_cast<Extended>(step) * 0.9995L);
        const float next = static_cast<float>(static_cast<Extended>(sum) + step);
        // The steps only shrink: once one leaves the sum unchanged, so do all the rest.
        if (next == sum) break;
        sum = next;
    }
    return static_cast<int32_t>(Trunc(sum));
}

void Conquest(int a, int d) {
    const int holder = mGos[a].Front[d].Marvolt;
    const int speed = holder != 0 ? mMarvolt[holder].Speed : 0;
    TakeLand(a, d, ConquestSize(speed, static_cast<int32_t>(SoldiersAt(a, d))));
}

void TakeLand(int a, int d, int32_t size) {
    const int before = Map->RegionSize(d);
    Map->Transfer(d, a, size);
    const int taken = before - Map->RegionSize(d);
    BattleCaptured = taken;
    if (BattleIsTold()) BattleMessage(MessageColour::Green, Format(GetText(3318, ""), {StateName(a), int64_t{taken}}));

    // Territory still holds the size from before this fight.
    LowerTrust(d, a, TrustLostFor(mGos[d].Territory, taken));
    if (Map->RegionSize(d) == 0) Destroy(a, d);
}

}  // namespace mv
