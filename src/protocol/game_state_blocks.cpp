/*
 * Moves game data between the running game's globals and the network block structures. The Capture
 * functions copy globals into blocks. Each Apply function first runs every check on the received
 * block, raising EBadBlock at the first failure, and only afterwards writes the globals. Commander
 * changes are staged in a copy of the whole commander array and committed in one assignment at the
 * end. The map and full-state blocks replace the game as a whole, while the half-state and
 * client-state blocks touch one state's own data plus other states' life and head counts.
 */
#include "protocol/game_state_blocks.h"

#include <iterator>
#include <memory>

#include "engine/consistency_check.h"
#include "engine/game_records.h"
#include "engine/map_grid.h"
#include "engine/map_squares.h"
#include "engine/move_reach.h"
#include "engine/record_checks.h"
#include "protocol/net_game_values.h"
#include "support/text/win1251.h"

namespace mv {

namespace {

// Every refusal in this file goes through here, turning a failed condition into an EBadBlock that
// carries `what`.
void Require(bool ok, const std::string& what) {
    if (!ok) throw EBadBlock(what);
}

void RequireRecord(RecordFault fault, const char* what) {
    // Indexed by RecordFault's numeric value, so the texts must follow the enum's order; entry 0
    // belongs to None, which never throws.
    static const char* const kFaults[] = {"",
                                          "a number that is not finite",
                                          "a count out of range",
                                          "a victim out of range",
                                          "a front naming no commander slot",
                                          "a commander out of range",
                                          "a name too long",
                                          "a message out of range",
                                          "money, grain, people or commanders no game holds",
                                          "land no game holds",
                                          "soldiers that do not add up or a commander away from his front",
                                          "a history no year writes"};
    // Ties the table's length to the enum's last value, so the two must change together or the
    // build fails.
    static_assert(std::size(kFaults) == static_cast<std::size_t>(RecordFault::BadHistory) + 1);
    Require(fault == RecordFault::None, std::string(what) + ": " + kFaults[static_cast<int>(fault)]);
}

void RequireGameRecords(GameRecordsCheck check) {
    // Indexed by GameRecordsFault. BadRecord is first handed to RequireRecord, so its message
    // names the record's own fault.
    static const char* const kFaults[] = {"",
                                          "states or living states out of range",
                                          "map side out of range",
                                          "year out of range",
                                          "science cost not finite",
                                          "a square's owner out of range",
                                          ""};
    if (check.fault == GameRecordsFault::BadRecord) RequireRecord(check.record, "full game state");
    Require(check.fault == GameRecordsFault::None,
            std::string("full game state: ") + kFaults[static_cast<int>(check.fault)]);
}

// Converts the map checker's own exception into EBadBlock, so callers handle a single kind of
// refusal.
void RequireMap(std::span<const uint8_t, kMapGridBytes> grid, int size, int count) {
    try {
        CheckMapGrid(grid, size, count);
    } catch (const EMapGridError& error) {
        throw EBadBlock(error.what());
    }
}

void RequireMessages(const std::vector<TMesRec>& messages, int stateCount) {
    for (const TMesRec& message : messages) RequireRecord(CheckMessageRecord(message, stateCount), "message");
}

void RequireCommanders(const TStateCommanders& commanders, int stateCount) {
    for (const TMarvolt& m : commanders) RequireRecord(CheckCommanderRecord(m, stateCount), "commander");
}

// Once this peer has played a move of the running game, its year only goes on.
void RequireYearGoesOn(int year, const char* what) {
    // Passes while no game is running or no move has been counted. Otherwise a year below the
    // current Year is refused; for example, at Year 5 a block with year 4 fails.
    Require(NetGameRunning == 0 || NetTurnCounter == 0 || year >= Year, what);
}

// A state index is 1-based and must stay within both the game's StateCount and the array bound
// kMaxStates.
bool InStates(int s) { return s >= 1 && s <= StateCount && s <= kMaxStates; }

TStateCommanders CommandersOf(int s) {
    TStateCommanders commanders;
    // Slots are numbered from 1 for each state and mapped through CommanderSlot into the shared
    // array, while the per-state copy is 0-based.
    for (int i = 1; i <= kStateCommanderSlots; ++i) commanders[i - 1] = mMarvolt[CommanderSlot(s, i)];
    return commanders;
}

void PutCommanders(TMarvoltArray& all, int s, const TStateCommanders& commanders) {
    for (int i = 1; i <= kStateCommanderSlots; ++i) all[CommanderSlot(s, i)] = commanders[i - 1];
}

}  // namespace

// Converts to Windows-1251 and cuts to the combined capacity of the block's two battle-list parts,
// so longer text is truncated rather than refused.
std::string BattleListForBlock() { return Utf8ToWin1251(BattleList).substr(0, kBattleListPart1 + kBattleListPart2); }

TMapBlock CaptureMap(uint32_t kind) {
    TMapBlock block;
    block.Kind = kind;
    block.StateCount = StateCount;
    block.MapSize = MapSize;
    ExportMapGrid(block.Grid);
    return block;
}

void CaptureFullState(uint32_t serverPlayer, TFullStateBlock& b) {
    CaptureGameRecords(b, kBattleListPart1 + kBattleListPart2);
    b.TurnDelay = TurnDelay;
    b.ServerPlayer = serverPlayer;
}

void CaptureHalfState(int s, THalfStateBlock& b) {
    b.StateCount = StateCount;
    for (int k = 1; k <= StateCount; ++k) {
        // Sent after the year's increment, so last year's records are the newest.
        b.History[k] = Year >= 2 && Year - 1 <= kMaxYears ? History[k][Year - 1] : THistoryRec{};
        b.Entries[k] = THalfStateEntry{mGos[k].Alive, mGos[k].Peasants, mGos[k].Scientists, mGos[k].Soldiers};
    }
    b.Commanders = CommandersOf(s);
    ExportMapGrid(b.Grid);
    b.Gos = mGos[s];
    b.Year = Year;
    b.BattleList = BattleListForBlock();
    // Only messages addressed to s are kept; clearing first ensures a block filled earlier carries
    // none of its old messages.
    b.Messages.clear();
    for (const TMesRec& message : MesList)
        if (message.State == s) b.Messages.push_back(message);
}

TClientStateBlock CaptureClientState(int s) {
    TClientStateBlock b;
    b.State = static_cast<uint8_t>(s);
    b.Commanders = CommandersOf(s);
    b.Gos = mGos[s];
    return b;
}

void ApplyMap(const TMapBlock& b) {
    // Checks the block's own size and count first; StateCount and MapSize change only after the
    // import.
    RequireMap(b.Grid, b.MapSize, b.StateCount);
    ImportGameMap(b.Grid, b.MapSize, b.StateCount);
    StateCount = b.StateCount;
    MapSize = b.MapSize;
}

void ApplyFullState(const TFullStateBlock& b, uint32_t localPlayer) {
    // The whole block is checked before CommitGameRecords writes any part of it.
    RequireGameRecords(CheckGameRecords(b));
    RequireYearGoesOn(b.Year, "full game state: a year going back");
    CommitGameRecords(b);
    TurnDelay = b.TurnDelay;
    ServerPlayerID = b.ServerPlayer;
    // Marks that a full state has arrived; the lobby clears this flag to drop blocks from an
    // earlier game.
    AcceptFullInf = 1;
    // An id of 0 never matches, so a peer without a player id is not made the server.
    if (ServerPlayerID == localPlayer && localPlayer != 0) SetNetRole(NetRole::Server);
}

void ApplyHalfState(const THalfStateBlock& b, uint32_t sender) {
    // The target is the receiver's own CurrentState, not a field of the block.
    const int s = CurrentState;
    Require(InStates(s), "state extract: this peer has no state to take it");
    // The lower bound is 2 because the history slot written below is Year - 1, which must be at
    // least 1.
    Require(b.Year >= 2 && b.Year <= kMaxYears, "state extract: year out of range");
    RequireYearGoesOn(b.Year, "state extract: a year going back");
    // The map and records are checked against this peer's own MapSize and StateCount, not the
    // block's StateCount.
    RequireMap(b.Grid, MapSize, StateCount);
    RequireRecord(CheckStateRecord(b.Gos, StateCount), "state extract");
    RequireRecord(CheckStateValues(b.Gos, StateCount, MapSize), "state extract");
    RequireCommanders(b.Commanders, StateCount);
    RequireMessages(b.Messages, StateCount);
    // The staged copy lets the invariant check see the new commanders together with everyone
    // else's, while mMarvolt stays unchanged until every check has passed.
    auto commanders = std::make_unique<TMarvoltArray>(mMarvolt);
    PutCommanders(*commanders, s, b.Commanders);
    Require(StateKeepsFatalInvariants(s, b.Gos, *commanders), "state extract: soldiers or commanders do not add up");
    for (int k = 1; k <= StateCount; ++k) {
        const THalfStateEntry& e = b.Entries[k];
        // Other states receive only life and head counts, so only those and their history records
        // are checked for them.
        Require(e.Alive <= 1 && e.Peasants >= 0 && e.Scientists >= 0 && e.Soldiers >= 0,
                "state extract: a state's life or people no game holds");
        Require(HistoryRecordHeld(b.History[k], MapSize), "state extract: a history no year writes");
    }

    // Writes begin only here, after every check above has passed.
    ImportMapGrid(b.Grid, MapSize, StateCount);
    Year = b.Year;
    mGos[s] = b.Gos;
    // The sender of a state extract is taken as the game's server.
    ServerPlayerID = sender;
    for (int k = 1; k <= StateCount; ++k) {
        History[k][Year - 1] = b.History[k];
        const THalfStateEntry& e = b.Entries[k];
        mGos[k].Alive = e.Alive;
        mGos[k].Peasants = e.Peasants;
        mGos[k].Scientists = e.Scientists;
        mGos[k].Soldiers = e.Soldiers;
    }
    BattleList = Win1251ToUtf8(b.BattleList);
    ReplaceMessages(b.Messages);
    mMarvolt = *commanders;
    AcceptHalfInf = 1;
}

void ApplyClientState(const TClientStateBlock& b, uint32_t sender) {
    const int s = b.State;
    // Refused unless this peer is the server, the state is in range, and a nonzero sender owns it.
    Require(GameType == kNetServer, "client state: this peer is not the server");
    Require(InStates(s), "client state: state out of range");
    Require(mGos[s].HumanPlayer == sender && sender != 0, "client state: the sender does not own the state");
    RequireRecord(CheckStateRecord(b.Gos, StateCount), "client state");
    RequireCommanders(b.Commanders, StateCount);
    auto commanders = std::make_unique<TMarvoltArray>(mMarvolt);
    PutCommanders(*commanders, s, b.Commanders);
    // The mark, life, land and the rest no move changes stay the server's; the
    // end-of-move mark in particular must survive a state sent after it.
    const TGos moved = KeepFixedFields(mGos[s], b.Gos);
    // The invariants are checked on the merged state, not on the raw block.
    Require(StateKeepsFatalInvariants(s, moved, *commanders), "client state: soldiers or commanders do not add up");
    // Compares the server's current state and commanders with the proposed ones; a non-empty
    // result gives the reason one move couldn't reach them, and it becomes the refusal text.
    const std::string outOfReach = MoveOutOfReach(s, mGos[s], moved, mMarvolt, *commanders);
    Require(outOfReach.empty(), "client state: " + outOfReach);

    // Both writes come only after all checks have passed.
    mGos[s] = moved;
    mMarvolt = *commanders;
}

}  // namespace mv
