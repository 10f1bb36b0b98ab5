// Every window, and every tab of the main window, in each language over a game
// in progress: no visible caption is blank, none is wider than its box, and
// the English windows show nothing left in Russian. The same tests run again
// at a scale of 1.25 (a 120 dpi screen).
#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <utility>

#include "../engine/game_fixture.h"
#include "engine/commander_orders.h"
#include "engine/game_data.h"
#include "engine/messages.h"
#include "net/in_process_network.h"
#include "net/net_play.h"
#include "net/session_connection.h"
#include "program_windows_fixture.h"
#include "support/text/language_file.h"
#include "text_fit.h"
#include "ui/form_registry.h"
#include "ui/game_flags.h"
#include "ui/help_music/help_viewer.h"
#include "ui/main/main_form.h"
#include "ui/network/connect_form.h"
#include "ui/network/multi_player_form.h"
#include "ui/network/net_play_form.h"
#include "ui/qt_translations.h"
#include "ui/windows/graph_form.h"
#include "ui/windows/preference_form.h"
#include "ui/windows/record_table_form.h"
#include "ui/windows/result_form.h"
#include "ui/windows/select_gos.h"
#include "ui/windows/select_man.h"
#include "ui/windows/select_player.h"
#include "ui/windows/start_form.h"
#include "ui/windows/title_form.h"
#include "ui_test_app.h"

namespace mv::test {
namespace {

constexpr int kRussian = 0;
constexpr int kEnglish = 1;

class WindowTextsTest : public ProgramWindowsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        Language->SetLanguage(GetParam());
        ApplyLanguageToForms();
        StartGame();
    }
    void TearDown() override {
        if (TMain* main = MainForm()) main->FormDeactivate();
        ProgramWindowsTest::TearDown();
        ApplyQtTranslations();
    }

    // Two humans (the your-move screen's time table) against two computers, a
    // few years in, the first human with a commander attacking a neighbour.
    void StartGame() {
        mv::testing::StartSeededGame(11, 50, 4, 2);
        // Names in the language's letters, as a game started in it has them.
        TitleForm()->ApplyLanguage();
        for (int c = 1; c <= 201; ++c)
            mMarvolt[c].Name.assignUtf8(MarvoltBaseNames[std::size_t(c - 1) / 20] + std::to_string(c % 20));
        for (int year = 0; year < 6; ++year) mv::testing::PlayComputerYear();
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer == 1) human_ = s;
        CurrentState = static_cast<uint8_t>(human_);
        CurrentPlayerName = mGos[human_].PlayerName.utf8();
        mGos[human_].Money = 1000000;
        const PurchaseResult bought = BuyCommander(human_, {30, 50, 3, 50, std::nullopt});
        ASSERT_NE(bought.slot, 0);
        for (int j = 1; j <= StateCount; ++j)
            if (j != human_ && mGos[human_].Front[j].Border != 0) GiveOrder(bought.slot, kOrderAttackBase + j);
        MoveInProgress = 1;
    }

    // Shows the window as its callers do, then lists what is wrong on it.
    std::string FaultsOf(QWidget& window) {
        window.show();
        QCoreApplication::processEvents();
        const std::string found = Describe(FindTextFaults(window, GetParam() == kEnglish));
        window.hide();
        return found;
    }

    int human_ = 0;
};

// The widths above are the project's fonts' widths, whatever the machine has.
TEST_P(WindowTextsTest, TheWindowsFontsAreTheProjects) {
    for (const auto& [family, twin] : {std::pair{"Arial", "Liberation Sans"},
                                       {"Times New Roman", "Liberation Serif"},
                                       {"MS Sans Serif", "Liberation Sans"}})
        EXPECT_EQ(QFontInfo(QFont(family)).family().toStdString(), twin) << family;
}

TEST_P(WindowTextsTest, EveryTabOfTheMainWindow) {
    TMain& main = *MainForm();
    Preference()->ScrollingHelpCheck->setChecked(true);  // the tabs' scrolling help shows
    main.show();
    main.FormActivate();
    main.Pages->setTabVisible(kChatPage, true);  // a network game's tab too
    for (int page = 0; page < main.Pages->count(); ++page) {
        main.Pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        EXPECT_EQ(Describe(FindTextFaults(main, GetParam() == kEnglish)), "") << "tab " << page;
    }
}

