/*
 * Drives the chart window over a hand-made four-state game in year 5 and checks its series,
 * legend, filters, popup menu, picture saving and 3D settings. Tests mostly call ResetVisibility
 * and PrepareActivation first, which fill the chart from the game data; MenuOnClick then changes
 * which states are shown, and Rebuild redraws. Saving goes through a replaceable file-dialog
 * runner that TearDown clears again, and message boxes are answered by timers that run inside
 * their modal loops.
 */
#include "ui/windows/graph_form.h"

#include <QApplication>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineSeries>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>

#include "../../engine/map_fixtures.h"
#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui/windows/chart_pictures.h"
#include "widgets/colors.h"

namespace mv::test {
namespace {

QStringList ChartSeriesNames(TGraph& graph) {
    QStringList names;
    for (QAbstractSeries* series : graph.ChartView->chart()->series()) names << series->objectName();
    return names;
}

std::vector<qreal> Values(const QLineSeries* series) {
    std::vector<qreal> values;
    for (const QPointF& point : series->points()) values.push_back(point.y());
    return values;
}

// Four states in year 5 on a small map where 2 borders 1 alone;
// state 2 moves and is human, state 4 is human and destroyed.
class GraphTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetGameData();
        StateCount = 4;
        Year = 5;
        CurrentState = 2;
        const char* names[] = {"Арктика", "Бирма", "Вена", "Гоби"};
        for (int s = 1; s <= 4; ++s) {
            mGos[s].Name.assignUtf8(names[s - 1]);
            mGos[s].Alive = s != 4;
            mGos[s].Territory = uint16_t(10 * s);
            // History for years 1 to 4 is s * 100 + year, e.g. 302 for state 3 in year 2; the
            // current territories are 10, 20, 30 and 40.
            for (int y = 1; y <= 4; ++y) History[s][y].Territory = uint16_t(s * 100 + y);
        }
        mGos[2].PlayerName.assignUtf8("Юрий");
        mGos[4].PlayerName.assignUtf8("Анна");
        // Each string is a row of squares by owner: the 2s sit only above 1s, so state 2's one
        // neighbour is state 1, which the neighbour filter relies on.
        Map = std::make_unique<TSquares>(MakeMap({"2211", "1113", "4433"}, 4));
    }
    void TearDown() override {
        Map.reset();
        DestroyForms();
        FreeLanguage();
        ResetGameData();
        SetFileDialogRunner({});
    }
};

TEST_F(GraphTest, OpeningShowsTheScoreAndTheTerritoryOfEveryStateWithTheMoverOnTop) {
    TGraph graph;
    graph.ResetVisibility();
    graph.PrepareActivation();
    EXPECT_EQ(graph.ScoreLabel->text(), QString::number((4 * 4) * 145));
    EXPECT_EQ(graph.Criteria->ItemIndex(), 7);
    EXPECT_EQ(graph.Criteria->Items().size(), 12);
    EXPECT_EQ(graph.windowTitle().toStdString(), "Графики достижений цивилизаций");
    // The moving state 2's series comes last, so it is drawn over the others.
    EXPECT_EQ(ChartSeriesNames(graph), QStringList({"Series1", "Series4", "Series3", "Series2"}));
    // Six points a state: year 1's value twice, years 2 to 4, then the current territory, e.g.
    // 101, 101, 102, 103, 104, 10; destroyed state 4 ends in 0, not 40.
    EXPECT_EQ(Values(graph.Series[0]), (std::vector<qreal>{101, 101, 102, 103, 104, 10}));
    EXPECT_EQ(Values(graph.Series[1]), (std::vector<qreal>{201, 201, 202, 203, 204, 20}));
    EXPECT_EQ(Values(graph.Series[3]), (std::vector<qreal>{401, 401, 402, 403, 404, 0}));  // destroyed
    EXPECT_EQ(graph.Series[2]->name().toStdString(), "Вена");
    // Series[2] is state 3 and takes StateColors[3].
    EXPECT_EQ(graph.Series[2]->color(), ToQColor(StateColors[3]));
    EXPECT_EQ(graph.Series[2]->pen().width(), 3);
    EXPECT_FALSE(graph.Series[4]->isVisible());
    // With Year 5 the year field and the axis stop at 4.
    EXPECT_EQ(graph.YearsEdit->MaxValue(), 4);
    const auto* years = qobject_cast<QValueAxis*>(graph.ChartView->chart()->axes(Qt::Horizontal).at(0));
    EXPECT_EQ(years->min(), 1);
    EXPECT_EQ(years->max(), 4);
}

