// The league's game hall, create dialog and player list against the league
// test server on loopback: the list in the background, registering, creating
// and joining with their modal results, closing during a fetch, and the
// address list rules.
#include <gmock/gmock.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "engine/game_data.h"
#include "league_test_server.h"
#include "net/http_post.h"
#include "net/in_process_network.h"
#include "support/app_paths.h"
#include "support/language_file.h"
#include "support/league_address.h"
#include "support/league_values.h"
#include "support/settings_access.h"
#include "ui/form_registry.h"
#include "ui/internet_create_game.h"
#include "ui/internet_game_info.h"
#include "ui/internet_games_form.h"
#include "ui/local_addresses.h"
#include "ui/title_form.h"
#include "ui_test_app.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

using ::testing::ElementsAre;

// Fixed game ids for AddGames, which indexes this array by game number. AddGames can therefore add
// at most three games.
const TGUID kGames[] = {StrToGUID("0A1B2C3D-0000-4000-8000-000000000001"),
                        StrToGUID("0A1B2C3D-0000-4000-8000-000000000002"),
                        StrToGUID("0A1B2C3D-0000-4000-8000-000000000003")};

TEST(HallAddresses, LoopbackFirstAndEachOnce) {
    EXPECT_TRUE(HallAddressList({}).empty());
    EXPECT_THAT(HallAddressList({"127.0.1.1"}), ElementsAre("127.0.0.1", "127.0.1.1"));
    EXPECT_THAT(HallAddressList({"10.0.0.5", "127.0.0.1", "10.0.0.5", "192.168.1.2"}),
                ElementsAre("127.0.0.1", "10.0.0.5", "192.168.1.2"));
}

// Gives each test a league test server and a hall whose outward calls are replaced by recorders.
// Messages and questions go into messages and game infos into shownInfo. Every question is
// answered yes, and a name prompt always returns "Big war" with mrOk.
class LeagueDialogsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The language file names one language and no texts, so the dialogs show the Russian texts
        // the tests expect. The hall also stores the registered player name through this file.
        CreateLanguage(folder_.Write("marvolt.INI", "[Languages]\nCount=1\n0=Test\n"));
        league_ = std::make_unique<LeagueTestServer>();
        LeagueURL = league_->Url();
        hall_ = std::make_unique<TInternetGames>();
        hall_->LocalAddresses = [] { return std::vector<std::string>{"10.0.0.5"}; };
        hall_->ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        hall_->AskQuestion = [this](const std::string& question) {
            messages.push_back(question);
            return true;
        };
        hall_->ShowGameInfo = [this](const TGUID& game) { shownInfo.push_back(GUIDToStr(game)); };
        hall_->AskGameName = [](std::string& name) {
            name = "Big war";
            return static_cast<int>(mrOk);
        };
    }
    void TearDown() override {
        // The hall goes before the server it talks to. The shortened HTTP limits and the league
        // URL are put back for the next test.
        hall_.reset();
        league_.reset();
        LeagueHttpLimits() = HttpLimits{};
        LeagueURL.clear();
        FreeLanguage();
    }

    // Opens the hall and lets its list request end, as the timer would see it.
    void OpenHall() {
        hall_->show();
        // Showing the hall starts the list request on its own thread. The test waits for that
        // thread to finish and then runs the timer handler by hand, so the result is taken in
        // without waiting for the timer to fire.
        ASSERT_NE(hall_->ListThread(), nullptr);
        ASSERT_TRUE(hall_->ListThread()->WaitFor(TThreadEC::kInfinite));
        hall_->TimerUpdateTimer();
    }
    void AddGames(int count) {
        // Game i is named Game(i+1), gets kGames[i], address 10.0.0.(i+1) and one host player
        // named Host(i+1).
        for (int i = 0; i < count; ++i)
            league_->AddGame({"Game" + std::to_string(i + 1), kGames[i], "10.0.0." + std::to_string(i + 1), i * 10,
                              "Russian", {"Host" + std::to_string(i + 1)}});
    }
    void Type(const char* name, const char* password) {
        hall_->EditName->setText(name);
        hall_->EditPassword->setText(password);
    }

    TempFolder folder_;
    std::unique_ptr<LeagueTestServer> league_;
    std::unique_ptr<TInternetGames> hall_;
    std::vector<std::string> messages;
    std::vector<std::string> shownInfo;
};

