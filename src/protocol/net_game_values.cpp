#include "protocol/net_game_values.h"

namespace mv {

uint8_t AcceptFullInf = 0;
uint8_t AcceptHalfInf = 0;
uint32_t ServerPlayerID = 0;
uint32_t ServerNameAwaitedFrom = 0;
uint8_t TurnDelay = 0;
uint8_t GameStopFlag = kGameRunning;
uint8_t ServerNotFound = 0;
uint8_t NetGameRunning = 0;
uint32_t NetTurnCounter = 0;
uint8_t AllTurnsEnded = 0;
std::array<uint8_t, kMaxStates + 1> NextTurnEndMark{};

void MarkTurnEnded(int s) {
    if (mGos[s].TurnEndMark == kTurnEnded)
        NextTurnEndMark[s] = 1;
    else
        mGos[s].TurnEndMark = kTurnEnded;
}

void ClearTurnEndMarks() {
    for (int s = 1; s <= StateCount && s <= kMaxStates; ++s) {
        mGos[s].TurnEndMark = NextTurnEndMark[s] ? kTurnEnded : 0;
        NextTurnEndMark[s] = 0;
    }
}

void ResetNetGameValues() {
    AcceptFullInf = AcceptHalfInf = 0;
    ServerPlayerID = 0;
    ServerNameAwaitedFrom = 0;
    TurnDelay = 0;
    GameStopFlag = kGameRunning;
    ServerNotFound = 0;
    NetGameRunning = 0;
    NetTurnCounter = 0;
    AllTurnsEnded = 0;
    NextTurnEndMark = {};
}

}  // namespace mv
