// The lobby window over an in-process session: its controls follow the
// lobby's rules, it hides for a game and comes back without leaving its
// modal loop, and in a league game the league hears of it.
#include "ui/network/connect_form.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <functional>

#include "../text_fit.h"
#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/new_game.h"
#include "engine/random.h"
#include "engine/tactics.h"
#include "league_test_server.h"
#include "net/in_process_network.h"
#include "net/league_client.h"
#include "net/session_connection.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "protocol/protocol_senders.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "support/wire/league_address.h"
#include "support/wire/league_values.h"
#include "ui/form_registry.h"
#include "ui/network/chat.h"
#include "ui/network/dop_info.h"
#include "ui/network/multi_player_form.h"

namespace mv::test {
namespace {

class ConnectFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetGameData();
        ASSERT_EQ(LoadTactics(ProgramFile("dim.dat")), TacticsFileError::None);
        for (int i = 0; i < 22; ++i) MarvoltBaseNames[i] = "Марволт" + std::to_string(i % 11);
        RandSeed = 11;
        lobby = std::make_unique<TConnect>();
        lobby->NetPlay1.SetProviderCatalog({InProcessProvider(network)});
        lobby->NetPlay1.SetProviderName("In-process");
        lobby->Lobby.MakeMap = [] {
            MapSize = 50;
            NewMap();
        };
    }
    void TearDown() override {
        lobby.reset();
        ResetGameData();
        Map.reset();
    }

    InProcessNetwork network;
    std::unique_ptr<TConnect> lobby;
};

TEST_F(ConnectFormTest, TheServerHidesForTheGameAndComesBackInTheSameModalLoop) {
    lobby->NetPlay1.OpenSession(true, "Марволт", "Анна");
    lobby->Lobby.Shown();
    EXPECT_EQ(lobby->Pages->currentWidget(), lobby->Server);
    EXPECT_FALSE(lobby->StartCheck->isEnabled());
    ASSERT_EQ(lobby->PlayersList->Items().Count(), 1);

    std::vector<std::string> seen;
    lobby->Lobby.RunNetworkGame = [&] {
        seen.push_back(lobby->isHidden() && lobby->InModalLoop() ? "hidden in the loop" : "wrong");
        // Handled after the game, in the lobby's own loop.
        QTimer::singleShot(0, lobby.get(), [&] {
            seen.push_back(lobby->isVisible() ? "shown again" : "still hidden");
            lobby->ExitButton->Click();
        });
    };
    QTimer::singleShot(0, lobby.get(), [&] {
        lobby->CreateMap->Click();
        EXPECT_TRUE(lobby->StartCheck->isEnabled());
        EXPECT_FALSE(lobby->MapPreview->isHidden());
        lobby->StartCheck->SetStateOn(true);  // everyone (one player) ready: the timer starts the game
    });
    lobby->ShowModal();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "hidden in the loop");
    EXPECT_EQ(seen[1], "shown again");
    EXPECT_FALSE(lobby->PlayersList->Checked(0));
    EXPECT_FALSE(lobby->StartCheck->StateOn());
    EXPECT_FALSE(lobby->NetPlay1.Opened());  // the exit button closed the session
    int owned = 0;
    for (int s = 1; s <= StateCount; ++s) owned += mGos[s].HumanPlayer != 0 ? 1 : 0;
    EXPECT_EQ(owned, 1);
}

// A right-button release on the lobby over its player list (its edges
// included) pops up the server's drop menu; its item drops the player from
// the session. Elsewhere, or with the left button, nothing pops up.
TEST_F(ConnectFormTest, ARightClickOverThePlayerListOffersToDropAPlayer) {
    TempFolder folder;
    CreateLanguage(folder.Write("marvolt.INI", "[Languages]\nCount=1\n0=Test\n[Preferences]\nBreakPlayers=1\n"));
    lobby->NetPlay1.OpenSession(true, "Марволт", "Анна");
    TNetPlay boris;
    boris.SetProviderCatalog({InProcessProvider(network)});
    boris.SetProviderName("In-process");
    boris.SetGUID(kSessionApplicationGuid);
    boris.OpenSession(false, "Марволт", "Борис");
    network.Settle();
    lobby->Lobby.Shown();
    ASSERT_EQ(lobby->PlayersList->Items().Count(), 2);

    const QRect list = lobby->PlayersList->geometry();
    const struct {
        QPoint at;
        Qt::MouseButton button;
        bool menu;
    } cases[] = {
        {list.center(), Qt::LeftButton, false},
        {list.bottomRight() + QPoint(2, 2), Qt::RightButton, false},
        {list.bottomRight() + QPoint(1, 1), Qt::RightButton, true},
        {list.center(), Qt::RightButton, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x());
        QTest::mouseRelease(lobby.get(), c.button, {}, c.at);
        EXPECT_EQ(lobby->mnuOffUser->isVisible(), c.menu);
        if (!c.menu) continue;
        const QList<QAction*> items = lobby->mnuOffUser->actions();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0]->text().toStdString(), "Отключить Борис");
        lobby->mnuOffUser->hide();
    }
    lobby->mnuOffUser->actions()[0]->trigger();
    network.Settle();
    EXPECT_EQ(lobby->PlayersList->Items().Count(), 1);
    EXPECT_FALSE(boris.Opened());
    FreeLanguage();
}

