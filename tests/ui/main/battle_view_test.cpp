/*
 * Exercises TBattleView, which picks a state's fights out of the message list and shows them.
 * Selecting a fight fills the report with its lines and colours, and fills the chart panel with
 * per-round army and morale series, hiding the panel when there is only one round. A row outside
 * the list leaves everything as it was and only resets the caret. The fixture loads a small test
 * language for the captions and chart titles, names state 1 as the current state, and lays out a
 * 600x300 tab holding the report and the chart panel. ShowBattleText and ZoomedOutRange are
 * checked on their own.
 */
#include "ui/main/battle_view.h"

#include <QImage>
#include <QTextBlock>

#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "engine/messages.h"
#include "support/text/language_file.h"
#include "widgets/text_draw.h"

namespace mv::test {
namespace {

QColor ColourOfLine(const QTextEdit& edit, int line) {
    // Reads the foreground colour of the first text fragment in the given line's block.
    return edit.document()->findBlockByNumber(line).begin().fragment().charFormat().foreground().color();
}

bool BoldLine(const QTextEdit& edit, int line) {
    return edit.document()->findBlockByNumber(line).begin().fragment().charFormat().fontWeight() == QFont::Bold;
}

std::vector<QPointF> Points(const QLineSeries* series) {
    // Copies the series points into a std::vector so that whole series compare with EXPECT_EQ.
    const QList<QPointF> points = series->points();
    return {points.begin(), points.end()};
}

class BattleViewTest : public UiTest {
protected:
    // The widgets below are members too and are built in declaration order, so the application
    // must stay above them.
    QApplication& app = TestApp();  // before the first widget
    TempFolder dir;
    QWidget tab;
    // The report and the chart panel are owned by tab as children, and the view only holds
    // references to them.
    QTextEdit* report = new QTextEdit(&tab);
    TBattleChartsPanel* charts = new TBattleChartsPanel(&tab);
    TBattleView view{*report, *charts};

    void SetUp() override {
        UiTest::SetUp();
        ResetGameData();
        MesList.Clear();
        // The entries supply the texts the view looks up, among them the "Army" and "Morale" chart
        // titles checked below.
        CreateLanguage(dir.Write("m.INI",
                                 "[Languages]\nCount=1\nDefault=0\n0=Test\n[Test]\n3305=BATTLE\n"
                                 "3319=Государство %s уничтожено!\n3176=Army\n3177=Morale\n"));
        CurrentState = 1;
        mGos[1].Name.assignUtf8("Альфа");
        // The panel starts hidden, so a visible panel later shows that the view itself showed it.
        charts->hide();
        tab.resize(600, 300);
        charts->setGeometry(0, 150, 600, 150);
        tab.show();
    }
    void TearDown() override {
        FreeLanguage();
        MesList.Clear();
        ResetGameData();
    }

    static void Line(uint8_t state, const char* text, uint32_t colour = MessageColour::Black) {
        AddMessage(kBattleMessage, state, colour, text);
    }

