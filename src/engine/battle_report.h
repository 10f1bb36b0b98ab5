#pragma once
// The main window's list of the fights the moving human's state took part in
// this year, made from the year's messages, and the report of one of them:
// its lines and, round by round, both armies and morales for the charts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.h"

namespace mv {

struct TBattleUnit {
    std::string Caption;           // UTF-8; empty until a summary names the fight
    std::size_t FirstMessage = 0;  // index in the message list of the fight's header line
    std::size_t LastMessage = 0;   // index of its last line
};

// One unit per header line (text `headerText`) addressed to `state`, in list
// order; each runs to the line before the next header, the last to the end of
// the list. A summary "caption~n" of that state names unit n, or the last unit
// when n is past the list. An empty header text tells no fight from a blank
// line, so it makes no units.
std::vector<TBattleUnit> BuildBattleUnits(const TMesList& list, uint8_t state, std::string_view headerText);

struct TReportLine {
    std::string Text;  // UTF-8
    uint32_t Colour;   // 0x00BBGGRR
};

// Both sides after a round: the armies summed over the kinds.
struct TRoundPoint {
    int64_t AttackerArmy;
    int64_t DefenderArmy;
    int32_t AttackerMorale;
    int32_t DefenderMorale;
    friend bool operator==(const TRoundPoint&, const TRoundPoint&) = default;
};

struct TBattleReport {
    std::vector<TReportLine> Lines;
    std::vector<TRoundPoint> Rounds;
};

// The lines of `unit` after its header addressed to `state` (kind 2), without
// summaries and five-field lines; a round for every status line whose numbers
// read. Indices past the list are left out.
TBattleReport MakeBattleReport(const TMesList& list, const TBattleUnit& unit, uint8_t state);

}  // namespace mv