// In a league game the league answers the drop menu's question a second
// late: the lobby goes on meanwhile, a second right click is ignored, and the
// menu comes with the answer.
// Each name is whole while one column holds the list; more players share two
// columns, where a name cut short shows whole as its tool tip.
TEST_F(ConnectFormTest, ThePlayerListShowsEachNameWhole) {
    lobby->NetPlay1.OpenSession(true, "Марволт", "Константинова");
    lobby->Lobby.Shown();
    TMvCheckListBox& list = *lobby->PlayersList;
    const auto drawnWhole = [&](const std::string& name) {
        for (const DrawnText& text : RecordDrawnTexts(list))
            if (text.text.toStdString() == name) return text.room.adjusted(-1, -1, 1, 1).contains(text.box);
        return false;
    };
    std::vector<std::unique_ptr<TNetPlay>> others;
    const auto join = [&] {
        others.push_back(std::make_unique<TNetPlay>());
        TNetPlay& other = *others.back();
        other.SetProviderCatalog({InProcessProvider(network)});
        other.SetProviderName("In-process");
        other.SetGUID(kSessionApplicationGuid);
        other.OpenSession(false, "Марволт", "Игрок" + std::to_string(others.size()));
        network.Settle();
    };
    const int rows = list.ClientHeight() / list.ItemHeight();
    while (list.Items().Count() < rows) join();
    EXPECT_EQ(list.Columns(), 1);
    EXPECT_TRUE(drawnWhole("Константинова"));

    join();
    ASSERT_EQ(list.Items().Count(), rows + 1);
    EXPECT_EQ(list.Columns(), 2);
    EXPECT_FALSE(drawnWhole("Константинова"));
    const int index = list.Items().IndexOf(QStringLiteral("Константинова"));
    ASSERT_GE(index, 0);
    const QPoint at = list.ClientRect().topLeft() + list.GetItemRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, list.mapToGlobal(at));
    QCoreApplication::sendEvent(&list, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), "Константинова");
}

TEST_F(ConnectFormTest, TheDropMenuWaitsForASlowLeagueWithoutFreezing) {
    TempFolder folder;
    CreateLanguage(folder.Write("marvolt.INI", "[Languages]\nCount=1\n0=Test\n[Preferences]\nBreakPlayers=1\n"));
    LeagueTestServer league;
    InternetGame = 1;
    LeagueURL = league.Url();
    NetGameGUID = StrToGUID("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
    league.AddGame({"Big war", NetGameGUID, "127.0.0.1", 0, "Russian", {"Anna", "Boris"}});
    league.Script("canbreakplayer", LeagueFault::Slow, 1);
    lobby->NetPlay1.OpenSession(true, "Марволт", "Anna");
    TNetPlay boris;
    boris.SetProviderCatalog({InProcessProvider(network)});
    boris.SetProviderName("In-process");
    boris.SetGUID(kSessionApplicationGuid);
    boris.OpenSession(false, "Марволт", "Boris");
    network.Settle();
    lobby->Lobby.Shown();

    const QPoint list = lobby->PlayersList->geometry().center();
    int ticksWhileAsking = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!lobby->LeagueWaits().Busy()) return;
        if (++ticksWhileAsking == 5) QTest::mouseRelease(lobby.get(), Qt::RightButton, {}, list);
    });
    ticker.start(10);
    QTest::mouseRelease(lobby.get(), Qt::RightButton, {}, list);
    EXPECT_GT(ticksWhileAsking, 10);
    EXPECT_TRUE(lobby->mnuOffUser->isVisible());
    ASSERT_EQ(lobby->mnuOffUser->actions().size(), 1);
    EXPECT_EQ(lobby->mnuOffUser->actions()[0]->text().toStdString(), "Отключить Boris");
    const std::vector<std::string> sent = league.Commands();
    EXPECT_EQ(
        std::count_if(sent.begin(), sent.end(), [](const std::string& t) { return t.starts_with("canbreakplayer;"); }),
        1);
    lobby->mnuOffUser->hide();
    LeagueURL.clear();
    FreeLanguage();
}