TEST_P(WindowTextsTest, EveryOtherWindow) {
    // What each window's callers do before showing it.
    StartForm()->PrepareShow();
    StartForm()->ApplyDifficulty();
    StartForm()->ShowWaitYear(Year);
    const std::string playerName = CurrentPlayerName;
    // The player screen names a human by number (a string made first: GCC 12
    // warns falsely, -Wrestrict, on assigning the literal itself).
    CurrentPlayerName = std::string("2");
    qobject_cast<TSelectPlayer*>(Form(FormId::SelectPlayer))->PrepareShow();
    CurrentPlayerName = playerName;
    qobject_cast<TSelectGos*>(Form(FormId::SelectGos))->PrepareChoice(1);
    qobject_cast<TSelectMan*>(Form(FormId::SelectMan))->PrepareShow();
    Graph()->PrepareActivation();
    RecordTable()->PrepareActivation();  // a first opening: the built-in records in this language
    BattleDefender = static_cast<uint8_t>(human_);
    for (int id = 0; id < kFormCount; ++id) {
        const auto form = static_cast<FormId>(id);
        // The main window's tabs, the lose and win pages and the waiting screen's pages have their own tests.
        if (form == FormId::Main || form == FormId::Proc || form == FormId::MultiPlayer || !Form(form)) continue;
        EXPECT_EQ(FaultsOf(*Form(form)), "") << Form(form)->objectName().toStdString();
    }
}

TEST_P(WindowTextsTest, TheLoseAndWinPages) {
    auto& proc = *qobject_cast<TProc*>(Form(FormId::Proc));
    BattleDefender = static_cast<uint8_t>(human_);
    proc.show();
    for (int page = 0; page < proc.Pages->count(); ++page) {
        proc.Pages->setCurrentIndex(page);
        proc.FormActivate();
        QCoreApplication::processEvents();
        EXPECT_EQ(Describe(FindTextFaults(proc, GetParam() == kEnglish)), "") << "page " << page;
    }
}

// The connection wizard lives only while it is open; each of its pages.
TEST_P(WindowTextsTest, TheConnectionWizardsPages) {
    InProcessNetwork network;
    TNetPlay net;
    net.SetProviderCatalog({InProcessProvider(network)});
    TNetPlayForm wizard;
    wizard.NetPlay = &net;
    wizard.PrepareShow();
    wizard.show();
    for (int page = 0; page < wizard.Notebook->count(); ++page) {
        wizard.Notebook->setCurrentIndex(page);
        QCoreApplication::processEvents();
        EXPECT_EQ(Describe(FindTextFaults(wizard, GetParam() == kEnglish)), "") << "page " << page;
    }
}

// The waiting screen's two waits with the players and the seconds, and both
// pages of the lobby.
TEST_P(WindowTextsTest, TheNetworkWindowsPages) {
    TMultiPlayer& waiting = *MultiPlayer();
    TWaitingList list;
    for (int s = 1; s <= StateCount; ++s) mGos[s].HumanPlayer = static_cast<uint32_t>(s);
    list.Fill();
    for (const TWaitingEntry& entry : list.Entries())
        waiting.PlayersList->Items().Add(QString::fromStdString(entry.Name));
    for (const WaitPage page : {WaitPage::ClientWait, WaitPage::ServerWait}) {
        waiting.Pages->setCurrentIndex(static_cast<int>(page));
        waiting.show();
        waiting.TimerSecTimer();
        QCoreApplication::processEvents();
        EXPECT_EQ(Describe(FindTextFaults(waiting, GetParam() == kEnglish)), "") << "page " << int(page);
        waiting.hide();
    }
    TConnect& lobby = *Connect();
    lobby.show();
    lobby.ClientTurnDelay->setText("3");
    for (QWidget* page : {static_cast<QWidget*>(lobby.Server), static_cast<QWidget*>(lobby.Client)}) {
        lobby.Pages->setCurrentWidget(page);
        QCoreApplication::processEvents();
        EXPECT_EQ(Describe(FindTextFaults(lobby, GetParam() == kEnglish)), "") << page->objectName().toStdString();
    }
    lobby.hide();
}

TEST_P(WindowTextsTest, TheHelpWindow) {
    ShowHelpContext(10);
    HelpViewer()->SearchEdit->setText("qqzzxx");  // the status line tells that nothing was found
    HelpViewer()->RunSearch();
    QCoreApplication::processEvents();
    EXPECT_EQ(Describe(FindTextFaults(*HelpViewer(), GetParam() == kEnglish)), "");
    CloseHelp();
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTextsTest, ::testing::Values(kRussian, kEnglish),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == kRussian ? std::string("Russian") : std::string("English");
                         });

}  // namespace
}  // namespace mv::test
