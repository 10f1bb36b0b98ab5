// The main window's information tab: this year's messages, the year's battles
// in short, and the list of the mover's battles over the rounds of the one
// selected.

#include <QFontMetrics>

#include "engine/game_data.h"
#include "engine/messages.h"
#include "ui/control_look.h"
#include "ui/main/main_form.h"
#include "ui/named_controls.h"
#include "widgets/colors.h"
#include "widgets/control_align.h"
#include "widgets/rich_edit_lines.h"

namespace mv {
namespace {

constexpr int kBattleRowHeight = 19;
constexpr int kVisibleBattleRows = 5;
constexpr int kScrollBarRoom = 15;

QLabel* AddHeading(QWidget* page, const char* name, int left, int top) {
    QLabel* label = MakeLabel(page, name, {left, top, 300, 17});
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QTextEdit* AddTextView(QWidget* owner, const char* name, QRect bounds) {
    auto* view = new QTextEdit(owner);
    view->setObjectName(name);
    view->setReadOnly(true);
    view->setGeometry(bounds);
    return view;
}

TMvSpeedButton* AddTabButton(QWidget* page, const char* name, int left) {
    return MakeButton(page, name, {left, 394, 130, 28});
}

}  // namespace

void TMain::CreateInformationTab() {
    Label91 = AddHeading(TabSheet0, "Label91", 8, 4);
    RichEdit1 = AddTextView(TabSheet0, "RichEdit1", QRect(8, 22, 300, 170));
    Label92 = AddHeading(TabSheet0, "Label92", 8, 198);
    RichEdit3 = AddTextView(TabSheet0, "RichEdit3", QRect(8, 216, 300, 170));
    Label101 = AddHeading(TabSheet0, "Label101", 320, 4);

    // The battle list stands on top of the rounds view, a bar between them,
    // and the charts of the selected battle at the foot.
    BattlePanel = new QWidget(TabSheet0);
    BattlePanel->setObjectName("BattlePanel");
    BattlePanel->setGeometry(320, 22, 304, 364);
    MvDrawGrid1 = new TMvDrawGrid(BattlePanel);
    MvDrawGrid1->setObjectName("MvDrawGrid1");
    MvDrawGrid1->setGeometry(0, 0, 304, kBattleRowHeight);
    MvDrawGrid1->SetColCount(1);
    MvDrawGrid1->SetFixedCols(0);
    MvDrawGrid1->SetFixedRows(0);
    MvDrawGrid1->SetDefaultRowHeight(kBattleRowHeight - 1);
    MvDrawGrid1->SetScrollBars(TScrollStyle::ssVertical);
    SetAlign(MvDrawGrid1, TAlign::alTop);
    MvSplitter1 = new TMvSplitter(BattlePanel);
    MvSplitter1->setObjectName("MvSplitter1");
    MvSplitter1->move(0, kBattleRowHeight);
    MvSplitter1->SetAlign(TAlign::alTop);
    Panel28 = new TBattleChartsPanel(BattlePanel);
    Panel28->setObjectName("Panel28");
    Panel28->setGeometry(0, 244, 304, 120);
    SetAlign(Panel28, TAlign::alBottom);
    Panel28->hide();
    RichEdit2 = AddTextView(BattlePanel, "RichEdit2", QRect(0, 30, 304, 200));
    SetAlign(RichEdit2, TAlign::alClient);
    BattleUnits = std::make_unique<TBattleView>(*RichEdit2, *Panel28);
    MvDrawGrid1->OnDrawCell = [this](QObject*, int, int row, const TRect& rect, TGridDrawState) {
        if (QPainter* canvas = MvDrawGrid1->Canvas()) BattleUnits->DrawBattleCell(*canvas, row, rect);
    };
    MvDrawGrid1->OnSelectCell = [this](QObject*, int, int row, bool&) { BattleUnits->SelectBattle(row); };

    SpeedButton7 = AddTabButton(TabSheet0, "SpeedButton7", 8);
    SpeedButton7->OnClick = [this](QObject* sender) { SpeedButton7Click(sender); };
    SpeedButton3 = AddTabButton(TabSheet0, "SpeedButton3", 146);
    SpeedButton3->OnClick = [this](QObject* sender) { SpeedButton3Click(sender); };
}

void TMain::PrepareInformationTab() {
    const uint8_t cur = CurrentState;
    RichEdit2->clear();
    SetTextColour(RichEdit3, clBlack);
    Panel28->hide();
    BattleUnits->ClearBattleUnits();
    BattleUnits->MakeBattleUnits(cur);
    ShowBattleList();
    {
        TRichEditFiller messages(*RichEdit1);
        for (const TMesRec& record : MesList)
            if (record.State == cur && record.Kind == kNoticeMessage) messages.AddLine(record.Text.utf8(), record.Colour);
    }
    ShowBattleText(*RichEdit3, BattleList);
}

void TMain::ShowBattleList() {
    const int units = static_cast<int>(BattleUnits->BattleUnits().size());
    const int gridWidth = MvDrawGrid1->width();
    MvDrawGrid1->SetColWidths(0, units > kVisibleBattleRows - 1 ? gridWidth - kScrollBarRoom : gridWidth);
    MvDrawGrid1->setVisible(units > 0);
    MvSplitter1->setVisible(units > 0);
    if (units == 0) {
        MvDrawGrid1->resize(MvDrawGrid1->width(), 1);
        MvDrawGrid1->SetRowCount(1);
    } else {
        MvDrawGrid1->SetRowCount(units);
        // A caption wider than the column takes as many lines as it needs, so
        // the whole line shows; the grid is as high as its first five rows.
        const QFontMetrics metrics(MvDrawGrid1->font());
        const int column = MvDrawGrid1->ColWidths(0);
        int height = 0;
        for (int row = 0; row < units; ++row) {
            const QString text = BattleUnits->BattleCellText(row);
            const int textHeight = metrics.boundingRect(QRect(0, 0, column - 3, 10000), Qt::TextWordWrap, text).height();
            const int lines = std::max(1, qRound(double(textHeight) / metrics.lineSpacing()));
            const int rowHeight = lines == 1 ? kBattleRowHeight - 1 : lines * metrics.lineSpacing() + 3;
            MvDrawGrid1->SetRowHeights(row, rowHeight);
            if (row < kVisibleBattleRows) height += rowHeight + 1;
        }
        MvDrawGrid1->resize(MvDrawGrid1->width(), height);
        MvDrawGrid1->SetRow(0);
        BattleUnits->SelectBattle(0);  // also when row 0 was already the current one
    }
    MvDrawGrid1->update();
}

}  // namespace mv
