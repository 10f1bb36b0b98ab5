/*
 * Checks the screens shown between turns: TSelectMan, the your-move screen with the mover's name,
 * the year and a hot-seat table of played times, and TSelectPlayer, which calls a human by number.
 * HotSeatGame fills the global game data for two humans. TurnScreensTest's teardown destroys the
 * forms, frees the language and resets that data, so each case starts from a clean state.
 * MoveTimeText is tested on its own for how a played time counted in days becomes an h:mm:ss text.
 */
#include <QColor>
#include <QImage>
#include <QTimer>
#include <cmath>
#include <limits>

#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui/windows/select_man.h"
#include "ui/windows/select_player.h"
#include "widgets/image_control.h"

namespace mv::test {
namespace {

// One second as a fraction of a day, since played times are kept in days: 3723 * kSecond is 1
// hour, 2 minutes and 3 seconds.
constexpr double kSecond = 1.0 / 86400;

class TurnScreensTest : public UiTest {
protected:
    void TearDown() override {
        DestroyForms();
        AlignFormsTo(nullptr);
        FreeLanguage();
        ResetGameData();
    }
};

// Two humans on one computer: human 1 holds state 3, human 2 state 1 and is moving.
void HotSeatGame() {
    GameType = kLocalGame;
    StateCount = 3;
    HumanCount = 2;
    Year = 17;
    mGos[1].HumanPlayer = 2;
    mGos[1].PlayerName.assignUtf8("Борис");
    // 3723 seconds shows as 1:02:03.
    mGos[1].TotalMoveTime = 3723 * kSecond;
    mGos[3].HumanPlayer = 1;
    mGos[3].PlayerName.assignUtf8("Анна");
    mGos[3].TotalMoveTime = 1 + 0.25;  // over a day: only the time of day shows
    CurrentState = 1;
    // The mover is state 1, whose name is also set as the current player's name.
    CurrentPlayerName = "Борис";
}

// Brightness from 0 to 1 using the usual 0.299, 0.587 and 0.114 luma weights on red, green and
// blue.
double Brightness(QColor colour) {
    return (0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue()) / 255;
}

// The played-time caption stands on the wait picture's night sky: its letters
// differ clearly in brightness from what lies behind them.
TEST_F(TurnScreensTest, ThePlayedTimeCaptionStandsOutFromTheNightSky) {
    CreateLanguage(ProgramFolder() + "/marvolt.INI");
    HotSeatGame();
    TSelectMan screen;
    screen.PrepareShow();
    const QImage& picture = screen.Background->Picture();
    ASSERT_FALSE(picture.isNull());
    // Only the part of the caption that lies over the picture counts as its background.
    const QRect behind = screen.TimeTitle->geometry().intersected(picture.rect());
    ASSERT_FALSE(behind.isEmpty());
    double sky = 0;
    for (int y = behind.top(); y <= behind.bottom(); ++y)
        for (int x = behind.left(); x <= behind.right(); ++x) sky += Brightness(picture.pixelColor(x, y));
    // Averages the brightness of the covered pixels; the letters must differ from that average by
    // at least half the full range.
    sky /= behind.width() * behind.height();
    const double letters = Brightness(screen.TimeTitle->palette().color(QPalette::WindowText));
    EXPECT_GE(std::fabs(letters - sky), 0.5) << "letters " << letters << ", sky " << sky;
}

TEST_F(TurnScreensTest, TheYourMoveScreenShowsEachHotSeatPlayersTime) {
    HotSeatGame();
    InstallForm(FormId::SelectMan, std::make_unique<TSelectMan>());
    auto* screen = qobject_cast<TSelectMan*>(Form(FormId::SelectMan));
    bool shown = false;
    // ShowYourMoveScreen shows the screen modally, so the visibility check and the OK click are
    // queued to run inside its loop.
    QTimer::singleShot(0, screen, [&] {
        shown = screen->isVisible();
        screen->OkButton->Click();
    });
    TQtHost().ShowYourMoveScreen();
    EXPECT_TRUE(shown);
    EXPECT_EQ(screen->ModalResult(), mrOk);

    EXPECT_EQ(screen->PlayerName->Caption().toStdString(), "Борис");
    EXPECT_EQ(screen->YearValue->text(), "17");
    EXPECT_TRUE(screen->TimeTable->isVisibleTo(screen));
    EXPECT_TRUE(screen->TimeTitle->isVisibleTo(screen));
    QTableWidget* grid = screen->TimeTable;
    ASSERT_EQ(grid->rowCount(), 2);
    // Rows go by human number, not by state: human 1 holds state 3 and comes first, and its 1.25
    // days show as 6:00:00.
    EXPECT_EQ(grid->item(0, 0)->text().toStdString(), "Анна");
    EXPECT_EQ(grid->item(0, 1)->text(), "6:00:00");
    EXPECT_EQ(grid->item(1, 0)->text().toStdString(), "Борис");
    EXPECT_EQ(grid->item(1, 1)->text(), "1:02:03");
    // Exactly one row, the mover's, is selected.
    ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid->selectionModel()->selectedRows().front().row(), 1);