    // Two fights of state 1: the first of two rounds, the second of one; state 2 saw the first too.
    void TwoFights() {
        Line(1, "BATTLE", MessageColour::Blue);
        Line(2, "BATTLE", MessageColour::Blue);
        Line(1, "first round~10~5~0~100~8~0~0~90");
        Line(2, "first round~10~5~0~100~8~0~0~90");
        Line(1, "attack", MessageColour::Red);
        Line(1, "second round~9~5~0~95~4~0~0~60");
        Line(2, "second round~9~5~0~95~4~0~0~60");
        Line(1, "", MessageColour::Blue);
        Line(1, "Альфа - Бета~0", MessageColour::Blue);
        Line(2, "Альфа - Бета~0", MessageColour::Blue);
        Line(1, "BATTLE", MessageColour::Blue);
        Line(1, "only round~3~0~0~50~1~0~0~40");
        Line(1, "Альфа - Гамма~1", MessageColour::Blue);
    }
};

TEST_F(BattleViewTest, AFightOfTwoRoundsShowsItsLinesAndBothCharts) {
    TwoFights();
    view.MakeBattleUnits(1);
    ASSERT_EQ(view.BattleUnits().size(), 2u);
    view.SelectBattle(0);
    // Only state 1's lines between the opening line and the caption are shown, with the '~' fields
    // cut off. The empty blue line shows as the trailing empty line.
    EXPECT_EQ(report->toPlainText().toStdString(), "first round\nattack\nsecond round\n");
    EXPECT_EQ(ColourOfLine(*report, 1), QColor(0xFF, 0, 0));
    EXPECT_EQ(ColourOfLine(*report, 0), QColor(0, 0, 0));
    // One point per round, taken from the round's fields. For the attacker's army, 10 and 5 give
    // 15 in round 0 and 9 and 5 give 14 in round 1. The morale points are the fourth field for the
    // attacker and the eighth for the defender.
    EXPECT_EQ(Points(charts->AttackerArmy), (std::vector<QPointF>{{0, 15}, {1, 14}}));
    EXPECT_EQ(Points(charts->DefenderArmy), (std::vector<QPointF>{{0, 8}, {1, 4}}));
    EXPECT_EQ(Points(charts->AttackerMorale), (std::vector<QPointF>{{0, 100}, {1, 95}}));
    EXPECT_EQ(Points(charts->DefenderMorale), (std::vector<QPointF>{{0, 90}, {1, 60}}));
    EXPECT_TRUE(charts->isVisible());
    // Side by side inside the panel's raised bevel.
    EXPECT_EQ(charts->ArmiesChart->geometry(), QRect(1, 1, 299, 148));
    EXPECT_EQ(charts->MoraleChart->geometry(), QRect(300, 1, 299, 148));
    EXPECT_EQ(charts->ArmiesChart->chart()->title().toStdString(), "Army");
    EXPECT_EQ(charts->MoraleChart->chart()->title().toStdString(), "Morale");

    // One round gives no line to draw: the charts go.
    view.SelectBattle(1);
    EXPECT_EQ(report->toPlainText().toStdString(), "only round");
    EXPECT_EQ(charts->RoundCount(), 1);
    EXPECT_FALSE(charts->isVisible());
}

// Rows 2 and -1 are both outside the two-unit list. They keep the first fight's text and its
// two-round charts, and only move the caret to the start with no selection.
TEST_F(BattleViewTest, ARowPastTheListOnlyMovesTheCaretHome) {
    TwoFights();
    view.MakeBattleUnits(1);
    view.SelectBattle(0);
    QTextCursor end = report->textCursor();
    end.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    report->setTextCursor(end);
    for (const int row : {2, -1}) {
        view.SelectBattle(row);
        EXPECT_EQ(report->toPlainText().toStdString(), "first round\nattack\nsecond round\n");
        EXPECT_EQ(report->textCursor().position(), 0);
        EXPECT_FALSE(report->textCursor().hasSelection());
        EXPECT_EQ(charts->RoundCount(), 2);
        EXPECT_TRUE(charts->isVisible());
    }
}

// Each cell is drawn into a fresh white image and compared with a reference drawn by WriteText.
// Row 1 shows its caption with a leading space, while row 2, past the list, leaves the image
// blank.
TEST_F(BattleViewTest, ListCellsShowTheCaptionsAndNothingPastThem) {
    TwoFights();
    view.MakeBattleUnits(1);
    auto cell = [&](int row) {
        QImage image(120, 18, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        canvas.setPen(Qt::black);
        canvas.setBrush(Qt::white);
        view.DrawBattleCell(canvas, row, {0, 0, 120, 18});
        return image;
    };
    QImage expected(120, 18, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter canvas(&expected);
        canvas.setPen(Qt::black);
        canvas.setBrush(Qt::white);
        WriteText(canvas, {0, 0, 120, 18}, 0, 0, " Альфа - Гамма", TAlignment::taLeftJustify, false, false);
    }
    EXPECT_EQ(cell(1), expected);
    QImage blank(120, 18, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(cell(2), blank);
}

TEST_F(BattleViewTest, TheYearsBattleTextMarksTheMoverAndDestructions) {
    QPalette palette = report->palette();
    palette.setColor(QPalette::Text, QColor(0x20, 0x30, 0x40));
    report->setPalette(palette);
    ShowBattleText(*report, "Альфа - Бета\nГамма - Бета\nГосударство Бета уничтожено!\nunfinished");
    EXPECT_EQ(report->toPlainText().toStdString(),
              "Альфа - Бета\nГамма - Бета\nГосударство Бета уничтожено!\nunfinished");
    EXPECT_TRUE(BoldLine(*report, 0));
    EXPECT_FALSE(BoldLine(*report, 1));
    EXPECT_EQ(ColourOfLine(*report, 1), QColor(0x20, 0x30, 0x40));
    EXPECT_EQ(ColourOfLine(*report, 2), QColor(0xFF, 0, 0));
}

// The data take 95% of the axis, with the rest split evenly on both sides. A span of 95 gives an
// axis of 100, so 2.5 is added on each side. A span of 19 gives 20, so 0.5 is added on each side.
// Equal ends widen by 1 on each side.
TEST(BattleCharts, DataFillNinetyFivePercentOfTheAxis) {
    const struct {
        double min, max;
        TAxisRange range;
    } cases[] = {
        {0, 95, {-2.5, 97.5}},
        {-19, 0, {-19.5, 0.5}},
        {5, 5, {4, 6}},
    };
    for (const auto& c : cases) {
        const TAxisRange range = ZoomedOutRange(c.min, c.max, 95);
        EXPECT_DOUBLE_EQ(range.Min, c.range.Min) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(range.Max, c.range.Max) << c.min << " " << c.max;
    }
}

}  // namespace
}  // namespace mv::test
