/*
 * Tests for the result screens that ShowLoseScreen and ShowWinScreen open in a TProc window. The
 * fixture installs that window with three named states and players, and a headless host records
 * each host call. The show functions return only after the window closes. RunScreen therefore
 * queues a timer that inspects the open window and then clicks its close button.
 */
#include "ui/windows/result_form.h"

#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>

#include "../forms_fixture.h"
#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "engine/messages.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/window_placement.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

class ResultScreen : public FormsTest {
protected:
    // Declared before scopedHost, so the host is built first and destroyed last.
    HeadlessHost host;
    ScopedHost scopedHost{host};

    void SetUp() override {
        FormsTest::SetUp();
        ResetGameData();
        MesList.Clear();
        CreateLanguage(ProgramFolder() + "/marvolt.INI");
        // The icon list is read from the same language file and supplies the button glyphs.
        IconList = std::make_unique<TPictureFragmentList>(Language->FileName(), "Icons");
        InstallForm(FormId::Proc, std::make_unique<TProc>());
        StateCount = 3;
        const char* names[] = {"Альфа", "Бета", "Гамма"};
        const char* players[] = {"Иван", "Пётр", "Ольга"};
        for (int s = 1; s <= 3; ++s) {
            mGos[s].Name.assignUtf8(names[s - 1]);
            mGos[s].PlayerName.assignUtf8(players[s - 1]);
        }
    }
    static TProc& Proc() { return *qobject_cast<TProc*>(Form(FormId::Proc)); }

    // Runs a result screen; `look` sees the window while it is open, then its button closes it.
    static void RunScreen(void (*show)(int), int state, const std::function<void(TProc&)>& look) {
        bool looked = false;
        // Fires inside the show call's own event loop. An ASSERT failure here leaves only the
        // lambda, so looked still records that the window was reached.
        QTimer::singleShot(0, [&] {
            looked = true;
            ASSERT_TRUE(Proc().isVisible());
            look(Proc());
            TMvSpeedButton* button =
                Proc().Pages->currentIndex() == TProc::kWinPage ? Proc().WinCloseButton : Proc().LoseCloseButton;
            // Clicks whichever close button the current page has, at a point inside it.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(100, 30));
        });
        show(state);
        EXPECT_TRUE(looked);
        EXPECT_FALSE(Proc().isVisible());
    }

    static QColor WindowColour(const TProc& proc) { return proc.palette().color(QPalette::Window); }
};

// Only battle lines of the defeated state 2 are kept; state 1's line and the notice are dropped.
// Text from the first tilde on is cut off, so "summary~0" shows as "summary", and the navy colour
// stays on its line.
TEST_F(ResultScreen, TheLosePageShowsTheDefeatedStatesBattleLinesOnly) {
    AddMessage(kBattleMessage, 2, MessageColour::Blue, "BATTLE");
    AddMessage(kBattleMessage, 1, MessageColour::Blue, "someone else's line");
    AddMessage(kBattleMessage, 2, MessageColour::Navy, "Альфа нападает на Бета~Альфа~Бета");
    AddMessage(kNoticeMessage, 2, MessageColour::Black, "a notice");
    AddMessage(kBattleMessage, 2, MessageColour::Red, "summary~0");
    RunScreen(ShowLoseScreen, 2, [](TProc& proc) {
        EXPECT_EQ(proc.Pages->currentIndex(), TProc::kLosePage);
        EXPECT_EQ(WindowColour(proc), QColor(0xC1, 0, 0));
        EXPECT_EQ(proc.LosePlayerName->text().toStdString(), "Пётр");
        EXPECT_EQ(proc.LostStateName->text().toStdString(), "Бета");
        EXPECT_EQ(proc.LastBattle->toPlainText().toStdString(), "BATTLE\nАльфа нападает на Бета\nsummary");
        const QTextBlock navyLine = proc.LastBattle->document()->findBlockByNumber(1);
        EXPECT_EQ(navyLine.begin().fragment().charFormat().foreground().color(), QColor(0, 0, 0x80));
    });
    // A player with no state left is not told it is his move first.
    EXPECT_TRUE(host.Texts(HostCall::YourMoveScreen).empty());
    // Showing the screen also sets the current player name and BattleDefender to the defeated
    // state.
    EXPECT_EQ(CurrentPlayerName, "Пётр");
    EXPECT_EQ(BattleDefender, 2);
}

