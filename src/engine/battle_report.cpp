/*
 * Builds a state's list of fights from the year's message list, and the report for one of them.
 * BuildBattleUnits scans the records for that state's header lines and splits the list into index
 * ranges. MakeBattleReport walks one range, keeps the lines the round view shows, and turns each
 * parsed status into a chart point. Both filter records with IsBattleLineOf and read text with
 * ParseBattleLine. A unit's indices only mean something when both calls get the same list and
 * state.
 */
#include "engine/battle_report.h"

#include <algorithm>

#include "engine/battle_lines.h"

namespace mv {
namespace {

bool IsBattleLineOf(const TMesRec& record, uint8_t state) {
    return record.Kind == kBattleMessage && record.State == state;
}

// The header as the battle phase stored it: cut to a record's length.
std::string StoredText(std::string_view text) {
    // The header goes through the 255-character record type, so a header longer than a record
    // still compares equal to the truncated text the message list holds.
    ShortString<255> stored{};
    stored.assignUtf8(text);
    return stored.utf8();
}

// Widened to 64 bits before adding, so three large 32-bit counts cannot overflow.
int64_t Sum(const std::array<int32_t, 3>& soldiers) { return int64_t{soldiers[0]} + soldiers[1] + soldiers[2]; }

}  // namespace

std::vector<TBattleUnit> BuildBattleUnits(const TMesList& list, uint8_t state, std::string_view headerText) {
    std::vector<TBattleUnit> units;
    if (headerText.empty()) return units;
    const std::string header = StoredText(headerText);
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TMesRec& record = list[i];
        if (!IsBattleLineOf(record, state)) continue;
        const std::string text = record.Text.utf8();
        if (text == header) {
            // A new header closes the previous unit at the line before it: headers at 4 and 9 give
            // units 4..8 and 9 onward.
            if (!units.empty()) units.back().LastMessage = i - 1;
            units.push_back(TBattleUnit{{}, i, i});
            continue;
        }
        const TBattleLine line = ParseBattleLine(text);
        // A summary that comes before any header is dropped. Otherwise the number is clamped: with
        // three units, "caption~7" names unit 2.
        if (line.FightNumber && !units.empty())
            units[std::min(*line.FightNumber, units.size() - 1)].Caption = line.Text;
    }
    // The last unit runs to the list's end even over other states' records; MakeBattleReport
    // filters those out again.
    if (!units.empty()) units.back().LastMessage = list.Count() - 1;
    return units;
}

TBattleReport MakeBattleReport(const TMesList& list, const TBattleUnit& unit, uint8_t state) {
    TBattleReport report;
    // A unit whose header index lies past the list yields an empty report.
    if (unit.FirstMessage >= list.Count()) return report;
    // Starting one past FirstMessage skips the header itself. The Count bound guards a LastMessage
    // taken from a longer list.
    for (std::size_t i = unit.FirstMessage + 1; i <= unit.LastMessage && i < list.Count(); ++i) {
        const TMesRec& record = list[i];
        if (!IsBattleLineOf(record, state)) continue;
        const TBattleLine line = ParseBattleLine(record.Text.utf8());
        if (!ShownInRoundView(line)) continue;
        report.Lines.push_back({line.Text, record.Colour});
        // Only status lines whose numbers parsed carry Status, so Rounds can be shorter than
        // Lines.
        if (const auto& s = line.Status)
            report.Rounds.push_back(
                {Sum(s->AttackerSoldiers), Sum(s->DefenderSoldiers), s->AttackerMorale, s->DefenderMorale});
    }
    return report;
}

}  // namespace mv
