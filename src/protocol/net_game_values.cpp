#include "protocol/net_game_values.h"

#include "engine/game_loop.h"
#include "engine/map_squares.h"

namespace mv {

uint8_t AcceptFullInf = 0;
uint8_t AcceptHalfInf = 0;
uint32_t ServerPlayerID = 0;
uint32_t ServerNameAwaitedFrom = 0;
TServerNaming ServerNaming;
uint8_t TurnDelay = 0;
uint8_t GameStopFlag = kGameRunning;
uint8_t ServerNotFound = 0;
uint8_t NetGameRunning = 0;
uint32_t NetTurnCounter = 0;
uint8_t AllTurnsEnded = 0;
bool GameResultFixed = false;
bool ReportsGameEnd = false;
bool LobbyServerRoleKept = false;
std::array<uint8_t, kMaxStates + 1> NextTurnEndMark{};

void MarkTurnEnded(int s) {
    if (mGos[s].TurnEndMark != kTurnEnded)
        mGos[s].TurnEndMark = kTurnEnded;
    else if (NextTurnEndMark[s] < kMaxYears)  // no game has more moves to come
        ++NextTurnEndMark[s];
}

void ClearTurnEndMarks() {
    for (int s = 1; s <= StateCount && s <= kMaxStates; ++s) {
        mGos[s].TurnEndMark = NextTurnEndMark[s] != 0 ? kTurnEnded : 0;
        if (NextTurnEndMark[s] != 0) --NextTurnEndMark[s];
    }
}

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