TEST_F(ResultScreen, TheWinPageIsBlueAndLeavesNoOldLinesBehind) {
    AddMessage(kBattleMessage, 2, MessageColour::Blue, "BATTLE");
    // A lose screen first fills the battle text, so that the win screen's empty text proves it was
    // cleared.
    RunScreen(ShowLoseScreen, 2, [](TProc& proc) { EXPECT_FALSE(proc.LastBattle->toPlainText().isEmpty()); });
    RunScreen(ShowWinScreen, 3, [](TProc& proc) {
        EXPECT_EQ(proc.Pages->currentIndex(), TProc::kWinPage);
        EXPECT_EQ(WindowColour(proc), QColor(0, 0x80, 0xC0));
        EXPECT_EQ(proc.WinPlayerName->text().toStdString(), "Ольга");
        EXPECT_TRUE(proc.LastBattle->toPlainText().isEmpty());
    });
    // The winner is called to the screen first; the loser was not.
    EXPECT_EQ(host.Texts(HostCall::YourMoveScreen), (std::vector<std::string>{"Ольга"}));
    EXPECT_EQ(BattleDefender, 3);
    // Over a network each player has his own screen, and after "the game is over" no move is his.
    for (const uint8_t network : {kNetServer, kNetClient}) {
        GameType = network;
        RunScreen(ShowWinScreen, 3, [](TProc& proc) { EXPECT_EQ(proc.Pages->currentIndex(), TProc::kWinPage); });
    }
    // Neither network game adds a call, so the count stays at the first one.
    EXPECT_EQ(host.Texts(HostCall::YourMoveScreen).size(), 1u);
}

// Every text comes from the language, and the lose button's glyph must equal fragment 29 cut from
// the icon sheet.
TEST_F(ResultScreen, TextsComeFromTheLanguageOnlyAndGlyphsFromTheIconSheet) {
    TProc& proc = Proc();
    EXPECT_EQ(proc.windowTitle().toStdString(), "Последнее сражение");
    EXPECT_EQ(proc.YouLostText->text().toStdString(), "ВЫ\nПРОИГРАЛИ");
    EXPECT_EQ(proc.LoseCloseButton->Caption().toStdString(), "Я ещё вернусь");
    EXPECT_EQ(proc.YouWonText->text().toStdString(), "ВЫ ПОБЕДИЛИ!");
    EXPECT_EQ(proc.size(), QSize(640, 480));
    EXPECT_EQ(proc.Pages->geometry(), QRect(2, 8, 255, 465));
    EXPECT_EQ(proc.LastBattle->geometry(), QRect(262, 7, 375, 466));
    EXPECT_EQ(proc.WinCloseButton->geometry(), QRect(24, 352, 210, 73));
    const TRect cut = IconList->GetFragment(29).GetRect();
    EXPECT_EQ(proc.LoseCloseButton->Glyph().Image(),
              IconList->Sheet().copy(cut.Left, cut.Top, WidthOf(cut), HeightOf(cut)));

    // A language without these texts leaves them empty: they have no built-in wording.
    FreeLanguage();
    // Reapplies the texts with no language loaded.
    proc.ApplyLanguage();
    for (const QLabel* label : {proc.StateOfText, proc.DestroyedText, proc.YouLostText, proc.CongratulationsText,
                                proc.VictoryText, proc.YouWonText})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    EXPECT_TRUE(proc.windowTitle().isEmpty());
    EXPECT_TRUE(proc.WinCloseButton->Caption().isEmpty());
}

// The Escape key is sent from inside the screen's loop and closes the window the same way the
// button does.
TEST_F(ResultScreen, EscapeClosesTheWindowToo) {
    QTimer::singleShot(0, [] { QTest::keyClick(&Proc(), Qt::Key_Escape); });
    ShowLoseScreen(1);
    EXPECT_FALSE(Proc().isVisible());
}

}  // namespace
}  // namespace mv::test
