// The main window's information tab: this year's messages, the year's battles
// in short, and the list of the mover's battles over the rounds of the one
// selected.
#include <QTextBlock>

#include "engine/game_data.h"
#include "engine/messages.h"
#include "ui/main_form.h"
#include "widgets/colors.h"
#include "widgets/control_align.h"

namespace mv {
namespace {

// The grid's height is counted in steps of this value, while its rows are set one pixel lower.
constexpr int kBattleRowHeight = 19;
constexpr int kVisibleBattleRows = 5;
// Taken off the column width once the list holds five or more battles.
constexpr int kScrollBarRoom = 15;

QLabel* AddHeading(QWidget* page, const char* name, int left, int top) {
    auto* label = new QLabel(page);
    label->setObjectName(name);
    label->setGeometry(left, top, 300, 17);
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
    auto* button = new TMvSpeedButton(page);
    button->setObjectName(name);
    button->setGeometry(left, 394, 130, 28);
    button->SetLayout(TButtonLayout::blGlyphLeft);
    return button;
}

// Each call adds one paragraph, in its own colour and weight.
void AppendLine(QTextEdit* view, const QString& text, const QColor& colour, bool bold) {
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    // A new block only after existing text, so the first line does not leave an empty paragraph
    // above it.
    if (!view->document()->isEmpty()) cursor.insertBlock();
    cursor.insertText(text, format);
}

}  // namespace

// Messages and battle summary stand on the left; the battle panel and two buttons stand on the
// right and below.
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
    // Grid and splitter are aligned to the top and Panel28 to the bottom; RichEdit2, set up last
    // with alClient, takes the space between them.
    SetAlign(MvDrawGrid1, TAlign::alTop);
    MvSplitter1 = new TMvSplitter(BattlePanel);
    MvSplitter1->setObjectName("MvSplitter1");
    MvSplitter1->move(0, kBattleRowHeight);
    MvSplitter1->SetAlign(TAlign::alTop);
    Panel28 = new TCustomPanel(BattlePanel);
    Panel28->setObjectName("Panel28");
    Panel28->setGeometry(0, 244, 304, 120);
    SetAlign(Panel28, TAlign::alBottom);
    Panel28->hide();
    RichEdit2 = AddTextView(BattlePanel, "RichEdit2", QRect(0, 30, 304, 200));
    SetAlign(RichEdit2, TAlign::alClient);

    SpeedButton7 = AddTabButton(TabSheet0, "SpeedButton7", 8);
    SpeedButton7->OnClick = [this](QObject* sender) { SpeedButton7Click(sender); };
    SpeedButton3 = AddTabButton(TabSheet0, "SpeedButton3", 146);
    SpeedButton3->OnClick = [this](QObject* sender) { SpeedButton3Click(sender); };
}

void TMain::PrepareInformationTab() {
    const int cur = CurrentState;
    RichEdit1->clear();
    RichEdit3->clear();
    RichEdit2->clear();
    RichEdit3->setTextColor(Qt::black);
    Panel28->hide();
    ShowBattleList();
    // Only notice records of the current state go to RichEdit1, each in the record's own colour.
    for (const TMesRec& record : MesList)
        if (record.State == cur && record.Kind == kNoticeMessage)
            AppendLine(RichEdit1, QString::fromStdString(record.Text.utf8()), ToQColor(record.Colour), false);
    // The year's battle summary goes to RichEdit3 as whole lines.
    ShowBattleText(RichEdit3, BattleList);
}

void TMain::ShowBattleList() {
    const int units = 0;  // the year's battles of the mover join here with the battle views
    const int gridWidth = MvDrawGrid1->width();
    // Example: 8 battles gives a column width of 304 - 15 = 289.
    MvDrawGrid1->SetColWidths(0, units > kVisibleBattleRows - 1 ? gridWidth - kScrollBarRoom : gridWidth);
    MvDrawGrid1->setVisible(units > 0);
    MvSplitter1->setVisible(units > 0);
    // With no battles the grid is hidden, keeps one row and shrinks to one pixel.
    if (units == 0) {
        MvDrawGrid1->resize(MvDrawGrid1->width(), 1);
        MvDrawGrid1->SetRowCount(1);
    } else {
        MvDrawGrid1->SetRowCount(units);
        // Example: 8 battles gives 8 rows and a height of 19 × min(8, 5) = 95, so the rest
        // scrolls.
        MvDrawGrid1->resize(MvDrawGrid1->width(), kBattleRowHeight * std::min(units, kVisibleBattleRows));
        MvDrawGrid1->SetRow(0);
    }
    MvDrawGrid1->update();
}

void TMain::ShowBattleText(QTextEdit* view, const std::string& text) {
    // Whole lines only: a rest without its line feed is not shown.
    view->clear();
    std::size_t start = 0;
    // Example: "a\nb\nc" shows "a" and "b"; the "c" has no line feed and is dropped.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        AppendLine(view, QString::fromStdString(text.substr(start, end - start)), view->palette().color(QPalette::Text),
                   false);
        start = end + 1;
    }
}

}  // namespace mv