// Twenty states: every line of the legend is drawn within it, and a
// dozen or fewer keep the legend beside the plot as before.
TEST_F(GraphTest, TheLegendOfTwentyStatesShowsEveryState) {
    StateCount = 20;
    for (int s = 1; s <= 20; ++s) {
        mGos[s].Name.assignUtf8("Страна " + std::to_string(s));
        mGos[s].Alive = 1;
        for (int y = 1; y <= 4; ++y) History[s][y].Territory = uint16_t(s * 10 + y);
    }
    Map = std::make_unique<TSquares>(MakeMap({"12345", "6789a", "bcdef", "ghijk"}, 20));
    TGraph graph;
    graph.ResetVisibility();
    graph.PrepareActivation();
    graph.show();
    // Counts visible "Страна" names lying wholly inside the legend's rectangle, after processing
    // events so the layout is current; both text item kinds are checked.
    const auto namesShown = [&graph] {
        QApplication::processEvents();
        // The legend draws nothing outside its own rectangle.
        const QRectF legend = graph.ChartView->chart()->legend()->geometry();
        int shown = 0;
        for (QGraphicsItem* item : graph.ChartView->scene()->items()) {
            const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            const auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item);
            const QString words = text ? text->toPlainText() : simple ? simple->text() : QString();
            if (words.startsWith("Страна") && item->isVisible() && legend.contains(item->sceneBoundingRect())) ++shown;
        }
        return shown;
    };
    EXPECT_EQ(namesShown(), 20);
    const QRectF plot = graph.ChartView->chart()->plotArea();
    // Even with twenty names the plot ends left of the legend, so the two do not overlap.
    EXPECT_LT(plot.right(), graph.ChartView->chart()->legend()->geometry().left());

    StateCount = 4;
    graph.PrepareActivation();
    EXPECT_EQ(namesShown(), 4);
    EXPECT_TRUE(graph.ChartView->chart()->legend()->isAttachedToChart());
}

TEST_F(GraphTest, InTheFirstYearTheChartIsEmptyButTitledAndScored) {
    Year = 1;
    StateCount = 20;
    CurrentState = 2;
    TGraph graph;
    graph.ResetVisibility();
    graph.PrepareActivation();
    // With no past year nothing is plotted, yet the series names, the score and the title are set.
    EXPECT_TRUE(graph.ChartView->chart()->series().isEmpty());
    EXPECT_EQ(graph.ScoreLabel->text(), "59600");
    EXPECT_EQ(graph.Series[1]->name().toStdString(), "Бирма");
    EXPECT_EQ(graph.ChartView->chart()->title().toStdString(), "Критерий");
}