// A resumed game starts without the lobby's timer; a block that marks every
// player ready while the game's windows are up must not start it once more.
TEST_F(ConnectFormTest, TheReadySwitchShowsItsCaptionAboveTheLever) {
    TMvSwitch& ready = *lobby->StartCheck;
    ready.SetCaption("");
    const QImage bare = ready.grab().toImage();
    ready.SetCaption("Готов");
    const QImage captioned = ready.grab().toImage();
    const int lever = 48;
    const QRect above(0, 0, ready.width(), ready.height() - lever);
    EXPECT_NE(bare.copy(above), captioned.copy(above)) << "the caption is not drawn";
    const QRect foot(0, ready.height() - lever, ready.width(), lever);
    EXPECT_EQ(bare.copy(foot), captioned.copy(foot)) << "the caption covers the lever";
}

// Without the selection every first message went out as "ПриветВсем привет!".
TEST_F(ConnectFormTest, TheFirstClickIntoTheChatSelectsTheGreetingSoTypingReplacesIt) {
    TempFolder folder;
    CreateLanguage(CopyProgramSettings(folder));
    lobby->ApplyLanguage();
    QLineEdit& entry = *lobby->ChatEntry;
    ASSERT_EQ(entry.text().toStdString(), "Привет");
    QTest::mouseClick(&entry, Qt::LeftButton, Qt::NoModifier, QPoint(entry.width() - 4, entry.height() / 2));
    QTest::keyClicks(&entry, "Hi all");
    EXPECT_EQ(entry.text().toStdString(), "Hi all");
    // Once the player has typed, a click places the cursor as usual.
    entry.clearFocus();
    QTest::mouseClick(&entry, Qt::LeftButton, Qt::NoModifier, QPoint(entry.width() - 4, entry.height() / 2));
    QTest::keyClicks(&entry, "!");
    EXPECT_EQ(entry.text().toStdString(), "Hi all!");
    FreeLanguage();
}

// Activating the lobby gives the box its focus back before the click comes:
// the click still selects the greeting.
TEST_F(ConnectFormTest, AClickIntoAFocusedChatBoxStillSelectsTheGreeting) {
    TempFolder folder;
    CreateLanguage(CopyProgramSettings(folder));
    lobby->ApplyLanguage();
    QLineEdit& entry = *lobby->ChatEntry;
    lobby->show();
    QApplication::setActiveWindow(lobby.get());
    entry.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(entry.hasFocus());
    entry.deselect();
    QTest::mouseClick(&entry, Qt::LeftButton, Qt::NoModifier, QPoint(entry.width() - 4, entry.height() / 2));
    QTest::keyClicks(&entry, "Hi all");
    EXPECT_EQ(entry.text().toStdString(), "Hi all");
    lobby->hide();
    FreeLanguage();
}

