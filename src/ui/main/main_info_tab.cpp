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
#include "widgets/control_frames.h"
#include "widgets/rich_edit_lines.h"

namespace mv {
namespace {

constexpr int kBattleRowHeight = 19;
constexpr int kVisibleBattleRows = 5;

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
    MessagesHeading = AddHeading(InfoPage, "Label91", 8, 4);
    MessagesView = AddTextView(InfoPage, "RichEdit1", QRect(8, 22, 300, 170));
    BattleSummaryHeading = AddHeading(InfoPage, "Label92", 8, 198);
    BattleSummaryView = AddTextView(InfoPage, "RichEdit3", QRect(8, 216, 300, 170));
    BattleListHeading = AddHeading(InfoPage, "Label101", 320, 4);

    // The battle list stands on top of the rounds view, a bar between them,
    // and the charts of the selected battle at the foot.
    BattlePanel = new QWidget(InfoPage);
    BattlePanel->setObjectName("BattlePanel");
    BattlePanel->setGeometry(320, 22, 304, 364);
    BattleGrid = new TMvDrawGrid(BattlePanel);
    BattleGrid->setObjectName("MvDrawGrid1");
    BattleGrid->setGeometry(0, 0, 304, kBattleRowHeight);
    BattleGrid->SetColCount(1);
    BattleGrid->SetFixedCols(0);
    BattleGrid->SetFixedRows(0);
    BattleGrid->SetDefaultRowHeight(kBattleRowHeight - 1);
    BattleGrid->SetScrollBars(TScrollStyle::ssVertical);
    SetAlign(BattleGrid, TAlign::alTop);
    BattleSplitter = new TMvSplitter(BattlePanel);
    BattleSplitter->setObjectName("MvSplitter1");
    BattleSplitter->move(0, kBattleRowHeight);
    BattleSplitter->SetAlign(TAlign::alTop);
    BattleCharts = new TBattleChartsPanel(BattlePanel);
    BattleCharts->setObjectName("Panel28");
    BattleCharts->setGeometry(0, 244, 304, 120);
    SetAlign(BattleCharts, TAlign::alBottom);
    BattleCharts->hide();
    RoundsView = AddTextView(BattlePanel, "RichEdit2", QRect(0, 30, 304, 200));
    SetAlign(RoundsView, TAlign::alClient);
    BattleUnits = std::make_unique<TBattleView>(*RoundsView, *BattleCharts);
    BattleGrid->OnDrawCell = [this](QObject*, int, int row, const TRect& rect, TGridDrawState) {
        if (QPainter* canvas = BattleGrid->Canvas()) BattleUnits->DrawBattleCell(*canvas, row, rect);
    };
    BattleGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { BattleUnits->SelectBattle(row); };

    SettingsButton = AddTabButton(InfoPage, "SpeedButton7", 8);
    SettingsButton->OnClick = [this](QObject* sender) { SettingsButtonClick(sender); };
    SaveButton = AddTabButton(InfoPage, "SpeedButton3", 146);
    SaveButton->OnClick = [this](QObject* sender) { SaveButtonClick(sender); };
}

void TMain::PrepareInformationTab() {
    const uint8_t cur = CurrentState;
    RoundsView->clear();
    SetTextColour(BattleSummaryView, clBlack);
    BattleCharts->hide();
    BattleUnits->ClearBattleUnits();
    BattleUnits->MakeBattleUnits(cur);
    ShowBattleList();
    {
        TRichEditFiller messages(*MessagesView);
        for (const TMesRec& record : MesList)
            if (record.State == cur && record.Kind == kNoticeMessage)
                messages.AddLine(record.Text.utf8(), record.Colour);
    }
    ShowBattleText(*BattleSummaryView, BattleList);
}

void TMain::ShowBattleList() {
    const int units = static_cast<int>(BattleUnits->BattleUnits().size());
    // The rows fill the room inside the border, less the scroll bar's where more
    // rows come than the list shows: no word ends under the bar or the border.
    const int border = BorderSize(BattleGrid->BorderStyle(), BattleGrid->Ctl3D());
    const int inside = BattleGrid->width() - 2 * border;
    BattleGrid->SetColWidths(0, units > kVisibleBattleRows - 1 ? inside - TMvScrollWindow::kScrollBarSize : inside);
    BattleGrid->setVisible(units > 0);
    BattleSplitter->setVisible(units > 0);
    if (units == 0) {
        BattleGrid->resize(BattleGrid->width(), 1);
        BattleGrid->SetRowCount(1);
    } else {
        BattleGrid->SetRowCount(units);
        // A caption wider than the column takes as many lines as it needs, so
        // the whole line shows; the grid is as high as its first five rows.
        const QFontMetrics metrics(BattleGrid->font());
        const int column = BattleGrid->ColWidths(0);
        // The first five rows and the lines between them fit inside the border.
        int height = 2 * border - 1;
        for (int row = 0; row < units; ++row) {
            const QString text = BattleUnits->BattleCellText(row);
            const int textHeight =
                metrics.boundingRect(QRect(0, 0, column - 3, 10000), Qt::TextWordWrap, text).height();
            const int lines = std::max(1, qRound(double(textHeight) / metrics.lineSpacing()));
            const int rowHeight = lines == 1 ? kBattleRowHeight - 1 : lines * metrics.lineSpacing() + 3;
            BattleGrid->SetRowHeights(row, rowHeight);
            if (row < kVisibleBattleRows) height += rowHeight + 1;
        }
        BattleGrid->resize(BattleGrid->width(), height);
        BattleGrid->UpdateScrollBars();
        BattleGrid->SetRow(0);
        BattleUnits->SelectBattle(0);  // also when row 0 was already the current one
    }
    BattleGrid->update();
}

}  // namespace mv
