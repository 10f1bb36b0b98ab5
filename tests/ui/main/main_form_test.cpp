/*
 * Tests how the main window starts a move: its status line, its message and battle views, page
 * switching and the clock, along with the plain helpers for the clock and map names. Each test
 * sets the seeded game's globals and then calls FormActivate, which prepares the move and fills
 * the window. ClockTimerTick is called by hand rather than by the timer. NetworkMoveTest plugs a
 * counting fake network in through SetMainNetwork for the server-side timing, player list and
 * heartbeat tests, and removes it before the base teardown.
 */
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTabBar>
#include <QTextBlock>

#include "engine/move_start.h"
#include "main_form_fixture.h"
#include "support/text/language_file.h"
#include "ui/main/main_network.h"
#include "ui/map_painting.h"
#include "widgets/control_frames.h"

namespace mv::test {
namespace {

QString PanelText(const TMain& main, int panel) { return main.StatusLine->Panel(panel).Text; }

// A neighbour of `state` on the map, or 0.
int NeighbourOf(int state) {
    // Returns the first neighbour in state order, never the state itself.
    for (int s = 1; s <= StateCount; ++s)
        if (s != state && Map->IsNeighbour(state, s)) return s;
    return 0;
}

// The states were named in another language than the player's (an English
// player in a Russian host's game). The map names a state as the status bar and
// the state lists do.
TEST_F(MainFormTest, EveryPlaceNamesAStateAsItsRecordDoes) {
    mGos[human_].Name.assignUtf8("Veligrad");
    main_->FormActivate();
    EXPECT_EQ(PanelText(*main_, kStatusState).toStdString(), "Veligrad");
    // The map, the status bar and the state lists all take the name from the state's record.
    EXPECT_EQ(MapStateName(human_), "Veligrad");
    // A state the game has not named yet (a new map's preview) has the language's name.
    mGos[human_].Name.assignUtf8("");
    // An empty record name falls back to the language text numbered 1110 plus the state.
    EXPECT_EQ(MapStateName(human_), GetText(1110 + human_, ""));
    // A state past StateCount also gets a language text: for StateCount + 1 that is 1110 +
    // StateCount + 1.
    EXPECT_EQ(MapStateName(StateCount + 1), GetText(1111 + StateCount, ""));
}

TEST_F(MainFormTest, AMoveStartsWithTheMoversStatusMessagesAndSoldiersAtHome) {
    TGos& g = mGos[human_];
    Year = 3;
    g.Money = 1234;
    // Levels 1 to 6 show in the status line as 1:2:3:4:5:6.
    for (int k = 0; k < kScienceCount; ++k) g.Science[static_cast<std::size_t>(k)].Level = k + 1;
    // Taking the human's number modulo StateCount and adding 1 gives another state, wrapping from
    // the last state back to 1.
    const int other = human_ % StateCount + 1;
    AddMessage(kNoticeMessage, static_cast<uint8_t>(human_), MessageColour::Red, "Урожай собран");
    // Another state's notice and the battle line must both stay out of the human's message view.
    AddMessage(kNoticeMessage, static_cast<uint8_t>(other), MessageColour::Black, "Чужая новость");
    AddMessage(kBattleMessage, static_cast<uint8_t>(human_), MessageColour::Black, "Строка боя");
    AddMessage(kNoticeMessage, static_cast<uint8_t>(human_), MessageColour::Green, "Наука растёт");
    BattleList = "Первый бой\nВторой бой\nбез перевода строки";
    const int front = NeighbourOf(human_);
    ASSERT_NE(front, 0);
    // Forty soldiers on a front must return home when the move starts.
    g.Front[front].Soldiers[1] = 40;
    const int32_t free = g.FreeSoldiers;
    MoveEndReason = 0;
    ScienceTabStale = 0;

    main_->FormActivate();

    const struct {
        int panel;
        std::string text;
    } panels[] = {
        {kStatusYear, "Год 3"},   {kStatusState, g.Name.utf8()},    {kStatusPlayer, g.PlayerName.utf8()},
        {kStatusMoney, "1234 $"}, {kStatusSciences, "1:2:3:4:5:6"}, {kStatusClock, "0:01"},
    };
    // The clock reads 0:01 because FormActivate already ticked it once.
    for (const auto& p : panels) EXPECT_EQ(PanelText(*main_, p.panel).toStdString(), p.text) << p.panel;
    EXPECT_FALSE(main_->NextButton->isEnabled());
    // FormActivate sets MoveEndReason to 3 and marks the science tab stale.
    EXPECT_EQ(MoveEndReason, 3);
    EXPECT_EQ(ScienceTabStale, 1);
    EXPECT_EQ(NeighbourFlags[human_], 1);
    EXPECT_EQ(NeighbourFlags[front], 1);
    EXPECT_EQ(g.FreeSoldiers, free + 40);
    EXPECT_EQ(g.Front[front].Soldiers[1], 0);

    // Only the human's two notices appear, in the order they were added, and the first keeps its
    // red colour.
    EXPECT_EQ(main_->MessagesView->toPlainText().toStdString(), "Урожай собран\nНаука растёт");
    const QTextBlock first = main_->MessagesView->document()->firstBlock();
    EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(main_->BattleSummaryView->toPlainText().toStdString(), "Первый бой\nВторой бой\nбез перевода строки");
    EXPECT_EQ(main_->BordersBattlesView->toPlainText(), main_->BattleSummaryView->toPlainText());
    // No battle this year: the list is hidden and one pixel high.
    EXPECT_TRUE(main_->BattleGrid->isHidden());
    EXPECT_TRUE(main_->BattleSplitter->isHidden());
    EXPECT_EQ(main_->BattleGrid->height(), 1);
    EXPECT_EQ(main_->Pages->currentIndex(), kInfoPage);
    EXPECT_EQ(main_->HelpButton->HelpContext, 10);
    EXPECT_FALSE(main_->Pages->isTabVisible(kChatPage));
    EXPECT_TRUE(main_->SaveButton->isEnabled());
    EXPECT_TRUE(main_->ClockTimer->isActive());

    // The same window activated again as a network client shows the chat page and disables saving.
    GameType = kNetClient;
    main_->FormActivate();
    EXPECT_TRUE(main_->Pages->isTabVisible(kChatPage));
    EXPECT_FALSE(main_->SaveButton->isEnabled());  // a client saves nothing
}

TEST_F(MainFormTest, TheMoversBattlesFillTheListFiveRowsHighAtMost) {
    const std::string header = GetText(3305, "");
    ASSERT_FALSE(header.empty());
    // Each battle is three messages: the header, a round line and a caption with a tilde, where
    // only the text before the tilde becomes the row's caption.
    const auto addBattles = [&](int count) {
        MesList.Clear();
        for (int n = 0; n < count; ++n) {
            AddMessage(kBattleMessage, static_cast<uint8_t>(human_), MessageColour::Black, header);
            AddMessage(kBattleMessage, static_cast<uint8_t>(human_), MessageColour::Navy,
                       "Раунд боя " + std::to_string(n));
            AddMessage(kBattleMessage, static_cast<uint8_t>(human_), MessageColour::Black,
                       "Бой " + std::to_string(n) + "~" + std::to_string(n));
        }
    };
    TMvDrawGrid& grid = *main_->BattleGrid;
    const int border = BorderSize(grid.BorderStyle(), grid.Ctl3D());
    const struct {
        int battles;
        // Rows are 18 pixels with a one-pixel line between them: 2 rows give 37, 4 give 75, 5 give
        // 94, and 6 still give 94.
        int rows;       // the rows shown and the lines between them
        // From five battles on the column leaves room for the scroll bar, though the bar appears
        // only at six.
        bool narrower;  // room for the scroll bar
    } cases[] = {{2, 37, false}, {4, 75, false}, {5, 94, true}, {6, 94, true}};
    for (const auto& c : cases) {
        addBattles(c.battles);
        main_->FormActivate();
        EXPECT_FALSE(main_->BattleGrid->isHidden()) << c.battles;
        EXPECT_FALSE(main_->BattleSplitter->isHidden()) << c.battles;
        EXPECT_EQ(main_->BattleGrid->RowCount(), c.battles);
        EXPECT_EQ(grid.height(), c.rows + 2 * border) << c.battles;
        EXPECT_EQ(grid.VerticalBarShown(), c.battles > 5) << c.battles;
        EXPECT_EQ(grid.ColWidths(0), grid.width() - 2 * border - (c.narrower ? TMvScrollWindow::kScrollBarSize : 0))
            << c.battles;
        EXPECT_EQ(main_->BattleGrid->Row(), 0);
        // The last row's caption is the last battle's text before its tilde.
        EXPECT_EQ(main_->BattleUnits->BattleUnits().back().Caption, "Бой " + std::to_string(c.battles - 1));
        // The first battle's rounds are shown.
        EXPECT_EQ(main_->RoundsView->toPlainText().toStdString(), "Раунд боя 0");
    }
    main_->BattleGrid->SetRow(3);
    // Selecting row 3 shows that battle's rounds.
    EXPECT_EQ(main_->RoundsView->toPlainText().toStdString(), "Раунд боя 3");
}

TEST_F(MainFormTest, ABattleLineTooLongForTheListGoesOnInATallerRow) {
    const std::string header = GetText(3305, "");
    const std::string longCaption = "Елань (Ярослав) - Залесье (Vlad) 0:1 войска 109/0 - Елань (Ярослав) 12:7";
    const char* captions[] = {"Бой 0", longCaption.c_str()};
    MesList.Clear();
    for (int n = 0; n < 2; ++n) {
        AddMessage(kBattleMessage, static_cast<uint8_t>(human_), MessageColour::Black, header);
        AddMessage(kBattleMessage, static_cast<uint8_t>(human_), MessageColour::Black,
                   std::string(captions[n]) + "~" + std::to_string(n));
    }
    main_->FormActivate();
    TMvDrawGrid& grid = *main_->BattleGrid;
    ASSERT_EQ(grid.RowCount(), 2);
    // A caption that fits on one line keeps the plain 18-pixel row.
    EXPECT_EQ(grid.RowHeights(0), 18) << "a short line keeps one line";
    const QFontMetrics metrics(grid.font());
    const QString text = main_->BattleUnits->BattleCellText(1);
    ASSERT_GT(metrics.horizontalAdvance(text), grid.ColWidths(0)) << "the fixture's line must not fit on one line";
    // The check wraps the text three pixels narrower than the column, and the row must be at least
    // as tall as the result.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, grid.ColWidths(0) - 3, 10000), Qt::TextWordWrap, text);
    EXPECT_GE(grid.RowHeights(1), wrapped.height()) << "the whole line shows";
    // The list's height is both rows, the line between them and the two borders, so no scroll bar
    // is needed.
    EXPECT_EQ(grid.height(),
              grid.RowHeights(0) + 1 + grid.RowHeights(1) + 2 * BorderSize(grid.BorderStyle(), grid.Ctl3D()));
    EXPECT_FALSE(grid.VerticalBarShown());
}

// Three battles of two lines each once showed a scroll bar over full-width
// rows, which hid the ends of their words: up to five rows need no bar, and
// where one is needed the rows keep clear of it.
TEST_F(MainFormTest, NoBattleLineRunsUnderTheListsScrollBar) {
    const std::string header = GetText(3305, "");
    const std::string longCaption = "Елань (Ярослав) - Залесье (Vlad) 0:1 войска 109/0 - Елань (Ярослав) 12:7";
    // Long captions at three and four battles must not bring up a bar, while six must.
    for (const int battles : {3, 4, 6}) {
        MesList.Clear();
        for (int n = 0; n < battles; ++n) {
            AddMessage(kBattleMessage, static_cast<uint8_t>(human_), MessageColour::Black, header);
            AddMessage(kBattleMessage, static_cast<uint8_t>(human_), MessageColour::Black,
                       longCaption + "~" + std::to_string(n));
        }
        main_->FormActivate();
        TMvDrawGrid& grid = *main_->BattleGrid;
        ASSERT_EQ(grid.RowCount(), battles);
        EXPECT_EQ(grid.VerticalBarShown(), battles > 5) << battles;
        // The column never reaches under the scroll bar, so wrapped words keep their ends.
        EXPECT_LE(grid.ColWidths(0), grid.ClientWidth()) << battles;
        const QFontMetrics metrics(grid.font());
        for (int row = 0; row < battles; ++row) {
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, grid.ColWidths(0) - 3, 10000), Qt::TextWordWrap,
                                                       main_->BattleUnits->BattleCellText(row));
            EXPECT_GE(grid.RowHeights(row), wrapped.height()) << battles << " battles, row " << row;
        }
    }
}

