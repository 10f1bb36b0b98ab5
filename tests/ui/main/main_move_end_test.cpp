/*
 * Drives TMain::PlayMove, which keeps running until one way of ending the move returns a result
 * code. Each test checks that code along with MoveEndReason, the autosave count, the clock and
 * whether the window is visible. Actions are queued with a zero-delay timer so they run inside the
 * move's own event loop, after the window opens. The fixture's answers_ supplies replies to
 * confirmation questions in order, and questions_ records their text. LeaveAndSaveTest adds a
 * settings file that asks to save on leaving, and a file dialog runner that records each dialog
 * and cancels it.
 */
#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/saved_game.h"
#include "main_form_fixture.h"
#include "ui/form_registry.h"
#include "ui/qt_host.h"
#include "ui/windows/graph_form.h"
#include "ui/windows/preference_form.h"
#include "ui/windows/start_form.h"
#include "widgets/file_dialog.h"
#include "widgets/slider.h"
#include "widgets/spin_edit.h"

namespace mv::test {
namespace {

class MoveEndTest : public MainFormTest {
protected:
    // Plays the move, doing `action` once the window is open.
    int PlayMoveDoing(std::function<void()> action) {
        // A zero timer fires only once an event loop turns, which here is the loop PlayMove runs,
        // so the action sees the open window; tying the timer to main_ drops the action if the
        // window is destroyed first.
        QTimer::singleShot(0, main_.get(), [action = std::move(action)] { action(); });
        return main_->PlayMove();
    }
};

TEST_F(MoveEndTest, EachWayOfEndingGivesItsResult) {
    const struct {
        const char* way;
        std::function<void(TMain&)> action;
        int result;
        int reason;
        bool saved;
    } ways[] = {
        {"Next", [](TMain& m) { m.NextButton->Click(); }, 1, 1, true},
        {"Esc", [](TMain& m) { QTest::keyClick(&m, Qt::Key_Escape); }, 2, 2, true},
        {"p on Pass", [](TMain& m) { QTest::keyClick(m.PassButton, Qt::Key_P); }, 2, 2, true},
        {"Pass", [](TMain& m) { QTest::mouseClick(m.PassButton, Qt::LeftButton); }, 2, 2, true},
        {"network stop", [](TMain& m) { m.ExtraExit->Click(); }, 1, 1, false},
        {"Exit", [](TMain& m) { m.ExitButton->Click(); }, 3, 0, false},
    };
    // The table's codes: Next and the network stop give 1, and Esc, p and Pass give 2; Exit gives
    // 3 with reason 0. Only Next and the three ways that give 2 add an autosave.
    for (const auto& w : ways) {
        // Refilled each round so that, when Exit asks to confirm, the answer is Yes.
        answers_ = {true};
        const uint16_t saves = SaveCount;
        // The action captures w by reference, which holds because PlayMove does not return until
        // the move has ended.
        EXPECT_EQ(PlayMoveDoing([&] { w.action(*main_); }), w.result) << w.way;
        EXPECT_EQ(MoveEndReason, w.reason) << w.way;
        EXPECT_EQ(SaveCount, saves + (w.saved ? 1 : 0)) << w.way;  // the autosave
        EXPECT_FALSE(main_->isVisible()) << w.way;
        EXPECT_FALSE(main_->ClockTimer->isActive()) << w.way;
    }
}

TEST_F(MoveEndTest, OnlyLowerCaseAOrPPasses) {
    const int result = PlayMoveDoing([this] {
        main_->PassButton->setFocus();
        for (const char key : {'A', 'P', 'x'}) QTest::keyClick(main_->PassButton, key);
        // Lets the three keys be handled before checking that none of them, capital A, capital P
        // or x, ended the move.
        QCoreApplication::processEvents();
        EXPECT_TRUE(main_->isVisible());
        QTest::keyClick(main_->PassButton, 'a');
    });
    EXPECT_EQ(result, 2);
}

TEST_F(MoveEndTest, ClosingAsksAndNoKeepsTheMoveGoing) {
    // The first close is answered No and the window stays open; the second is answered Yes, giving
    // result 3 and reason 3, with the same question asked both times.
    answers_ = {false, true};
    const int result = PlayMoveDoing([this] {
        main_->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(main_->isVisible());
        main_->close();
    });
    EXPECT_EQ(result, 3);
    EXPECT_EQ(questions_, (std::vector<std::string>(2, "Вы уверены, что хотите закончить игру?")));
    EXPECT_EQ(MoveEndReason, 3);

    // Exit answered No: the move goes on.
    answers_ = {false};
    questions_.clear();
    EXPECT_EQ(PlayMoveDoing([this] {
                  main_->ExitButton->Click();
                  QCoreApplication::processEvents();
                  EXPECT_TRUE(main_->isVisible());
                  // After a refused Exit, Next still ends the move normally with 1, and no second
                  // question is asked.
                  main_->NextButton->Click();
              }),
              1);
    EXPECT_EQ(questions_, (std::vector<std::string>{"Вы уверены, что хотите закончить игру?"}));
}

TEST_F(MoveEndTest, AutoPassPassesAtTheFirstTickWithoutShowingTheWindow) {
    AutoPass = true;
    bool shown = false;
    // Queued before PlayMove, so it samples visibility at the first turn of the event loop; with
    // AutoPass on, the pass happens before the window is ever shown.
    QTimer::singleShot(0, main_.get(), [&] { shown = main_->isVisible(); });
    EXPECT_EQ(main_->PlayMove(), 2);
    // If PlayMove returned without turning the loop, this runs the queued check, so shown is set
    // either way.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(MoveEndReason, 2);
    EXPECT_TRUE(AutoPass);
}

TEST_F(MoveEndTest, PassWithCtrlAndShiftTogglesAutoPass) {
    // Ctrl+Shift on Pass both passes this move, giving 2, and turns AutoPass on.
    const int result = PlayMoveDoing(
        [this] { QTest::mouseClick(main_->PassButton, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier); });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(AutoPass);
    // The next move passes at once, and Ctrl+Shift on Pass turns it off again.
    QTest::mouseClick(main_->PassButton, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(AutoPass);
    QTest::keyRelease(main_->PassButton, Qt::Key_Control);  // the keys are let go
}

TEST_F(MoveEndTest, EnterNeverPassesEndsOrLeavesTheMove) {
    const int result = PlayMoveDoing([this] {
        // The main window itself, its three buttons, every spin edit and every slider each receive
        // both Return and Enter.
        std::vector<QWidget*> targets = {main_->PassButton, main_->ExitButton, main_->NextButton, main_.get()};
        for (QWidget* field : main_->findChildren<TMvSpinEdit*>()) targets.push_back(field);
        for (QWidget* slider : main_->findChildren<TMvSlider*>()) targets.push_back(slider);
        for (QWidget* target : targets) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter);
            QCoreApplication::processEvents();
            // The object name in the message tells which target closed the window.
            ASSERT_TRUE(main_->isVisible()) << target->objectName().toStdString();
        }
        // No question was asked either, so Enter did not reach Exit's confirmation.
        EXPECT_TRUE(questions_.empty());
        main_->NextButton->Click();
    });
    EXPECT_EQ(result, 1);
}

// The automatic pass is the clock's, whatever keys the keyboard last reported.
TEST_F(MoveEndTest, AutoPassStaysOnUntilThePlayerTurnsItOff) {
    AutoPass = true;
    // Shift and then Ctrl are held down, so the keyboard reports Ctrl+Shift during all three
    // moves; each move still passes at once and AutoPass is not toggled.
    QTest::keyPress(main_.get(), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyPress(main_.get(), Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier);
    // No action is queued: with AutoPass on, PlayMove returns 2 by itself.
    for (int year = 0; year < 3; ++year) EXPECT_EQ(main_->PlayMove(), 2) << year;
    EXPECT_TRUE(AutoPass);
    // Released in reverse order so later tests start with no modifiers held.
    QTest::keyRelease(main_.get(), Qt::Key_Control, Qt::ShiftModifier);
    QTest::keyRelease(main_.get(), Qt::Key_Shift);
}

TEST_F(MoveEndTest, ProfessionalNextWritesNoAutosave) {
    // At professional difficulty Next still ends the move with 1, but SaveCount stays unchanged,
    // unlike the Next row of the first test.
    DifficultyLevel = kProfessional;
    const uint16_t saves = SaveCount;
    EXPECT_EQ(PlayMoveDoing([this] { main_->NextButton->Click(); }), 1);
    EXPECT_EQ(SaveCount, saves);
}

TEST_F(MoveEndTest, TheHostShowsTheMoveInPlaceOfTheWaitScreenAndReadsItsResult) {
    // Both forms go into the registry; main_ is moved out, so the registry owns the main window
    // and DestroyForms frees it at the end.
    InstallForm(FormId::Start, std::make_unique<TStart>());
    InstallForm(FormId::Main, std::move(main_));
    TStart& start = *StartForm();
    TMain& main = *MainForm();
    // A visible start window at a known place gives the main window a position to take over.
    start.move(40, 30);
    start.show();
    TQtHost host;
    const struct {
        std::function<void()> action;
        MoveResult result;
    } moves[] = {
        // clang-format off
        {[&] { main.NextButton->Click(); }, MoveResult::EndMove},
        {[&] { main.PassButton->Click(); }, MoveResult::Pass},
        {[&] { answers_ = {true}; main.ExitButton->Click(); }, MoveResult::Leave},
        // clang-format on
    };
    // The Exit entry sets answers_ inside its own action, so the Yes is in place when that move
    // asks.
    for (const auto& move : moves) {
        bool inPlace = false;
        QTimer::singleShot(0, &main, [&] {
            // Checked during the move: the main window is shown, the start window is hidden, and
            // both share one position.
            inPlace = main.isVisible() && !start.isVisible() && main.pos() == start.pos();
            move.action();
        });
        EXPECT_EQ(host.PlayHumanMove(human_, 1), move.result);
        EXPECT_TRUE(inPlace);
        // Once PlayHumanMove returns, the start window must be shown again.
        EXPECT_TRUE(start.isVisible());
    }
    DestroyForms();
}

TEST_F(MoveEndTest, ThePreviousMovesTabReopensWhenRememberedAndIsWorkedOutAgain) {
    int scienceRefreshes = 0;
    // Stands in for the science tab's refresh: it counts the calls and clears ScienceTabStale.
    main_->ScnInfo->OnClick = [&](QObject*) {
        ++scienceRefreshes;
        ScienceTabStale = 0;
    };
    // The global setting is saved here and restored at the end, so later tests see its old value.
    const bool remember = RememberPage;
    RememberPage = true;
    PlayMoveDoing([this] {
        // Switching to the science page while it is stale causes the first refresh.
        main_->Pages->setCurrentIndex(kSciencePage);
        main_->NextButton->Click();
    });
    EXPECT_EQ(scienceRefreshes, 1);
    int openedOn = -1;
    PlayMoveDoing([&] {
        // With RememberPage on, the next move opens on the science page the last move ended on.
        openedOn = main_->Pages->currentIndex();
        main_->NextButton->Click();
    });
    EXPECT_EQ(openedOn, kSciencePage);
    EXPECT_EQ(scienceRefreshes, 2);  // the move's start made it stale
    RememberPage = false;
    // With RememberPage off, the move opens on the info page instead.
    PlayMoveDoing([&] {
        openedOn = main_->Pages->currentIndex();
        main_->NextButton->Click();
    });
    EXPECT_EQ(openedOn, kInfoPage);
    RememberPage = remember;
}

TEST_F(MoveEndTest, SettingsDuringAMoveLockTheGameOptionsAndSwitchTheHelpTexts) {
    InstallForm(FormId::Preference, std::make_unique<TPreference>());
    TPreference& preferences = *Preference();
    // Game options are enabled first, so any disabled state seen during the move comes from the
    // move itself.
    preferences.EnableGameOptions(true);
    preferences.ScrollingHelpCheck->setChecked(false);
    bool locked = false;
    bool scrolling = false;
    const int result = PlayMoveDoing([&] {
        // Queued on the preferences window, so it runs in the loop that SettingsButton's window
        // opens. It records whether all five game options are disabled, turns scrolling help on
        // and closes the window.
        QTimer::singleShot(0, &preferences, [&] {
            locked = !preferences.ReduceCostCheck->isEnabled() && !preferences.PeasantsToConquerorCheck->isEnabled() &&
                     !preferences.AdvancedComputerCheck->isEnabled() && !preferences.LanguageBox->isEnabled() &&
                     !preferences.LeaguePanel->isEnabled();
            preferences.ScrollingHelpCheck->setChecked(true);
            preferences.CloseButton->Click();
        });
        main_->SettingsButton->Click();
        // Read after the settings window has closed: all three help texts must now scroll.
        scrolling = main_->CommandersHelp->Active() && main_->EconomyHelp->Active() && main_->ScienceHelp->Active();
        main_->NextButton->Click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(locked);
    EXPECT_TRUE(scrolling);
    EXPECT_FALSE(main_->CommandersHelp->Active());  // the move's end stops them
    DestroyForms();
}

TEST_F(MoveEndTest, TheChartsOpenOverTheMoveAtTrainingDifficulty) {
    InstallForm(FormId::Graph, std::make_unique<TGraph>());
    TGraph& charts = *Graph();
    // Training difficulty and Year 3 are the conditions under which the test expects ShowGraph to
    // be visible on the borders page.
    DifficultyLevel = kTraining;
    Year = 3;
    bool chartsOverTheMove = false;
    const int result = PlayMoveDoing([&] {
        // Runs once ShowGraph opens the charts window; done(0) closes it so the move can go on to
        // Next.
        QTimer::singleShot(0, &charts, [&] {
            chartsOverTheMove = charts.isVisible() && main_->isVisible() && charts.pos() == main_->pos();
            charts.done(0);
        });
        main_->Pages->setCurrentIndex(kBordersPage);
        ASSERT_TRUE(main_->ShowGraph->isVisible());
        main_->ShowGraph->Click();
        main_->NextButton->Click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(chartsOverTheMove);
    DestroyForms();
}

// The settings file with ConfirmSaveGame on, so that leaving asks whether to save.
class LeaveAndSaveTest : public MoveEndTest {
protected:
    void SetUp() override {
        MoveEndTest::SetUp();
        // The program's own INI is copied into a temporary folder with ConfirmSaveGame=1 appended,
        // and the language is freed and created again from that copy.
        std::ifstream program(ProgramFolder() + "/marvolt.INI", std::ios::binary);
        std::stringstream text;
        text << program.rdbuf() << "\n[Preferences]\nConfirmSaveGame=1\n";
        FreeLanguage();
        CreateLanguage(folder_.Write("marvolt.INI", text.str()));
        // Each file dialog is stored by copy and cancelled by returning false.
        previousRunner_ = SetFileDialogRunner([this](TFileDialog& dialog, QWidget*) {
            dialogs_.push_back(dialog);
            return false;
        });
    }
    void TearDown() override {
        // The runner that was in place before SetUp is put back before the base TearDown runs.
        SetFileDialogRunner(previousRunner_);
        MoveEndTest::TearDown();
    }
    TempFolder folder_;
    TFileDialogRunner previousRunner_;
    std::vector<TFileDialog> dialogs_;
};

TEST_F(LeaveAndSaveTest, SavingIsOfferedWhereTheGameMayBeSaved) {
    const struct {
        uint8_t gameType;
        uint8_t internet;
        bool offered;
    } cases[] = {
        {kLocalGame, 0, true},
        {kNetServer, 0, true},
        {kNetClient, 0, false},
        {kNetServer, 1, false},  // a league game: only the first question
    };
    for (const auto& c : cases) {
        GameType = c.gameType;
        InternetGame = c.internet;
        // Yes to ending the game, and Yes to saving if asked; cases that offer no save ask only
        // the first question.
        answers_ = {true, true};
        questions_.clear();
        dialogs_.clear();
        EXPECT_EQ(PlayMoveDoing([this] { main_->ExitButton->Click(); }), 3);
        EXPECT_EQ(questions_.size(), c.offered ? 2u : 1u) << int(c.gameType) << " " << int(c.internet);
        // ASSERT stops the test on a wrong count, so dialogs_[0] below is read only when exactly
        // one dialog was recorded.
        ASSERT_EQ(dialogs_.size(), c.offered ? 1u : 0u);
        if (!c.offered) continue;
        EXPECT_EQ(questions_[1], "Сохранить игру желаете?");
        EXPECT_EQ(dialogs_[0].FileName.toStdString(), ProposedSaveName());
        EXPECT_EQ(dialogs_[0].Kind, TFileDialogKind::dkSave);
    }
}

}  // namespace
}  // namespace mv::test