TEST_F(ConnectFormTest, TheFieldsShowOnlyWhatIsKnownAndKeepWhatWasChosen) {
    // A client before the server has said anything: no bare caption, no empty box.
    GameType = kNetClient;
    lobby->Lobby.Shown();
    for (QWidget* unknown :
         std::initializer_list<QWidget*>{lobby->ClientTurnDelayTitle, lobby->ClientTurnDelay, lobby->WaitingText})
        EXPECT_TRUE(unknown->isHidden()) << unknown->objectName().toStdString();
    lobby->Lobby.ShowTurnDelay(5);
    EXPECT_FALSE(lobby->ClientTurnDelayTitle->isHidden());
    EXPECT_EQ(lobby->ClientTurnDelay->text(), "5");
    lobby->Lobby.ShowWaitingText("Год 7");
    EXPECT_FALSE(lobby->WaitingText->isHidden());
    lobby->Lobby.Shown();  // back after the game: last game's year is gone
    EXPECT_TRUE(lobby->WaitingText->isHidden());
    EXPECT_EQ(lobby->WaitingText->toPlainText(), "");
    lobby->Lobby.ShowWaitingText("Год 7");  // waited out the game in the lobby
    lobby->Lobby.LobbyMapReceived();        // the next game's map
    EXPECT_TRUE(lobby->WaitingText->isHidden());

    // The server role arrives: the move time in effect goes on; typed digits count.
    GameType = kNetServer;
    lobby->Lobby.settings.stateCount = 12;  // the last map's states
    lobby->Lobby.Shown();
    EXPECT_EQ(lobby->TurnDelayEdit->AsInteger(), 5);
    EXPECT_EQ(lobby->StateCountSlider->Value(), 12);
    EXPECT_EQ(lobby->CntGosCaption->text(), "12");
    lobby->TurnDelayEdit->selectAll();
    QTest::keyClicks(lobby->TurnDelayEdit, "7");
    EXPECT_EQ(lobby->Lobby.settings.turnDelay, 7);
    EXPECT_EQ(TurnDelay, 7);
}

// The client page's move time is the one in effect in this session: a server
// whose role moved on shows its own, a new session nothing until its server says.
// Only a player who watches a running game gets its year.
TEST_F(ConnectFormTest, TheYearsTextSaysThatAGameIsOnAndIsWatched) {
    lobby->Lobby.ShowWaitingText("Год : 7");
    EXPECT_FALSE(lobby->WaitingText->isHidden());
    EXPECT_EQ(lobby->WaitingText->toPlainText().toStdString(),
              "Идёт игра: вы смотрите её до конца, а в следующей сможете играть.\nГод : 7");
    lobby->Lobby.ShowWaitingText("");
    EXPECT_TRUE(lobby->WaitingText->isHidden());
}

// A client given the server's role after a game goes on with its states and
// move time; one arrow key moves the state count by one.
TEST_F(ConnectFormTest, TheRoleComingAfterAGameKeepsItsStatesAndMoveTime) {
    lobby->NetPlay1.OpenSession(true, "Марволт", "Анна");
    GameType = kNetClient;
    lobby->Lobby.Shown();
    ASSERT_EQ(lobby->Pages->currentWidget(), lobby->Client);
    MapSize = 50;
    StateCount = 6;
    NewMap();
    TurnDelay = 5;  // as the game's state gave them
    lobby->Lobby.BecomeServer();
    ASSERT_EQ(lobby->Pages->currentWidget(), lobby->Server);
    EXPECT_EQ(lobby->StateCountSlider->Value(), 6);
    EXPECT_EQ(lobby->CntGosCaption->text(), "6");
    EXPECT_EQ(lobby->TurnDelayEdit->AsInteger(), 5);
    EXPECT_EQ(TurnDelay, 5);

    lobby->StateCountSlider->setFocus();
    QTest::keyClick(lobby->StateCountSlider, Qt::Key_Right);
    EXPECT_EQ(lobby->StateCountSlider->Value(), 7);
    lobby->StateCountSlider->SetValue(2);
    QTest::keyClick(lobby->StateCountSlider, Qt::Key_Right);
    EXPECT_EQ(lobby->StateCountSlider->Value(), 3);
}

TEST_F(ConnectFormTest, TheClientsMoveTimeIsThisSessionsOwn) {
    lobby->NetPlay1.OpenSession(true, "Марволт", "Анна");
    lobby->Lobby.Shown();
    lobby->TurnDelayEdit->selectAll();
    QTest::keyClicks(lobby->TurnDelayEdit, "7");
    GameType = kNetClient;  // left the game: the role moved on
    lobby->Lobby.Shown();
    ASSERT_EQ(lobby->Pages->currentWidget(), lobby->Client);
    EXPECT_FALSE(lobby->ClientTurnDelay->isHidden());
    EXPECT_EQ(lobby->ClientTurnDelay->text(), "7");

    lobby->NetPlay1.Close();
    lobby->NetPlay1.SetProviderName("In-process");
    lobby->NetPlay1.OpenSession(true, "Марволт", "Анна");
    EXPECT_TRUE(lobby->ClientTurnDelayTitle->isHidden());
    EXPECT_TRUE(lobby->ClientTurnDelay->isHidden());
}