TEST_F(MainFormTest, OutsideAMoveNothingIsPreparedAndTheClockTouchesNoState) {
    MoveInProgress = 0;
    MoveEndReason = 0;
    main_->FormActivate();
    // Outside a move FormActivate leaves MoveEndReason as it was and writes no year.
    EXPECT_EQ(MoveEndReason, 0);
    EXPECT_TRUE(PanelText(*main_, kStatusYear).isEmpty());
    // Before the first game the hidden window's clock ticks with no state moving.
    CurrentState = 0;
    MoveClock = {};
    main_->ClockTimerTick();
    // With CurrentState at 0 a tick still advances and shows the clock but writes no money.
    EXPECT_EQ(PanelText(*main_, kStatusClock).toStdString(), "0:01");
    EXPECT_TRUE(PanelText(*main_, kStatusMoney).isEmpty());
}

TEST_F(MainFormTest, ChartsButtonOnlyForALocalTrainingGameAfterTheFirstYear) {
    const struct {
        uint8_t difficulty;
        uint8_t year;
        uint8_t gameType;
        bool visible;
        bool wired;
    } cases[] = {
        {kTraining, 2, kLocalGame, true, true},
        {kTraining, 1, kLocalGame, false, true},
        {kNormal, 2, kLocalGame, false, false},
        {kTraining, 2, kNetServer, false, true},
    };
    for (const auto& c : cases) {
        DifficultyLevel = c.difficulty;
        Year = c.year;
        GameType = c.gameType;
        main_->FormActivate();
        EXPECT_EQ(!main_->ShowGraph->isHidden(), c.visible) << int(c.difficulty) << " " << int(c.year);
        EXPECT_EQ(bool(main_->ShowGraph->OnClick), c.wired) << int(c.difficulty) << " " << int(c.year);
    }
}