TEST_F(GraphTest, FiltersChooseTheStatesShown) {
    TGraph graph;
    graph.ResetVisibility();
    graph.PrepareActivation();
    // Steps act on one graph in order, each on the last: after showing only the mover, toggling 3
    // adds it; humans shows 2 and destroyed 4 with player names on; toggling 2 hides only 2;
    // neighbours shows the mover and 1; alive hides only 4.
    const struct {
        int tag;
        std::array<bool, 4> shown;
        bool names;
    } steps[] = {
        {kShowCurrent, {false, true, false, false}, false},
        {kToggleStateBase + 3, {false, true, true, false}, false},  // toggling keeps the others
        {kShowHumans, {false, true, false, true}, true},
        {kToggleStateBase + 2, {false, false, false, true}, false},
        {kShowNeighbours, {true, true, false, false}, false},
        {kShowAlive, {true, true, true, false}, false},
        {kShowAll, {true, true, true, true}, false},
    };
    for (const auto& step : steps) {
        graph.MenuOnClick(step.tag);
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(graph.StateShown(s), step.shown[std::size_t(s - 1)]) << step.tag << " state " << s;
            EXPECT_EQ(graph.Series[std::size_t(s - 1)]->isVisible(), step.shown[std::size_t(s - 1)]) << step.tag;
        }
        EXPECT_EQ(graph.NamesShown(), step.names) << step.tag;
    }
    graph.MenuOnClick(kShowHumans);
    // With names on a series reads "player (state)"; a state with no player gets an empty name and
    // a leading space.
    EXPECT_EQ(graph.Series[1]->name().toStdString(), "Юрий (Бирма)");
    EXPECT_EQ(graph.Series[0]->name().toStdString(), " (Арктика)");
    graph.ResetVisibility();
    graph.Rebuild();
    EXPECT_EQ(graph.Series[1]->name().toStdString(), "Бирма");
    EXPECT_EQ(ChartSeriesNames(graph).size(), 4);
}

TEST_F(GraphTest, ThePopupMenuListsTheStatesWithTheirMarksAndTheFilters) {
    CreateLanguage(ProgramFolder() + "/marvolt.INI");
    TGraph graph;
    graph.ResetVisibility();
    // Toggling hides state 1, so its item comes unchecked while state 2's stays checked.
    graph.MenuOnClick(kToggleStateBase + 1);
    graph.PopupMenuPopup();
    const QList<QAction*> items = graph.PopupMenu->actions();
    // Four state items, a separator, then the five filters in tag order at index 4 + tag.
    ASSERT_EQ(items.size(), 4 + 1 + 5);
    EXPECT_EQ(items[0]->text().toStdString(), "Арктика");
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_EQ(items[3]->data().toInt(), 4 + kToggleStateBase);
    EXPECT_TRUE(items[4]->isSeparator());
    for (int tag = kShowAll; tag <= kShowCurrent; ++tag) {
        EXPECT_EQ(items[4 + tag]->data().toInt(), tag);
        EXPECT_EQ(items[4 + tag]->text().toStdString(), GetText(5061 + tag, ""));
    }
    // Triggering the first filter item, the lowest tag, brings state 1 back.
    items[5]->trigger();
    EXPECT_TRUE(graph.StateShown(1));
}

TEST_F(GraphTest, SavingWritesTheTwelveChartsBesideTheChosenName) {
    TempFolder folder;
    TGraph graph;
    graph.ResetVisibility();
    graph.PrepareActivation();
    graph.Criteria->SetItemIndex(3);
    QString proposed;
    // Instead of a dialog, the runner records the proposed name, answers with a name holding
    // several dots and reports acceptance.
    SetFileDialogRunner([&](TFileDialog& dialog, QWidget*) {
        proposed = dialog.FileName;
        dialog.FileName = QString::fromStdString((folder.Path() / "war.and.peace.bmp").string());
        return true;
    });
    graph.SavePicturesButton->Click();
    EXPECT_TRUE(proposed.startsWith("graph_"));
    EXPECT_TRUE(proposed.endsWith("_Юрий_Анна.bmp"));
    // The last dot ends the base, so war.and.peace.bmp gives war.and.peace._1.bmp to
    // war.and.peace._12.bmp, each 640 by 480.
    for (int i = 1; i <= 12; ++i) {
        const auto file = folder.Path() / ("war.and.peace._" + std::to_string(i) + ".bmp");
        QImage picture(QString::fromStdString(file.string()), "BMP");
        EXPECT_EQ(picture.size(), QSize(640, 480)) << file;
    }
    EXPECT_EQ(graph.Criteria->ItemIndex(), 3);
    EXPECT_EQ(graph.ChartView->chart()->title().toStdString(), "Критерий");
}

