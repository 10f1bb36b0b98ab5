#include "engine/record_checks.h"

#include <cmath>

namespace mv {

namespace {

bool InStates(int index, int stateCount) { return index >= 1 && index <= stateCount; }

template <std::size_t N>
bool NameFits(const ShortString<N>& name) {
    return name.length <= 13;
}

}  // namespace

RecordFault CheckStateRecord(const TGos& g, int n) {
    if (!std::isfinite(g.TotalMoveTime)) return RecordFault::BadFloat;
    for (const TScience& science : g.Science)
        if (!std::isfinite(science.Value) || !std::isfinite(science.Increment)) return RecordFault::BadFloat;
    if (g.Personality < 1 || g.Personality > 3) return RecordFault::BadCount;
    if (!NameFits(g.Name) || !NameFits(g.PlayerName) || !NameFits(g.StartPlayerName)) return RecordFault::BadName;
    if (g.HumanVictimCount > kMaxStates) return RecordFault::BadVictims;
    for (int v = 1; v <= g.HumanVictimCount; ++v)
        if (!InStates(g.HumanVictims[v], n)) return RecordFault::BadVictims;
    for (int j = 1; j <= n; ++j)
        if (g.Front[j].Marvolt > kMarvoltSlots) return RecordFault::BadFront;
    return RecordFault::None;
}

RecordFault CheckCommanderRecord(const TMarvolt& m, int n) {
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

}  // namespace mv