// A language chosen while the window is hidden: when a move shows it again,
// the tabs are as wide as the new captions (laying them out afresh changes
// nothing), so no caption is cut at its edges.
TEST_F(MainFormTest, TabsFitTheirCaptionsAfterTheLanguageChanges) {
    const TempFolder folder;
    // The language is switched in a copied settings file, because the choice is written into that
    // file.
    CreateLanguage(CopyProgramSettings(folder));  // the choice is stored in the file
    QTabBar* tabs = main_->Pages->tabBar();
    const auto widths = [tabs] {
        std::vector<int> result;
        for (int page = 0; page < tabs->count(); ++page) result.push_back(tabs->tabRect(page).width());
        return result;
    };
    // Both languages are tried, ending on 0 again.
    for (const int language : {1, 0}) {
        main_->hide();
        Language->SetLanguage(language);
        main_->ApplyLanguage();
        main_->FormActivate();
        main_->show();
        const std::vector<int> shown = widths();
        // Setting each caption to itself lays the tabs out afresh; the widths must come out as
        // before.
        for (int page = 0; page < tabs->count(); ++page) tabs->setTabText(page, tabs->tabText(page));
        EXPECT_EQ(shown, widths()) << "language " << language;
    }
}

TEST_F(MainFormTest, TabsOpenByCtrlDigitAndRunTheirRefresh) {
    int economy = 0, science = 0, purchase = 0;
    // The page hooks are stubbed so the test can count each refresh without running the real one.
    main_->EconomyInfo->OnClick = [&](QObject*) { ++economy; };
    main_->ScnInfo->OnClick = [&](QObject*) {
        ++science;
        // The science stub clears the stale flag, so a second visit to that page must not refresh
        // it again.
        ScienceTabStale = 0;
    };
    main_->BuyMarvolt->OnClick = [&](QObject*) { ++purchase; };
    main_->FormActivate();
    main_->show();
    QWidget* focused = main_->focusWidget();
    ASSERT_NE(focused, nullptr);
    const auto release = [&](int key, Qt::KeyboardModifiers modifiers) {
        // The shortcut reacts to the key's release, and only when Ctrl is held.
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(focused, &event);
        return main_->Pages->currentIndex();
    };
    EXPECT_EQ(release(Qt::Key_2, Qt::ControlModifier), kEconomyPage);
    EXPECT_EQ(economy, 1);
    EXPECT_EQ(main_->HelpButton->HelpContext, 11);
    EXPECT_EQ(release(Qt::Key_2, Qt::NoModifier), kEconomyPage);
    EXPECT_EQ(release(Qt::Key_3, Qt::ControlModifier), kSciencePage);
    EXPECT_EQ(release(Qt::Key_5, Qt::ControlModifier), kMarvoltsPage);
    // Opening the commanders page puts the default text into the name field.
    EXPECT_EQ(main_->EditName->text().toStdString(), "По умолчанию");
    // The science tab is worked out again only when something made it stale.
    EXPECT_EQ(release(Qt::Key_3, Qt::ControlModifier), kSciencePage);
    EXPECT_EQ(science, 1);
    EXPECT_EQ(purchase, 1);
    // No chat in a local game.
    EXPECT_EQ(release(Qt::Key_6, Qt::ControlModifier), kSciencePage);
    EXPECT_EQ(release(Qt::Key_1, Qt::ControlModifier), kInfoPage);
    main_->hide();
    // Hiding the window stops the clock.
    EXPECT_FALSE(main_->ClockTimer->isActive());
}