TEST_F(LeagueDialogsTest, HallWithoutGames) {
    OpenHall();
    // Opening the hall sends exactly one command, the game list request.
    EXPECT_THAT(league_->Commands(), ElementsAre("gamelist;4.5f"));
    EXPECT_EQ(hall_->CBAddress->count(), 2);
    EXPECT_EQ(hall_->CBAddress->itemText(0), "127.0.0.1");
    EXPECT_EQ(LocalIPAddress, "10.0.0.5");  // the last entry is preselected
    EXPECT_EQ(hall_->LabelCom->text(), "Найдено игр : 0");
    EXPECT_FALSE(hall_->TimerUpdate->isActive());
    EXPECT_TRUE(hall_->ButNewGame->isVisible());
    EXPECT_TRUE(hall_->SpeedPlayerNew->isVisible());
    EXPECT_FALSE(hall_->ButJoin->isVisible());
    // The grid has a header row and keeps one empty data row when there are no games, giving two
    // rows. With three games it has four.
    EXPECT_EQ(hall_->GridGameList->RowCount(), 2);
    // With no games, double-clicking and Join do nothing: no game info is shown and no request
    // goes beyond the list.
    hall_->GridGameListDblClick();
    hall_->ButJoinClick();
    EXPECT_TRUE(shownInfo.empty());
    EXPECT_EQ(league_->Requests().size(), 1u);
}

TEST_F(LeagueDialogsTest, HallWithThreeGames) {
    AddGames(3);
    OpenHall();
    EXPECT_EQ(hall_->LabelCom->text(), "Найдено игр : 3");
    EXPECT_TRUE(hall_->ButJoin->isVisible());
    EXPECT_EQ(hall_->GridGameList->RowCount(), 4);
    ASSERT_EQ(hall_->GameList().size(), 3u);
    EXPECT_EQ(hall_->GameList()[2].Name, "Game3");
    hall_->grab();  // every cell drawn once
    // Row 0 is the header, so row 2 holds the second game and its info is shown for kGames[1].
    hall_->GridGameList->SetRow(2);
    hall_->GridGameListDblClick();
    EXPECT_THAT(shownInfo, ElementsAre(GUIDToStr(kGames[1])));
}

TEST_F(LeagueDialogsTest, ShownModallyTheTimerBringsTheListAndCloseGivesUp) {
    AddGames(1);
    // Watches the hall from its own modal loop: once the list is in, the close button.
    QTimer watch;
    // This timer fires inside ShowModal's own loop, every 10 ms. Join becomes visible only once
    // the list with its one game is in, and only then is Close clicked.
    QObject::connect(&watch, &QTimer::timeout, [this] {
        if (hall_->ButJoin->isVisible()) hall_->btnClose->click();
    });
    watch.start(10);
    EXPECT_EQ(hall_->ShowModal(), mrCancel);
    EXPECT_EQ(hall_->LabelCom->text(), "Найдено игр : 1");
    // Closing the hall also ends and drops its list thread.
    EXPECT_EQ(hall_->ListThread(), nullptr);  // gone with the closing
}

