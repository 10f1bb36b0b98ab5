/*
 * Builds the league's game-end line from the state records. Each state whose starting player name
 * passes IsValidName is reported with its outcome, the computer states it destroyed and its human
 * victims' names. Reportable filters both the reported states and the listed victims.
 */
#include "engine/league_game_end.h"

#include <algorithm>

#include "support/wire/league_encoding.h"

namespace mv {
namespace {

bool Reportable(const TGos& state) {
    const std::string name = state.StartPlayerName.utf8();
    return !name.empty() && IsValidName(name);
}

std::string Victims(const TStateArray& states, const TGos& state, int stateCount) {
    std::string names;
    // The stored count is capped at kMaxStates, so a damaged count cannot index past HumanVictims.
    const int count = std::min<int>(state.HumanVictimCount, kMaxStates);
    for (int i = 1; i <= count; ++i) {
        const int victim = state.HumanVictims[i];
        if (victim < 1 || victim > stateCount || !Reportable(states[victim])) continue;
        if (!names.empty()) names += ',';
        names += states[victim].StartPlayerName.utf8();
    }
    return names;
}

}  // namespace

std::string GameEndRequest(const TStateArray& states, int stateCount, const TGUID& gameId) {
    stateCount = std::clamp(stateCount, 0, static_cast<int>(kMaxStates));
    int alive = 0;
    for (int s = 1; s <= stateCount; ++s)
        if (states[s].Alive) ++alive;
    std::string text = "gameend;" + GUIDToStr(gameId);
    for (int s = 1; s <= stateCount; ++s) {
        const TGos& state = states[s];
        if (!Reportable(state)) continue;
        // An empty current name marks a player who left ("1"). "2" goes only to a state that is
        // the game's one living state, so a game ending with two alive reports both as "0".
        const char* outcome = state.PlayerName.size() == 0 ? "1" : (state.Alive && alive == 1 ? "2" : "0");
        // A damaged record could count more human victims than destroyed states.
        const int computersDestroyed = std::max(0, state.DestroyedByPlayer - state.HumanVictimCount);
        text.append(";").append(state.StartPlayerName.utf8());
        text += std::string(";") + outcome + ";" + std::to_string(computersDestroyed) + ";" +
                Victims(states, state, stateCount);
    }
    return text;
}

}  // namespace mv