    // The next mover's row is the only one selected.
    CurrentState = 3;
    screen->PrepareShow();
    ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid->selectionModel()->selectedRows().front().row(), 0);
}

TEST_F(TurnScreensTest, OneHumanOrANetworkGameShowsNoTimeTable) {
    const struct {
        uint8_t humans;
        uint8_t gameType;
    } games[] = {{1, kLocalGame}, {2, kNetServer}, {3, kNetClient}};
    // One screen is reused: each pass first shows the table for the hot-seat game, then changes
    // only HumanCount and GameType and expects the table and its title hidden.
    TSelectMan screen;
    for (const auto& game : games) {
        HotSeatGame();
        screen.PrepareShow();
        ASSERT_TRUE(screen.TimeTable->isVisibleTo(&screen));
        HumanCount = game.humans;
        GameType = game.gameType;
        screen.PrepareShow();
        EXPECT_FALSE(screen.TimeTable->isVisibleTo(&screen)) << int(game.humans) << " " << int(game.gameType);
        EXPECT_FALSE(screen.TimeTitle->isVisibleTo(&screen));
    }
}

TEST_F(TurnScreensTest, PlayTimesShowTheirTimeOfDay) {
    // Whole days are dropped: 3 days and 10 seconds give 0:00:10, -0.25 gives 6:00:00, and a time
    // a tenth of a millisecond under one day rounds up to a whole day and shows 0:00:00; NaN,
    // infinity and 1e300 give 0:00:00.
    const struct {
        double days;
        const char* text;
    } times[] = {
        {0, "0:00:00"},
        {3723 * kSecond, "1:02:03"},
        {0.5 + 59.9996 * kSecond, "12:01:00"},  // the milliseconds round before the seconds are cut
        {3 + 10 * kSecond, "0:00:10"},
        {1 - 0.0001 * kSecond, "0:00:00"},
        {-0.25, "6:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00:00"},
        {std::numeric_limits<double>::infinity(), "0:00:00"},
        {1e300, "0:00:00"},
    };
    for (const auto& time : times) EXPECT_EQ(MoveTimeText(time.days), time.text) << time.days;
}

TEST_F(TurnScreensTest, ThePlayerScreenCallsTheHumanByNumber) {
    CreateLanguage(ProgramFolder() + "/marvolt.INI");
    InstallForm(FormId::SelectPlayer, std::make_unique<TSelectPlayer>());
    auto* screen = qobject_cast<TSelectPlayer*>(Form(FormId::SelectPlayer));
    // The background is the program's own "Image6" picture.
    EXPECT_FALSE(screen->Background->Empty());
    // The call title starts with the words for "player number".
    EXPECT_EQ(screen->CallTitle->Caption().left(11).toStdString(), "Игрок номер");
    CurrentPlayerName = std::string("2");  // assigning the literal itself draws a false -Wrestrict from GCC 12
    // The player screen is modal too, so the OK click is queued to run inside its loop.
    QTimer::singleShot(0, screen, [screen] { screen->OkButton->Click(); });
    TQtHost().ShowPlayerScreen(2);
    EXPECT_EQ(screen->PlayerName->Caption(), "2");
    EXPECT_EQ(screen->ModalResult(), mrOk);
}

}  // namespace
}  // namespace mv::test