TEST_F(GraphTest, AFailedSaveNamesThePictureAndStops) {
    TempFolder folder;
    TGraph graph;
    // The "missing" folder is never made, so writing the first picture fails.
    const std::string base = (folder.Path() / "missing" / "war").string();
    SetFileDialogRunner([&](TFileDialog& dialog, QWidget*) {
        dialog.FileName = QString::fromStdString(base + ".bmp");
        return true;
    });
    std::vector<std::string> told;
    QTimer answer;
    // Runs every millisecond, also inside the message box's own loop, accepting any open message
    // box and keeping its text.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told.push_back(box->text().toStdString());
            box->accept();
        }
    });
    answer.start(1);
    graph.SavePicturesButton->Click();
    // One message, naming picture 1, shows that saving stops at the first failure.
    EXPECT_EQ(told, std::vector<std::string>{"Не удалось сохранить картинку " + base + "._1.bmp"});
}

TEST_F(GraphTest, PictureNames) {
    // The number is padded to three digits and followed by the human players' names, 2 then 4.
    EXPECT_EQ(ChartPictureDefaultName(7), "graph_007_Юрий_Анна.bmp");
    mGos[2].PlayerName.assignUtf8("../etc\\x");
    // Slashes and backslashes in a name become underscores: ../etc\x gives .._etc_x.
    EXPECT_EQ(ChartPictureDefaultName(999), "graph_999_.._etc_x_Анна.bmp");
    const struct {
        const char* chosen;
        const char* base;
    } cases[] = {
        {"/tmp/a.bmp", "/tmp/a."},
        {"/tmp/a.b.c", "/tmp/a.b."},
        {"/tmp/x.y/name", "/tmp/x.y/name."},
        {"name", "name."},
    };
    // The base keeps the path up to and including the file name's last dot, ignores dots in folder
    // names and adds a dot when there is none.
    for (const auto& c : cases) EXPECT_EQ(ChartPictureBase(c.chosen), c.base) << c.chosen;
    EXPECT_EQ(ChartPictureName("/tmp/a.", 12), "/tmp/a._12.bmp");
}

TEST_F(GraphTest, The3DBoxFollowsTheCheckBoxAndTheDepth) {
    TGraph graph;
    // Depth starts at 13, and the chart follows each accepted change; a depth of 40 leaves the
    // chart at 30.
    EXPECT_EQ(graph.DepthEdit->AsInteger(), 13);
    EXPECT_EQ(graph.ChartView->Chart3DPercent(), 13);
    graph.View3DCheck->setChecked(true);
    EXPECT_TRUE(graph.ChartView->View3D());
    graph.DepthEdit->SetValue(30);
    EXPECT_EQ(graph.ChartView->Chart3DPercent(), 30);
    graph.DepthEdit->SetValue(40);
    EXPECT_EQ(graph.ChartView->Chart3DPercent(), 30);
}

TEST_F(GraphTest, TheHostShowsTheChartsModallyAndResetsThemForANewGame) {
    InstallForm(FormId::Graph, std::make_unique<TGraph>());
    TGraph& graph = *Graph();
    graph.ResetVisibility();
    graph.MenuOnClick(kShowCurrent);
    TQtHost host;
    // Starting the game loop resets the filters, so state 1, hidden by the current-state filter,
    // is shown again.
    host.BeginGameLoop();
    EXPECT_TRUE(graph.StateShown(1));
    bool shown = false;
    // ShowCharts blocks in a modal loop, so the check and the close are queued to run inside it.
    QTimer::singleShot(0, &graph, [&] {
        shown = graph.isVisible() && graph.Criteria->ItemIndex() == 7;
        graph.CloseButton->Click();
    });
    host.ShowCharts();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(graph.isVisible());
}

}  // namespace
}  // namespace mv::test
