#pragma once
// The lobby's rules over the game data, free of windows and sessions: which
// rules the state draw keeps, the draw itself, what a leaving player leaves
// behind, and which session players take which states of a resumed game.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// A session player as the rules see him.
struct LobbyPlayer {
    uint32_t id = 0;
    std::string name;  // UTF-8
};

struct StateDrawRules {
    bool notNeighbours = false;  // no two players' states border each other
    bool notCorner = false;      // no player's state owns a corner square
};

// The rules the server's two boxes leave in force for this many states and players.
StateDrawRules EffectiveDrawRules(bool notNeighbours, bool notCorner, int stateCount, int playerCount);

// Whether state s (1..StateCount) may go to the next player: it has no owner,
// and the rules in force allow it.
bool StatePassesDrawRules(int s, StateDrawRules rules);

enum class StateDrawResult : uint8_t {
    Drawn,           // every player owns a state; all states alive, fronts ready
    TooManyPlayers,  // more players than states
    NoFreeState,     // no state without an owner is left for some player
};

struct StateDrawOutcome {
    StateDrawResult result = StateDrawResult::Drawn;
    bool relaxedNeighbours = false;  // the neighbour rule had to go for some player
    bool relaxedCorner = false;      // and then the corner rule
};

// Gives each player, in order, a state drawn with Random until one passes.
// Before each draw the passing states are worked out; when there are none the
// neighbour rule and then the corner rule are dropped for him and the players
// after him, so the draw always ends. A refused draw changes nothing.
StateDrawOutcome DrawStates(const std::vector<LobbyPlayer>& players, StateDrawRules rules);

// A player left: the computer plays his states from now on; living ones lose his name.
void ReleaseStatesOf(uint32_t playerId);

// States with an owner that are alive.
int CountActivePlayers();

// Some living state is owned by `id` and carries `name` (case-blind).
bool IsPlayerInGame(std::string_view name, uint32_t id);

// Who takes which state of a saved game that has just been loaded.
struct ResumeMatch {
    std::string listMessage;  // the saved players, and those the computer played
    bool mismatch = false;    // not every saved player is here, or not every player found a state
    bool localHasState = false;
};

// Clears every owner, then gives each player, in order, the first living state
// carrying his name (case-blind).
ResumeMatch MatchSavedGamePlayers(const std::vector<LobbyPlayer>& players, uint32_t localId);

}  // namespace mv