TEST(MoveClockTest, CarriesAndWrites) {
    const struct {
        TMoveClock before;
        TMoveClock after;
    } ticks[] = {
        {{0, 0, 58}, {0, 0, 59}},
        {{0, 0, 59}, {0, 1, 0}},
        {{0, 59, 59}, {1, 0, 0}},
        {{23, 59, 59}, {23, 59, 59}},  // stands still
    };
    for (const auto& t : ticks) {
        TMoveClock clock = t.before;
        clock.Advance();
        EXPECT_EQ(std::tie(clock.Hours, clock.Minutes, clock.Seconds),
                  std::tie(t.after.Hours, t.after.Minutes, t.after.Seconds));
    }
    const struct {
        int seconds;
        const char* text;
    } texts[] = {{1, "0:01"}, {75, "1:15"}, {600, "10:00"}, {-5, "0:-05"}, {-65, "-1:-05"}};
    for (const auto& t : texts) EXPECT_EQ(ClockText(t.seconds), t.text) << t.seconds;
    // The clock blinks when fewer than 30 seconds remain.
    for (const int left : {29, 1}) EXPECT_TRUE(ClockBlinks(left)) << left;
    for (const int left : {30, 31, 60, 61, 91}) EXPECT_FALSE(ClockBlinks(left)) << left;
}

