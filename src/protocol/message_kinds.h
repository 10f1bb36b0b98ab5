#pragma once
// The kinds of the blocks peers exchange (the block's first 32-bit word) and
// the sets of kinds the receive gate accepts: a set is 32 bytes, bit k of
// byte k div 8 standing for kind k.
#include <array>
#include <cstdint>
#include <initializer_list>

namespace mv {

constexpr uint32_t dx_Connect_Msg = 0;
constexpr uint32_t dx_Connect_Flag = 1;
constexpr uint32_t dx_Connect_TurnDelay = 2;
constexpr uint32_t dx_Connect_SendMap = 3;
constexpr uint32_t dx_Connect_LoadGame = 4;
constexpr uint32_t dx_Connect_ServerRight = 5;
constexpr uint32_t dx_Connect_ServerName = 6;
constexpr uint32_t dx_Game_SendFull = 10;
constexpr uint32_t dx_Game_SendHalf = 11;
constexpr uint32_t dx_Game_SendClientInf = 12;
constexpr uint32_t dx_Game_EndOfTurn = 13;
constexpr uint32_t dx_Game_Exit = 14;
constexpr uint32_t dx_Game_CloseAll = 15;
constexpr uint32_t dx_Game_SendMapForWaiting = 16;
constexpr uint32_t dx_Game_SendInfoForWaiting = 17;

// The kind word an empty queue reports; no block carries it.
constexpr uint32_t kNoMessageKind = 255;

// 0-6 and 10-17: the kinds this program sends.
constexpr bool IsKnownMessageKind(uint32_t kind) { return kind <= 6 || (kind >= 10 && kind <= 17); }

// The lobby's settings and hand-over, the game states, the close and what the
// waiting players see come from the game's server alone.
constexpr bool IsServersKind(uint32_t kind) {
    switch (kind) {
        case dx_Connect_TurnDelay:
        case dx_Connect_SendMap:
        case dx_Connect_LoadGame:
        case dx_Connect_ServerRight:
        case dx_Game_SendFull:
        case dx_Game_SendHalf:
        case dx_Game_CloseAll:
        case dx_Game_SendMapForWaiting:
        case dx_Game_SendInfoForWaiting: return true;
        default: return false;
    }
}

struct TMessageKindSet {
    std::array<uint8_t, 32> Bits{};

    static constexpr TMessageKindSet Of(std::initializer_list<uint32_t> kinds) {
        TMessageKindSet set;
        for (const uint32_t kind : kinds) set.Bits[kind / 8] = static_cast<uint8_t>(set.Bits[kind / 8] | 1u << (kind % 8));
        return set;
    }
    // Kinds of 256 and above are in no set.
    constexpr bool Contains(uint32_t kind) const { return kind < 256 && (Bits[kind / 8] >> (kind % 8) & 1u) != 0; }
    friend constexpr bool operator==(const TMessageKindSet&, const TMessageKindSet&) = default;
};

constexpr TMessageKindSet AllMessageKinds = TMessageKindSet::Of({0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17});
// The top of a network turn holds back the clients' states and end-of-move marks.
constexpr TMessageKindSet TurnStartMessageKinds = TMessageKindSet::Of({0, 1, 2, 3, 4, 5, 6, 10, 11, 14, 15, 16, 17});
// A player's own move holds back the next year's state.
constexpr TMessageKindSet OwnTurnMessageKinds = TMessageKindSet::Of({0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 15, 16, 17});

}  // namespace mv