TEST_F(LeagueDialogsTest, FailedListsAndNoAddress) {
    // The server drops the connection on the list request. The hall then reports a connection
    // error, hides New game and offers the update button instead.
    league_->Script("gamelist", LeagueFault::CloseConnection);
    OpenHall();
    EXPECT_EQ(hall_->LabelCom->text(), "Ошибка соеденения");
    EXPECT_FALSE(hall_->ButNewGame->isVisible());
    EXPECT_TRUE(hall_->SpeedUpdate->isVisible());
    hall_->hide();

    // Without an address of its own the hall fetches nothing.
    hall_->LocalAddresses = [] { return std::vector<std::string>{}; };
    hall_->show();
    // With no local address the hall starts no thread, so the server still counts only the first
    // list request.
    EXPECT_EQ(hall_->ListThread(), nullptr);
    EXPECT_EQ(league_->Requests().size(), 1u);
}

TEST_F(LeagueDialogsTest, RegisterOnlyValidNamesAndRememberThem) {
    OpenHall();
    // A Cyrillic name and a password containing ';' are both refused before anything is sent. The
    // ';' would split the command, as the playernew command below shows.
    Type("Анна", "pw");
    hall_->SpeedPlayerNewClick();
    Type("Anna", "bad;pw");
    hall_->SpeedPlayerNewClick();
    EXPECT_THAT(messages, ElementsAre("Имя или пароль не правильны", "Имя или пароль не правильны"));
    EXPECT_EQ(league_->Requests().size(), 1u);

    messages.clear();
    // Spaces around the name and the password are trimmed before sending, and the trimmed values
    // are written back into the edits.
    Type("  Anna ", " secret ");
    hall_->SpeedPlayerNewClick();
    EXPECT_EQ(hall_->EditName->text(), "Anna");  // the edits show what was sent
    EXPECT_THAT(messages, ElementsAre("Зарегистрировать ?", "Игрок успешно зарегистрирован"));
    EXPECT_EQ(league_->Commands().back(), "playernew;Anna;secret");
    // The password goes to the server but is not kept in LeaguePassword.
    EXPECT_TRUE(LeaguePassword.empty());

    messages.clear();
    // A second registration of the same name is answered by the server as taken.
    hall_->SpeedPlayerNewClick();
    EXPECT_THAT(messages, ElementsAre("Зарегистрировать ?", "Игрок с эти именем уже существует"));

    // The registered name is offered next time, unless the field holds one.
    hall_->hide();
    // Hiding the hall stores the registered name under Preferences/PlayerName and empties the
    // password. An empty name field is filled from there on the next show.
    EXPECT_EQ(IniReadString(Language.get(), "Preferences", "PlayerName", ""), "Anna");
    EXPECT_TRUE(hall_->EditPassword->text().isEmpty());
    hall_->EditName->clear();
    hall_->show();
    EXPECT_EQ(hall_->EditName->text(), "Anna");
}

TEST_F(LeagueDialogsTest, CreateThenJoin) {
    league_->AddPlayer("Anna", "pw1");
    league_->AddPlayer("Boris", "pw2");
    OpenHall();
    Type("Anna", "pw1");
    hall_->ButNewGameClick();
    EXPECT_EQ(hall_->ModalResult(), mrOk);
    EXPECT_EQ(NetGameName, "Big war");
    EXPECT_EQ(HostIPAddress, "10.0.0.5");
    EXPECT_EQ(LeaguePlayerName, "Anna");
    EXPECT_TRUE(LeaguePassword.empty());
    EXPECT_EQ(league_->Commands().back(),
              "gamecreate;Big war;" + GUIDToStr(NetGameGUID) + ";10.0.0.5;Anna;pw1;Russian");
    const TGUID created = NetGameGUID;
    hall_->hide();

    // The other player finds it, is refused with a wrong password, then joins.
    hall_->SetModalResult(mrNone);
    // The local and host addresses are cleared, so the values checked after joining must come from
    // the fetched list.
    LocalIPAddress.clear();
    HostIPAddress.clear();
    OpenHall();
    ASSERT_EQ(hall_->GameList().size(), 1u);
    hall_->GridGameList->SetRow(1);
    Type("Boris", "wrong");
    hall_->ButJoinClick();
    EXPECT_THAT(messages, ElementsAre("Пароль не правилен"));
    EXPECT_EQ(hall_->ModalResult(), mrNone);
    Type("Boris", "pw2");
    hall_->ButJoinClick();
    // A successful join closes with mrYes, unlike mrOk after creating. It also copies the chosen
    // game's id, host address and name into the globals.
    EXPECT_EQ(hall_->ModalResult(), mrYes);
    EXPECT_EQ(NetGameGUID, created);
    EXPECT_EQ(HostIPAddress, "10.0.0.5");
    EXPECT_EQ(NetGameName, "Big war");
    EXPECT_EQ(LeaguePlayerName, "Boris");

    // A taken game name and a dead league are told, and the hall stays.
    messages.clear();
    hall_->SetModalResult(mrNone);
    Type("Anna", "pw1");
    hall_->ButNewGameClick();
    // The first create repeats the name "Big war" and is refused as taken. After that the server
    // answers game creation with nothing, which is reported as a connection error. The hall keeps
    // mrNone both times.
    league_->Script("gamecreate", LeagueFault::EmptyAnswer);
    hall_->ButNewGameClick();
    EXPECT_THAT(messages, ElementsAre("Игра с таким именем уже существует", "Ошибка соединения"));
    EXPECT_EQ(hall_->ModalResult(), mrNone);
    hall_->ButCancelClick();
    EXPECT_EQ(hall_->ModalResult(), mrCancel);
}

