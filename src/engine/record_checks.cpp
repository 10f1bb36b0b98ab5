/*
 * Range checks for state, commander and message records arriving from outside, in two layers. The
 * Check*Record functions test fields whose ranges hold whatever the game's values are.
 * CheckGameValues then tests amounts, land, soldier invariants and history against the state
 * count, map size and year. Each function returns the first fault it finds, in a fixed order, or
 * None.
 */
#include "engine/record_checks.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/commander_orders.h"
#include "engine/consistency_check.h"
#include "engine/map_squares.h"

namespace mv {

namespace {

// Valid state indices are 1..stateCount; 0 falls outside.
bool InStates(int index, int stateCount) { return index >= 1 && index <= stateCount; }

template <std::size_t N>
bool NameFits(const ShortString<N>& name) {
    // Only the length byte is checked: at most 13 characters, whatever N allows.
    return name.length <= 13;
}

// No order or rule takes a count below zero, and the purchase menu stops at ten.
// Fronts past the game's states are not the game's.
bool AmountsHeld(const TGos& g, int n) {
    if (g.Money < 0 || g.Grain < 0 || g.Peasants < 0 || g.Scientists < 0 || g.Soldiers < 0 || g.FreeSoldiers < 0 ||
        g.FreeScientists < 0 || g.MarvoltCount > kMaxCommanders)
        return false;
    for (const TScience& science : g.Science)
        if (science.Scientists < 0) return false;
    for (int j = 1; j <= n; ++j)
        for (const int32_t soldiers : g.Front[j].Soldiers)
            if (soldiers < 0) return false;
    return true;
}

bool LandHeld(const TGos& g, int mapSize) {
    // Alive may be only 0 or 1, land at most mapSize squared (2500 on a map of 50), and a living
    // state must hold some land.
    return g.Alive <= 1 && g.Territory <= mapSize * mapSize && (g.Alive == 0 || g.Territory > 0);
}

// A year writes its records as it is played. A new map keeps the years the
// program's last game played, on its own map, until this game overwrites them.
bool HistoryHeld(const OneBasedArray<THistoryRec, kMaxYears>& years, int mapSize, int year) {
    // Years before the current one are bound by this map's area. Later slots, which may be left
    // from a previous game, are bound only by the largest map's area.
    for (int y = 1; y <= kMaxYears; ++y)
        if (!HistoryRecordHeld(years[y], y < year ? mapSize : kMaxMapSide)) return false;
    return true;
}

}  // namespace

RecordFault CheckStateRecord(const TGos& g, int n) {
    // Non-finite floats are refused first, before any other check compares them.
    if (!std::isfinite(g.TotalMoveTime)) return RecordFault::BadFloat;
    for (const TScience& science : g.Science)
        if (!std::isfinite(science.Value) || !std::isfinite(science.Increment)) return RecordFault::BadFloat;
    if (g.Personality < 1 || g.Personality > 3) return RecordFault::BadCount;
    if (!NameFits(g.Name) || !NameFits(g.PlayerName) || !NameFits(g.StartPlayerName)) return RecordFault::BadName;
    if (g.HumanVictimCount > kMaxStates) return RecordFault::BadVictims;
    // Indices are checked only up to HumanVictimCount, which was bounded by kMaxStates on the line
    // above.
    for (int v = 1; v <= g.HumanVictimCount; ++v)
        if (!InStates(g.HumanVictims[v], n)) return RecordFault::BadVictims;
    for (int j = 1; j <= n; ++j)
        if (g.Front[j].Marvolt > kMarvoltSlots) return RecordFault::BadFront;
    return RecordFault::None;
}

RecordFault CheckCommanderRecord(const TMarvolt& m, int n) {
    // Owner and Front of 0 pass, so an unowned slot away from any front is valid.
    if (m.Owner > n || m.Front > n || m.Mode > kModeTrain) return RecordFault::BadCommander;
    if (!NameFits(m.Name)) return RecordFault::BadName;
    return RecordFault::None;
}

RecordFault CheckMessageRecord(const TMesRec& message, int n) {
    if ((message.Kind != kNoticeMessage && message.Kind != kBattleMessage) || !InStates(message.State, n))
        return RecordFault::BadMessage;
    return RecordFault::None;
}

RecordFault CheckStateRecords(const TStateArray& states, const TMarvoltArray& commanders, int n) {
    for (int s = 1; s <= n; ++s)
        if (const RecordFault fault = CheckStateRecord(states[s], n); fault != RecordFault::None) return fault;
    for (const TMarvolt& m : commanders)
        if (const RecordFault fault = CheckCommanderRecord(m, n); fault != RecordFault::None) return fault;
    return RecordFault::None;
}

RecordFault CheckStateValues(const TGos& g, int n, int mapSize) {
    if (!AmountsHeld(g, n)) return RecordFault::BadAmount;
    if (!LandHeld(g, mapSize)) return RecordFault::BadLand;
    return RecordFault::None;
}

// From counts that are never negative, and land on the map.
bool HistoryRecordHeld(const THistoryRec& r, int mapSize) {
    // Counts above INT32_MAX are refused, as is land beyond mapSize squared.
    constexpr uint32_t kMostCount = std::numeric_limits<int32_t>::max();
    return r.Peasants <= kMostCount && r.GrainHarvested <= kMostCount && r.Territory <= mapSize * mapSize;
}

RecordFault CheckGameValues(const TStateArray& states, const TMarvoltArray& commanders, const THistory& history, int n,
                            int mapSize, int year) {
    for (int s = 1; s <= n; ++s) {
        const TGos& g = states[s];
        // For each state, the plain values come first, then the invariants, then that state's
        // history, so one state's fault is reported before the next state is examined.
        if (const RecordFault fault = CheckStateValues(g, n, mapSize); fault != RecordFault::None) return fault;
        // What would end the program once this peer computes the game.
        if (!StateKeepsFatalInvariants(s, g, commanders, n)) return RecordFault::BadSoldiers;
        if (!HistoryHeld(history[s], mapSize, year)) return RecordFault::BadHistory;
    }
    return RecordFault::None;
}

}  // namespace mv