// Counts the calls the window makes and returns the delay and stop state a test sets.
class TFakeNetwork : public IMainNetwork {
public:
    int TurnDelay() const override { return turnDelay; }
    bool GameStopped() const override { return stopped; }
    void FillPlayerList(TMvCheckListBox&) override { ++playerLists; }
    void PostGameUpdate() override { ++updates; }
    int turnDelay = 0;
    bool stopped = false;
    int playerLists = 0;
    int updates = 0;
};

class NetworkMoveTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        // The fake network is installed before the game type is set to server, and it is removed
        // before the base teardown frees the window.
        SetMainNetwork(&network_);
        GameType = kNetServer;
    }
    void TearDown() override {
        SetMainNetwork(nullptr);
        MainFormTest::TearDown();
    }
    TFakeNetwork network_;
};

TEST_F(NetworkMoveTest, TimeLimitCountsDownBlinksAndEndsTheMove) {
    network_.turnDelay = 2;
    main_->FormActivate();
    // A two-minute limit shows 1:59 after the first tick.
    EXPECT_EQ(PanelText(*main_, kStatusClock).toStdString(), "1:59");
    MoveClock = {0, 1, 30};
    main_->ClockTimerTick();
    // The tick takes the elapsed time from 1:30 to 1:31, leaving 29 seconds, so the clock starts
    // to blink.
    EXPECT_EQ(PanelText(*main_, kStatusClock).toStdString(), "0:29");
    EXPECT_EQ(main_->StatusLine->Panel(kStatusClock).Bevel, TBevelCut::bvRaised);
    main_->ClockTimerTick();
    // The next tick moves the blink from raised to lowered.
    EXPECT_EQ(main_->StatusLine->Panel(kStatusClock).Bevel, TBevelCut::bvLowered);
    EXPECT_EQ(main_->ModalResult(), mrNone);
    MoveClock = {0, 1, 59};
    // The tick makes the elapsed time 2:00, reaching the limit, so the move ends with mrOk and
    // MoveEndReason 1.
    main_->ClockTimerTick();  // the elapsed minutes reach the limit: Next, though it waits for the sowing
    EXPECT_EQ(main_->ModalResult(), mrOk);
    EXPECT_EQ(MoveEndReason, 1);
}

