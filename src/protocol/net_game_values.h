#pragma once
// The values a network game shares between the dispatcher, the game loop and
// the lobby. They live beside the engine's game data and are reset with it.
#include <array>
#include <cstdint>

#include "engine/game_data.h"

namespace mv {

enum GameStopReason : uint8_t {
    kGameRunning = 0,
    kClosedByServer = 1,   // kind 15 received, or this server closed the game
    kAbortedWaiting = 2,   // aborted from the waiting screen, or nobody left to wait for
    kSessionLost = 3,
};

extern uint8_t AcceptFullInf;    // 1 once a full state has been applied; the loop clears it
extern uint8_t AcceptHalfInf;    // the same for a state extract
extern uint32_t ServerPlayerID;  // the session id of the peer that computes the years
extern uint32_t ServerNameAwaitedFrom;  // a newcomer's session host until it names the server; else 0
// A server named to this peer by the server before him, until he is seen serving.
struct TServerNaming {
    uint32_t Named = 0;
    uint32_t By = 0;
};
extern TServerNaming ServerNaming;
extern uint8_t TurnDelay;        // minutes a move may last; 0 without limit
extern uint8_t GameStopFlag;     // a GameStopReason
extern uint8_t ServerNotFound;   // a client had no server to send its state to
extern uint8_t NetGameRunning;   // 1 while this peer is inside the network game loop
extern uint32_t NetTurnCounter;  // own moves since the game started; 0 = the server sends everything
extern uint8_t AllTurnsEnded;
// Set by the game loop once the game's end is known here, until the loop
// ends: the result stays as the last state has it, whoever leaves meanwhile.
extern bool GameResultFixed;
// Whether this peer served the game when it ended: the league's report of
// the game is this peer's, and no one else's.
extern bool ReportsGameEnd;
// The lobby's server role came while this peer's loop still ran.
extern bool LobbyServerRoleKept;

// The game this peer's loop runs has ended by the last state it took in, or
// the loop says so: a player who leaves now changes nothing of it.
bool RunningGameHasEnded();

constexpr uint16_t kTurnEnded = 39;  // TGos::TurnEndMark of a state whose player ended the move

// A fast player may end later years' moves before a slow one has seen this
// year's marks cleared: each mark while the first is still set is counted here.
// A player who floods the server with marks makes it count him ended ahead of
// his moves, so the others can be more than one move ahead of him; a mark
// lost here would leave him waiting for ever.
extern std::array<uint8_t, kMaxStates + 1> NextTurnEndMark;

// Marks the end of the move of state s (the first state its player owns).
void MarkTurnEnded(int s);
// Clears the year's marks of every state; a counted early mark becomes the new one.
void ClearTurnEndMarks();

void ResetNetGameValues();

}  // namespace mv