TEST_F(ConnectFormTest, ABlockHandledDuringTheGameNeverStartsASecondOne) {
    lobby->NetPlay1.OpenSession(true, "Марволт", "Анна");
    lobby->Lobby.Shown();
    lobby->Lobby.LoadSavedGame = [] {
        MapSize = 50;
        StateCount = 4;
        NewMap();
        mGos[2].Alive = 1;
        mGos[2].HumanPlayer = 7;  // as saved
        mGos[2].PlayerName.assignUtf8("Анна");
        return true;
    };
    int games = 0;
    lobby->Lobby.RunNetworkGame = [&] {
        ++games;
        lobby->Lobby.CheckAllPlayers();  // as a resume block from another player would
        lobby->StartTimerTick();
    };
    EXPECT_TRUE(lobby->Lobby.LoadGameClick());
    lobby->Lobby.SetReady(true);
    lobby->StartTimerTick();
    EXPECT_EQ(games, 1);
}

// The sending notice stands while a state goes out; a client with no server
// to send its move to is told so and stops waiting.
TEST_F(ConnectFormTest, TheSendingNoticeAndAMissingServer) {
    InstallForm(FormId::DopInfo, std::make_unique<TDopInfo>());
    InstallForm(FormId::MultiPlayer, std::make_unique<TMultiPlayer>());
    lobby->NetPlay1.OpenSession(true, "Марволт", "Анна");
    ProtocolWindows().ShowSendingNotice(true);
    EXPECT_TRUE(Form(FormId::DopInfo)->isVisible());
    ProtocolWindows().ShowSendingNotice(false);
    EXPECT_FALSE(Form(FormId::DopInfo)->isVisible());

    MapSize = 50;
    StateCount = 4;
    NewMap();
    for (int s = 1; s <= 2; ++s) {
        mGos[s].Alive = 1;
        mGos[s].HumanPlayer = s == 1 ? PeerLink().LocalPlayerID() : 99;  // 99 has not ended the move
        mGos[s].PlayerName.assignUtf8(s == 1 ? "Анна" : "Борис");
    }
    CurrentState = 1;
    GameType = kNetClient;
    ServerPlayerID = 0;
    TWaitingList list;
    list.Fill();
    QTimer::singleShot(0, [] {
        AnswerNextMessageBox(QMessageBox::Ok);
        SendClientInf();
    });
    EXPECT_EQ(MultiPlayer()->WaitOn(WaitPage::ServerWait, list), mrOk);
    EXPECT_EQ(ServerNotFound, 1);
    DestroyForms();
    ResetNetGameValues();
}

// One league game's server from the lobby shown to the lobby left: the game
// itself passes at once. `tick` runs every millisecond from inside the lobby's
// loop; the retry questions are answered Yes and kept.
std::vector<QString> PlayALeagueGame(TConnect& lobby, LeagueTestServer& league, const std::function<void()>& tick) {
    InternetGame = 1;
    LeagueURL = league.Url();
    NetGameGUID = StrToGUID("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
    LocalIPAddress = "10.0.0.5";
    std::vector<QString> asked;
    bool played = false;
    // The retry question comes from inside the lobby's loop; the player leaves
    // once the report is done and the lobby can start the next game.
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        tick();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked.push_back(box->text());
            box->button(QMessageBox::Yes)->click();
        } else if (played && lobby.isVisible() && lobby.Lobby.TimerOn()) {
            played = false;
            lobby.ExitButton->Click();
        }
    });
    player.start(1);

    lobby.NetPlay1.OpenSession(true, "Марволт", "Anna");
    lobby.Lobby.Shown();
    lobby.Lobby.RunNetworkGame = [&] {
        played = true;
        ReportsGameEnd = true;  // the game ended with this server
    };
    QTimer::singleShot(0, &lobby, [&] {
        lobby.CreateMap->Click();
        lobby.StartCheck->SetStateOn(true);
    });
    lobby.ShowModal();
    WaitForAsyncPosts();
    LeagueURL.clear();
    LocalIPAddress.clear();
    return asked;
}