TEST_F(NetworkMoveTest, WithoutLimitTheClockShowsTheTimeSpent) {
    main_->FormActivate();
    MoveClock = {0, 0, 40};
    main_->ClockTimerTick();
    // With no limit the clock counts up: 0:40 plus one tick shows 0:41.
    EXPECT_EQ(PanelText(*main_, kStatusClock).toStdString(), "0:41");
    EXPECT_EQ(main_->StatusLine->Panel(kStatusClock).Bevel, TBevelCut::bvLowered);
}

TEST_F(NetworkMoveTest, PlayersEveryTenSecondsLampBlinksAndAStopEndsTheMove) {
    main_->FormActivate();  // the first tick lists the players
    EXPECT_EQ(network_.playerLists, 1);
    const TColor lamp = main_->ChatSignal->Color();
    for (int i = 0; i < 10; ++i) main_->ClockTimerTick();
    EXPECT_EQ(network_.playerLists, 2);
    // The lamp changes on every tick, so after ten changes it shows its first colour again, and
    // the eleventh changes it.
    EXPECT_EQ(main_->ChatSignal->Color(), lamp);  // ten changes later
    main_->ClockTimerTick();
    EXPECT_NE(main_->ChatSignal->Color(), lamp);
    network_.stopped = true;
    // A stopped game ends the move on the next tick.
    main_->ClockTimerTick();
    EXPECT_EQ(main_->ModalResult(), mrOk);
    EXPECT_EQ(MoveEndReason, 1);
}

TEST_F(NetworkMoveTest, OnlyTheLeagueServerSendsTheHeartbeat) {
    main_->HeartbeatTimerTick();
    EXPECT_EQ(network_.updates, 0);
    InternetGame = 1;
    // Only an internet game's server posts an update; FormActivate posts one as well, which makes
    // 2.
    main_->HeartbeatTimerTick();
    main_->FormActivate();
    EXPECT_EQ(network_.updates, 2);
    GameType = kNetClient;
    // A client posts no heartbeat.
    main_->HeartbeatTimerTick();
    EXPECT_EQ(network_.updates, 2);
}

}  // namespace
}  // namespace mv::test
