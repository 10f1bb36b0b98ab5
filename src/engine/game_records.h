#pragma once
// The records and game-wide values a saved game and a network full game state
// both carry, under the same member names. They are listed once here, so the
// two take them from the game, give them back and check them the same way.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/game_data.h"
#include "engine/map_grid.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/record_checks.h"
#include "support/text/win1251.h"

namespace mv {

// A checked grid made the live map, whose owners are then the squares' homes.
inline void ImportGameMap(std::span<const uint8_t, kMapGridBytes> grid, int size, int count) {
    ImportMapGrid(grid, size, count);
    Map->RememberOwners();
}

// The message list replaced by checked records.
inline void ReplaceMessages(std::span<const TMesRec> messages) {
    MesList.Clear();
    for (const TMesRec& message : messages) AddMessage(message);
}

// Calls copy(member, game value) for each plain value both carry.
template <class Game, class Copy>
void ForEachGameValue(Game& game, Copy copy) {
    copy(game.GameId, GameId);
    copy(game.SavedInternetFlag, SavedInternetFlag);
    copy(game.AliveCount, AliveCount);
    copy(game.StateCount, StateCount);
    copy(game.Gos, mGos);
    copy(game.Marvolts, mMarvolt);
    copy(game.History, History);
    copy(game.MapSize, MapSize);
    copy(game.ScienceCostBase, ScienceCostBase);
    copy(game.Year, Year);
}

// The running game's shared part; the battle text in Windows-1251, cut to what
// the format holds.
template <class Game>
void CaptureGameRecords(Game& out, std::size_t battleListMax) {
    ForEachGameValue(out, [](auto& member, const auto& value) { member = value; });
    ExportMapGrid(out.Grid);
    out.BattleList = Utf8ToWin1251(BattleList).substr(0, battleListMax);
    out.Messages.assign(MesList.begin(), MesList.end());
}

// Makes the shared part the running game's; it must have passed CheckGameRecords.
template <class Game>
void CommitGameRecords(const Game& game) {
    // The map first: it is the one part that allocates, so a failure leaves the rest untouched.
    ImportGameMap(game.Grid, game.MapSize, game.StateCount);
    ForEachGameValue(game, [](const auto& member, auto& value) { value = member; });
    BattleList = Win1251ToUtf8(game.BattleList);
    ReplaceMessages(game.Messages);
}

enum class GameRecordsFault : uint8_t {
    None,
    BadCount,  // states outside 2..20, living states outside 1..states
    BadMapSize,
    BadYear,
    BadFloat,   // the science cost base
    BadGrid,    // a square's owner outside 1..states
    BadRecord,  // a state, commander or message record: `record` says how
};

struct GameRecordsCheck {
    GameRecordsFault fault = GameRecordsFault::None;
    RecordFault record = RecordFault::None;
};

// Year 120 is a game's last state: the server sends it and autosaves it after
// the last year, and the game loop ends any game that has reached it.
constexpr bool IsGameYear(int year) { return year >= 1 && year <= kMaxYears; }

// Everything the game relies on in the shared part, before any of it is used.
template <class Game>
GameRecordsCheck CheckGameRecords(const Game& g) {
    using F = GameRecordsFault;
    const int n = g.StateCount;
    if (n < 2 || n > kMaxStates || g.AliveCount < 1 || g.AliveCount > n) return {F::BadCount};
    if (g.MapSize < kMinGameMapSide || g.MapSize > kMaxMapSide) return {F::BadMapSize};
    if (!IsGameYear(g.Year)) return {F::BadYear};
    if (!std::isfinite(g.ScienceCostBase)) return {F::BadFloat};
    try {
        CheckMapGrid(g.Grid, g.MapSize, n);
    } catch (const EMapGridError&) {
        return {F::BadGrid};
    }
    if (const RecordFault fault = CheckStateRecords(g.Gos, g.Marvolts, n); fault != RecordFault::None)
        return {F::BadRecord, fault};
    if (const RecordFault fault = CheckGameValues(g.Gos, g.Marvolts, g.History, n, g.MapSize, g.Year);
        fault != RecordFault::None)
        return {F::BadRecord, fault};
    for (const TMesRec& message : g.Messages)
        if (const RecordFault fault = CheckMessageRecord(message, n); fault != RecordFault::None)
            return {F::BadRecord, fault};
    return {};
}

}  // namespace mv