TEST_F(LeagueDialogsTest, ClosingDuringAFetchEndsWithinTheDeadline) {
    // Short request limits, so that a stalled request cannot hold the test for long.
    LeagueHttpLimits() = HttpLimits{std::chrono::milliseconds(300), std::chrono::milliseconds(900), 1 << 20};
    league_->Script("gamelist", LeagueFault::Stall);
    hall_->show();
    ASSERT_NE(hall_->ListThread(), nullptr);
    EXPECT_TRUE(hall_->TimerUpdate->isActive());
    hall_->EditPassword->setText("secret");
    // The server never answers the list request. Hiding still returns with the thread gone and the
    // timer stopped, and the typed password is emptied.
    hall_->hide();
    EXPECT_EQ(hall_->ListThread(), nullptr);
    EXPECT_FALSE(hall_->TimerUpdate->isActive());
    EXPECT_TRUE(hall_->EditPassword->text().isEmpty());
}

TEST_F(LeagueDialogsTest, PlayerListRows) {
    league_->AddPlayer("Anna", "pw", 1500);
    league_->AddPlayer("Boris", "pw", 1612.5);
    league_->AddGame({"Big war", kGames[0], "10.0.0.5", 3, "Russian", {"Anna", "Boris"}});
    TInternetGameInfo info;
    info.Game = kGames[0];
    info.show();
    // Showing the info dialog fetches the players of info.Game with their ratings. The grid has a
    // header row plus one row per player, so 3 rows here.
    ASSERT_EQ(info.Users().size(), 2u);
    EXPECT_EQ(info.Users()[1].Name, "Boris");
    EXPECT_DOUBLE_EQ(info.Users()[1].Rating, 1612.5);
    EXPECT_EQ(info.MvDrawGrid1->RowCount(), 3);
    info.grab();
    // Update fetches again, which makes two requests in all counting the one made on show.
    info.ButUpdateClick();
    EXPECT_EQ(league_->Requests().size(), 2u);
    info.ButCloseClick();
    EXPECT_EQ(info.ModalResult(), mrOk);
    info.hide();
    // Hiding the dialog drops the fetched players.
    EXPECT_TRUE(info.Users().empty());
}