TEST_F(ConnectFormTest, ALeagueGamesLobbyTellsTheLeagueAndAsksBeforeReportingAgain) {
    LeagueTestServer league;
    league.Script("gameend", LeagueFault::EmptyAnswer, 1);
    const std::vector<QString> asked = PlayALeagueGame(*lobby, league, [] {});

    const std::string game = "0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3";
    const std::string update = "gameupdate;" + game + ";10.0.0.5;0;Russian";
    const auto report = ::testing::StartsWith("gameend;");
    // In the order they were made: the lobby shown before and after the game, the report
    // sent again at once after its failure, and the closed session last.
    EXPECT_THAT(league.Commands(), ::testing::ElementsAre("gameuserupdate;" + game + ";Anna;0", update, report, report,
                                                          update, "gamedestroy;" + game));
    for (const LeagueRequestSeen& request : league.Requests()) EXPECT_FALSE(request.overtook) << request.text;
    EXPECT_THAT(asked, ::testing::ElementsAre("Ошибка соединения с Internet сервером. Повторить?"));
}

// The league takes a second over the game's report: the program goes on
// handling events, the lobby shows that it waits and starts nothing
// meanwhile, and the report is answered once.
TEST_F(ConnectFormTest, ASlowLeagueTakesTheReportWhileTheLobbyShowsItWaits) {
    LeagueTestServer league;
    league.Script("gameend", LeagueFault::Slow, 1);
    int ticksWhileWaiting = 0;
    QString waitLine;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    bool serverPageUsable = false;
    const std::vector<QString> asked = PlayALeagueGame(*lobby, league, [&] {
        if (!lobby->LeagueWaits().Busy()) return;
        ++ticksWhileWaiting;
        if (lobby->LeagueWait->isVisible()) waitLine = lobby->LeagueWait->text();
        if (const QCursor* shown = QGuiApplication::overrideCursor()) cursor = shown->shape();
        serverPageUsable = serverPageUsable || lobby->LoadGame->isEnabled();
    });
    EXPECT_GT(ticksWhileWaiting, 10);
    EXPECT_EQ(waitLine, "Жду ответа сервера лиги...");
    EXPECT_EQ(cursor, Qt::BusyCursor);
    EXPECT_FALSE(serverPageUsable);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(league.GameEndReports().size(), 1u);
}

// The player leaves the lobby while the league holds the report: the wait
// ends, the lobby stays closed, and after the report the league hears only
// that the game is gone.
TEST_F(ConnectFormTest, AnExitWhileTheLeagueHoldsTheReportLeavesForGood) {
    LeagueTestServer league;
    league.Script("gameend", LeagueFault::Stall, 1);
    bool pressed = false;
    bool shownAgain = false;
    PlayALeagueGame(*lobby, league, [&] {
        if (pressed) {
            shownAgain = shownAgain || lobby->isVisible();
        } else if (lobby->LeagueWaits().Busy() && !league.GameEndReports().empty()) {
            pressed = true;
            lobby->ExitButton->Click();
        }
    });
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(shownAgain);
    EXPECT_FALSE(lobby->LeagueWaits().Busy());
    EXPECT_FALSE(lobby->NetPlay1.Opened());
    const std::string game = "0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3";
    EXPECT_THAT(league.Commands(), ::testing::ElementsAre("gameuserupdate;" + game + ";Anna;0",
                                                          "gameupdate;" + game + ";10.0.0.5;0;Russian",
                                                          ::testing::StartsWith("gameend;"), "gamedestroy;" + game));
}

// The program ends while a league takes nothing it is told: the lobby's
// window goes within seconds, and what the league did not take is given up.
TEST_F(ConnectFormTest, TheProgramsEndDoesNotWaitForASilentLeague) {
    LeagueTestServer league;
    league.Script("gameupdate", LeagueFault::Stall);
    league.Script("gamedestroy", LeagueFault::Stall);
    InternetGame = 1;
    LeagueURL = league.Url();
    NetGameGUID = StrToGUID("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
    LocalIPAddress = "10.0.0.5";
    lobby->NetPlay1.OpenSession(true, "Марволт", "Anna");
    lobby->Lobby.Shown();
    lobby->NetPlay1.Close();
    QElapsedTimer ending;
    ending.start();
    lobby.reset();
    EXPECT_LT(ending.elapsed(), 5000);
    WaitForAsyncPosts();
    EXPECT_THAT(league.Commands(), ::testing::Not(::testing::Contains(::testing::StartsWith("gamedestroy;"))));
    LeagueURL.clear();
    LocalIPAddress.clear();
}

}  // namespace
}  // namespace mv::test
