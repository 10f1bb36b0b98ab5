#pragma once
// The kinds of the blocks peers exchange (the block's first 32-bit word), who
// may send each and when, and the sets of kinds the receive gate accepts: a
// set is 32 bytes, bit k of byte k div 8 standing for kind k.
#include <array>
#include <cstdint>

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

// Who may send a kind, as the receiver knows the sender.
enum class TKindSender : uint8_t {
    Player,      // any player of the session
    Server,      // the game's server alone
    ServerNamer  // whoever may name the server now (server_naming.h)
};

// The gate's phases a kind is let through in; in the others it waits.
enum TGatePhase : uint8_t {
    kLobbyPhase = 1,       // the lobby, and around the game loop
    kTurnStartPhase = 2,   // the top of a turn, until the own move is shown
    kOwnTurnPhase = 4,     // the own move and the wait for the others
    kServerYearPhase = 8,  // the server's year, after the wait, until the top of the next turn
    kEveryPhase = kLobbyPhase | kTurnStartPhase | kOwnTurnPhase | kServerYearPhase
};

struct TKindRule {
    uint32_t kind;
    TKindSender sender;
    uint8_t phases;  // TGatePhase bits
};

// The one word on who may send what when. A block from a sender its kind does
// not allow is dropped as soon as it is its sender's next, in any phase: held
// back, it would hold back everything that sender sends after it, his
// end-of-move mark too.
constexpr TKindRule kKindRules[] = {
    {dx_Connect_Msg, TKindSender::Player, kEveryPhase},
    {dx_Connect_Flag, TKindSender::Player, kEveryPhase},
    {dx_Connect_TurnDelay, TKindSender::Server, kEveryPhase},
    {dx_Connect_SendMap, TKindSender::Server, kEveryPhase},
    {dx_Connect_LoadGame, TKindSender::Server, kEveryPhase},
    {dx_Connect_ServerRight, TKindSender::Server, kEveryPhase},
    {dx_Connect_ServerName, TKindSender::ServerNamer, kEveryPhase},
    // A player's own move holds back the next year's state.
    {dx_Game_SendFull, TKindSender::Server, kLobbyPhase | kTurnStartPhase},
    {dx_Game_SendHalf, TKindSender::Server, kLobbyPhase | kTurnStartPhase},
    // The top of a turn and the server's year hold back the clients' states
    // and end-of-move marks: the moves are closed, the next is not open yet.
    {dx_Game_SendClientInf, TKindSender::Player, kLobbyPhase | kOwnTurnPhase},
    {dx_Game_EndOfTurn, TKindSender::Player, kLobbyPhase | kOwnTurnPhase},
    {dx_Game_Exit, TKindSender::Player, kEveryPhase},
    {dx_Game_CloseAll, TKindSender::Server, kEveryPhase},
    {dx_Game_SendMapForWaiting, TKindSender::Server, kEveryPhase},
    {dx_Game_SendInfoForWaiting, TKindSender::Server, kEveryPhase},
};

// The rule of a kind this program sends; nullptr for any other.
constexpr const TKindRule* KindRule(uint32_t kind) {
    for (const TKindRule& rule : kKindRules)
        if (rule.kind == kind) return &rule;
    return nullptr;
}

constexpr bool IsKnownMessageKind(uint32_t kind) { return KindRule(kind) != nullptr; }

constexpr bool IsServersKind(uint32_t kind) {
    const TKindRule* rule = KindRule(kind);
    return rule && rule->sender == TKindSender::Server;
}

struct TMessageKindSet {
    std::array<uint8_t, 32> Bits{};

    // The kinds the gate lets through in `phase`.
    static constexpr TMessageKindSet In(TGatePhase phase) {
        TMessageKindSet set;
        for (const TKindRule& rule : kKindRules)
            if (rule.phases & phase) set.Add(rule.kind);
        return set;
    }
    // Kinds of 256 and above are in no set.
    constexpr bool Contains(uint32_t kind) const { return kind < 256 && (Bits[kind / 8] >> (kind % 8) & 1u) != 0; }
    friend constexpr bool operator==(const TMessageKindSet&, const TMessageKindSet&) = default;

private:
    constexpr void Add(uint32_t kind) { Bits[kind / 8] = static_cast<uint8_t>(Bits[kind / 8] | 1u << (kind % 8)); }
};

constexpr TMessageKindSet AllMessageKinds = TMessageKindSet::In(kLobbyPhase);
constexpr TMessageKindSet TurnStartMessageKinds = TMessageKindSet::In(kTurnStartPhase);
constexpr TMessageKindSet OwnTurnMessageKinds = TMessageKindSet::In(kOwnTurnPhase);
constexpr TMessageKindSet ServerYearMessageKinds = TMessageKindSet::In(kServerYearPhase);

}  // namespace mv
