/*
 * Holds the one TNetGameState the protocol works on and binds each of the protocol's long-used
 * names to a field of it, so writing ServerPlayerID writes NetGame.ServerPlayerID. The role itself
 * lives in the engine's GameType and the year's turn-end marks in the engine's states, with only
 * the early marks counted here. ResetNetGameValues clears the game's values but leaves the
 * accepted kinds, the queue and NetGame.NamedServer as they were.
 */
#include "protocol/net_game_values.h"

#include "engine/game_loop.h"
#include "engine/map_squares.h"

namespace mv {

TNetGameState NetGame;

// Each name is a reference bound once to a member of NetGame, so assigning a whole new state to
// NetGame is seen at once through every name.
uint8_t& AcceptFullInf = NetGame.AcceptFullInf;
uint8_t& AcceptHalfInf = NetGame.AcceptHalfInf;
uint32_t& ServerPlayerID = NetGame.ServerPlayerID;
uint32_t& ServerNameAwaitedFrom = NetGame.ServerNameAwaitedFrom;
TServerNaming& ServerNaming = NetGame.ServerNaming;
uint8_t& TurnDelay = NetGame.TurnDelay;
uint8_t& GameStopFlag = NetGame.GameStopFlag;
uint8_t& ServerNotFound = NetGame.ServerNotFound;
uint8_t& NetGameRunning = NetGame.NetGameRunning;
uint32_t& NetTurnCounter = NetGame.NetTurnCounter;
uint8_t& AllTurnsEnded = NetGame.AllTurnsEnded;
bool& GameResultFixed = NetGame.GameResultFixed;
bool& ReportsGameEnd = NetGame.ReportsGameEnd;
bool& LobbyServerRoleKept = NetGame.LobbyServerRoleKept;
std::array<uint8_t, kMaxStates + 1>& NextTurnEndMark = NetGame.NextTurnEndMark;
TMessageKindSet& AcceptedMessageKinds = NetGame.AcceptedMessageKinds;
TMessageQueue& MessageQueue = NetGame.MessageQueue;

void SetNetRole(NetRole role) { GameType = static_cast<uint8_t>(role); }

NetRole CurrentNetRole() { return static_cast<NetRole>(GameType); }

void MarkTurnEnded(int s) {
    // A first end mark sets the state's mark; each further one while it is set is counted, up to
    // kMaxYears. For example, two marks in one year leave the mark set and NextTurnEndMark[s] at
    // 1.
    if (mGos[s].TurnEndMark != kTurnEnded)
        mGos[s].TurnEndMark = kTurnEnded;
    else if (NextTurnEndMark[s] < kMaxYears)  // no game has more moves to come
        ++NextTurnEndMark[s];
}

void ClearTurnEndMarks() {
    // The loop is also bounded by kMaxStates because the counts array has kMaxStates + 1 entries,
    // and index 0 is never used. A count of 2 sets the mark again and leaves 1 for the next clear.
    for (int s = 1; s <= StateCount && s <= kMaxStates; ++s) {
        mGos[s].TurnEndMark = NextTurnEndMark[s] != 0 ? kTurnEnded : 0;
        if (NextTurnEndMark[s] != 0) --NextTurnEndMark[s];
    }
}

// GameOverReached is only asked while the loop runs and a map exists; a fixed result answers true
// without either.
bool RunningGameHasEnded() { return GameResultFixed || (NetGameRunning != 0 && Map && GameOverReached()); }

void ResetNetGameValues() {
    AcceptFullInf = AcceptHalfInf = 0;
    ServerPlayerID = 0;
    ServerNameAwaitedFrom = 0;
    ServerNaming = {};
    TurnDelay = 0;
    GameStopFlag = kGameRunning;
    ServerNotFound = 0;
    NetGameRunning = 0;
    NetTurnCounter = 0;
    AllTurnsEnded = 0;
    GameResultFixed = false;
    ReportsGameEnd = false;
    LobbyServerRoleKept = false;
    NextTurnEndMark = {};
}

}  // namespace mv
