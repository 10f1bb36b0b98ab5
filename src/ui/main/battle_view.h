#pragma once
// The main window's battle views on its information tab: the list of the
// mover's fights this year (the grid's cells), the report of the selected
// fight with its charts, and the year's battle text. The main window owns the
// controls and the list; this fills them.
#include <QPainter>
#include <QTextEdit>
#include <string>
#include <vector>

#include "engine/battle_report.h"
#include "support/rect.h"
#include "ui/main/battle_charts.h"

namespace mv {

class TBattleView {
public:
    // `report` is the rounds' rich edit, `charts` the panel beside it.
    TBattleView(QTextEdit& report, TBattleChartsPanel& charts);

    const std::vector<TBattleUnit>& BattleUnits() const { return units_; }
    void ClearBattleUnits() { units_.clear(); }
    // The fights of `state` in the year's messages, headed by text 3305.
    void MakeBattleUnits(uint8_t state);
    // A row's text in the battle list (empty past the battles).
    QString BattleCellText(int row) const;

    // A list row: a blank and the fight's caption from the cell's top left;
    // rows past the list stay empty.
    void DrawBattleCell(QPainter& canvas, int row, const TRect& rect) const;
    // Shows the fight of `row` as `CurrentState` saw it: its lines in their
    // colours and, from two rounds on, the charts. A row past the list changes
    // nothing but the report's caret.
    void SelectBattle(int row);

private:
    QTextEdit& report_;
    TBattleChartsPanel& charts_;
    std::vector<TBattleUnit> units_;
};

// The year's battle text (UTF-8, lines ended by a line feed) in `edit`:
// lines naming `CurrentState` in bold, a state's destruction (text 3319) in red.
void ShowBattleText(QTextEdit& edit, const std::string& text);

}  // namespace mv
