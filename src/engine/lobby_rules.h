#pragma once
// The lobby's rules over the game data, free of windows and sessions: which
// rules the state draw keeps, the draw itself, what a leaving player leaves
// behind, and which session players take which states of a resumed game.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/network_seats.h"

namespace mv {

// A session player as the rules see him.
struct LobbyPlayer {
    uint32_t id = 0;
    std::string name;    // UTF-8
    TSeatKey seatKey{};  // what his session secret hashes to; zero when unknown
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

// The states of a saved network game its players may come back to, read
// right after the load (before anyone is seated).
struct SavedSeats {
    std::string listMessage;         // the saved players, and those the computer played
    std::vector<int> waited;         // living states a player held when the game was saved
    std::vector<int> open;           // living states with a player's name: the waited ones and the computer's
    std::vector<std::string> names;  // of each open state, as saved
};
SavedSeats ReadSavedSeats();

struct SeatMatch {
    bool localHasState = false;
    std::vector<int> missing;                      // waited states nobody here holds
    std::vector<LobbyPlayer> refused;              // bear a saved player's name but got no state
    std::vector<std::pair<uint32_t, int>> seated;  // player id, state
};

// Gives the open states of a loaded game to the players here, anew each time
// the session changes. A state whose holder is known goes only to the player
// with his key (under the name he has now); one saved without a key, and the
// local player's own, to the first player of its name (case-blind). Every
// other state is left without an owner, under the name it was saved with.
SeatMatch SeatResumedPlayers(const SavedSeats& seats, const std::vector<LobbyPlayer>& players, uint32_t localId);

// The keys of the players who hold states now, for the next save; a state
// whose holder is not here keeps the key it had.
void KeepSeatKeys(const std::vector<LobbyPlayer>& players);

}  // namespace mv
