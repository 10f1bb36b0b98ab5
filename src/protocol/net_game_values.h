#pragma once
// The values a network game shares between the dispatcher, the game loop and
// the lobby. They live beside the engine's game data and are reset with it.
#include <array>
#include <cstdint>

#include "engine/game_data.h"
#include "protocol/message_kinds.h"
#include "protocol/message_queue.h"

namespace mv {

enum GameStopReason : uint8_t {
    kGameRunning = 0,
    kClosedByServer = 1,  // kind 15 received, or this server closed the game
    kAbortedWaiting = 2,  // aborted from the waiting screen, or nobody left to wait for
    kSessionLost = 3,
};

// Who computes the years. The engine keeps it as its game kind (GameType);
// only SetNetRole changes it for a network game, so each change is found in
// one place.
enum class NetRole : uint8_t { Server = kNetServer, Client = kNetClient };
void SetNetRole(NetRole role);
// Neither role outside a network game.
NetRole CurrentNetRole();

// A server named to this peer by the server before him, until he is seen serving.
struct TServerNaming {
    uint32_t Named = 0;
    uint32_t By = 0;
};

// Everything the protocol keeps about the session's game, as one value: an
// in-process test swaps it whole for each peer it plays, so no part of one
// peer's state can leak into another's.
struct TNetGameState {
    uint8_t AcceptFullInf = 0;    // 1 once a full state has been applied; the loop clears it
    uint8_t AcceptHalfInf = 0;    // the same for a state extract
    uint32_t ServerPlayerID = 0;  // the session id of the peer that computes the years
    // A newcomer's session host until it names the server; else 0.
    uint32_t ServerNameAwaitedFrom = 0;
    TServerNaming ServerNaming;
    uint8_t TurnDelay = 0;                // minutes a move may last; 0 without limit
    uint8_t GameStopFlag = kGameRunning;  // a GameStopReason
    uint8_t ServerNotFound = 0;           // a client had no server to send its state to
    uint8_t NetGameRunning = 0;           // 1 while this peer is inside the network game loop
    // Own moves since the game started; 0 = the server sends everything.
    uint32_t NetTurnCounter = 0;
    uint8_t AllTurnsEnded = 0;
    // Set by the game loop once the game's end is known here, until the loop
    // ends: the result stays as the last state has it, whoever leaves meanwhile.
    bool GameResultFixed = false;
    // Whether this peer served the game when it ended: the league's report of
    // the game is this peer's, and no one else's.
    bool ReportsGameEnd = false;
    // The lobby's server role came while this peer's loop still ran.
    bool LobbyServerRoleKept = false;
    // Named the server by this peer and not yet seen serving; 0 when none.
    uint32_t NamedServer = 0;
    // A fast player may end later years' moves before a slow one has seen this
    // year's marks cleared: each mark while the first is still set is counted here.
    // A player who floods the server with marks makes it count him ended ahead of
    // his moves, so the others can be more than one move ahead of him; a mark
    // lost here would leave him waiting for ever.
    std::array<uint8_t, kMaxStates + 1> NextTurnEndMark{};
    // Empty at program start, so nothing is handled before a session opens.
    TMessageKindSet AcceptedMessageKinds;
    TMessageQueue MessageQueue;
};
extern TNetGameState NetGame;

// The names the protocol has always used, each a part of NetGame.
extern uint8_t& AcceptFullInf;
extern uint8_t& AcceptHalfInf;
extern uint32_t& ServerPlayerID;
extern uint32_t& ServerNameAwaitedFrom;
extern TServerNaming& ServerNaming;
extern uint8_t& TurnDelay;
extern uint8_t& GameStopFlag;
extern uint8_t& ServerNotFound;
extern uint8_t& NetGameRunning;
extern uint32_t& NetTurnCounter;
extern uint8_t& AllTurnsEnded;
extern bool& GameResultFixed;
extern bool& ReportsGameEnd;
extern bool& LobbyServerRoleKept;
extern std::array<uint8_t, kMaxStates + 1>& NextTurnEndMark;

// The game this peer's loop runs has ended by the last state it took in, or
// the loop says so: a player who leaves now changes nothing of it.
bool RunningGameHasEnded();

constexpr uint16_t kTurnEnded = 39;  // TGos::TurnEndMark of a state whose player ended the move

// Marks the end of the move of state s (the first state its player owns).
void MarkTurnEnded(int s);
// Clears the year's marks of every state; a counted early mark becomes the new one.
void ClearTurnEndMarks();

// The game's values; the gate's kinds, the receive queue and a hand-over
// being watched are left as they are.
void ResetNetGameValues();

}  // namespace mv
