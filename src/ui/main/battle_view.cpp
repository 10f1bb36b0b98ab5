/*
 * Fills the information tab's battle list, fight report and charts from the year's messages.
 * MakeBattleUnits stores the fights in units_, which BattleCellText, DrawBattleCell and
 * SelectBattle index by grid row, so the list has to be built before rows are drawn or chosen.
 * SelectBattle rebuilds the report and charts for a single fight, and ShowBattleText writes the
 * year's text line by line.
 */
#include "ui/main/battle_view.h"

#include "engine/battle_list_text.h"
#include "engine/game_data.h"
#include "engine/messages.h"
#include "support/text/language_file.h"
#include "widgets/rich_edit_lines.h"
#include "widgets/text_draw.h"

namespace mv {
namespace {

constexpr int kBattleHeaderText = 3305;

// A CurrentState outside 1..kMaxStates gives an empty name instead of indexing mGos.
std::string CurrentStateName() {
    if (CurrentState < 1 || CurrentState > kMaxStates) return {};
    return mGos[CurrentState].Name.utf8();
}

}  // namespace

TBattleView::TBattleView(QTextEdit& report, TBattleChartsPanel& charts) : report_(report), charts_(charts) {}

void TBattleView::MakeBattleUnits(uint8_t state) {
    units_ = BuildBattleUnits(MesList, state, GetText(kBattleHeaderText, ""));
}

QString TBattleView::BattleCellText(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= units_.size()) return {};
    return " " + QString::fromStdString(units_[static_cast<std::size_t>(row)].Caption);
}

void TBattleView::DrawBattleCell(QPainter& canvas, int row, const TRect& rect) const {
    if (row < 0 || static_cast<std::size_t>(row) >= units_.size()) return;
    // A line too long for the column goes on in the row's next line.
    WriteText(canvas, rect, 0, 0, BattleCellText(row), TAlignment::taLeftJustify, true, false);
}

void TBattleView::SelectBattle(int row) {
    // The caret goes to the start first, even when the row is past the list.
    report_.moveCursor(QTextCursor::Start);
    if (row < 0 || static_cast<std::size_t>(row) >= units_.size()) return;
    // The report is made from the chosen unit as seen by CurrentState.
    const TBattleReport battle = MakeBattleReport(MesList, units_[static_cast<std::size_t>(row)], CurrentState);
    charts_.Clear();
    {
        TRichEditFiller filler(report_);
        for (const TReportLine& line : battle.Lines) filler.AddLine(line.Text, line.Colour);
    }
    for (const TRoundPoint& round : battle.Rounds) charts_.AddRound(round);
    charts_.ZoomToData();
    // A single round gives only one point per line, so the charts are hidden below two rounds.
    charts_.setVisible(charts_.RoundCount() >= 2);
}

void ShowBattleText(QTextEdit& edit, const std::string& text) {
    const TNameTemplate destruction = SplitNameTemplate(GetText(3319, ""));
    TRichEditFiller filler(edit);
    // Lines without a destruction keep the edit's text colour, read from the filler before any
    // line is added.
    const TColor plain = filler.TextColour();
    for (const TBattleTextLine& line : BattleTextLines(text, CurrentStateName(), destruction))
        filler.AddLine(line.Text, line.Destruction ? clRed : plain, line.Bold);
}

}  // namespace mv