TEST_F(LeagueDialogsTest, CreateDialogWantsAValidName) {
    TInternetCreateGame dialog;
    std::vector<std::string> shown;
    dialog.ShowMessage = [&](const std::string& text) { shown.push_back(text); };
    dialog.show();
    EXPECT_EQ(dialog.Label1->text(), "Название игры:");
    // A name containing '.' is refused with a message, and the dialog stays open with mrNone.
    dialog.EditName->setText("bad.name");
    dialog.ButCreateClick();
    EXPECT_THAT(shown, ElementsAre("Имя не правельно"));
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    dialog.EditName->setText("Big war");
    dialog.ButCreateClick();
    EXPECT_EQ(dialog.ModalResult(), mrOk);
    dialog.ButCancelClick();
    EXPECT_EQ(dialog.ModalResult(), mrCancel);
}

// The title's Internet button: no TCP/IP, the hall given up, and a created
// game whose session opens under the hall's names.
TEST_F(LeagueDialogsTest, TitleOpensTheHallAndTheChosenSession) {
    TTitleForm title(ProgramFolder() + "/marvolt.INI");
    InProcessNetwork network;
    NetPlayProvider tcpIp = InProcessProvider(network);
    tcpIp.name = "Internet TCP/IP (here)";
    auto* hall = hall_.get();
    // The hall is moved into the form registry, so hall_ is empty from here on. The raw pointer
    // lets the test keep steering it.
    InstallForm(FormId::InternetGames, std::move(hall_));
    hall->LocalAddresses = [] { return std::vector<std::string>{}; };
    // The result is set from a queued call, so it lands inside the hall's modal loop that the
    // button starts, and that loop ends with the given result.
    const auto closeHallWith = [hall](int result) { QTimer::singleShot(0, [hall, result] { hall->SetModalResult(result); }); };

    // Without a TCP/IP provider the title shows a message box instead of the hall. The zero-delay
    // timer reads that box and accepts it.
    title.NetPlay1().SetProviderCatalog({InProcessProvider(network)});  // no TCP/IP at all
    QString told;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    title.findChild<TMvSpeedButton*>("MvSpeedButton2")->Click();
    EXPECT_EQ(told, "TCP/IP не найден");

    title.NetPlay1().SetProviderCatalog({tcpIp});
    DifficultyLevel = 2;
    // Giving up in the hall leaves the difficulty unchanged and opens no session.
    closeHallWith(mrCancel);
    title.findChild<TMvSpeedButton*>("MvSpeedButton2")->Click();
    EXPECT_EQ(DifficultyLevel, 2);
    EXPECT_EQ(title.NetPlay1().LocalPlayer(), nullptr);

    NetGameName = "Big war";
    LeaguePlayerName = "Anna";
    // With mrOk the title sets the difficulty to 1, marks the game as an Internet game, and opens
    // a session named after NetGameName with LeaguePlayerName as the local player.
    closeHallWith(mrOk);
    title.findChild<TMvSpeedButton*>("MvSpeedButton2")->Click();
    EXPECT_EQ(DifficultyLevel, 1);
    EXPECT_EQ(InternetGame, 1);
    EXPECT_EQ(title.NetPlay1().SessionName(), "Big war");
    ASSERT_NE(title.NetPlay1().LocalPlayer(), nullptr);
    EXPECT_EQ(title.NetPlay1().LocalPlayer()->Name, "Anna");
    // The session is closed so that the next click opens a new one.
    title.NetPlay1().Close();

    // The session of a league game takes league names only, and says so.
    LeaguePlayerName = "Борис";
    closeHallWith(mrOk);
    QTimer answer;  // the notice comes after the hall has closed
    // A repeating timer catches the box whenever it appears, which a single zero-delay shot could
    // miss.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    answer.start(1);
    title.findChild<TMvSpeedButton*>("MvSpeedButton2")->Click();
    EXPECT_FALSE(title.NetPlay1().Opened());
    EXPECT_EQ(told, "Соединение прервано\nИмя игрока в играх лиги: от 1 до 13 латинских букв, цифр, пробелов и знаков = + - _ [ ].");
    // The hall is removed from the registry here, since hall_ no longer owns it.
    InstallForm(FormId::InternetGames, nullptr);
    ResetGameData();
    IconList.reset();  // made by the title
}

}  // namespace
}  // namespace mv::test
