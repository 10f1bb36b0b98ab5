// The league's game hall, create dialog and player list against the league
// test server on loopback: the list in the background, registering, creating
// and joining with their modal results, a slow league that the hall lives
// through, closing during a wait, the fields' rules, and the address list.
#include <gmock/gmock.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "../text_fit.h"
#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "league_test_server.h"
#include "net/http_post.h"
#include "net/in_process_network.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "support/text/settings_access.h"
#include "support/wire/league_address.h"
#include "support/wire/league_values.h"
#include "ui/form_registry.h"
#include "ui/network/internet_create_game.h"
#include "ui/network/internet_game_info.h"
#include "ui/network/internet_games_form.h"
#include "ui/network/league_texts.h"
#include "ui/network/local_addresses.h"
#include "ui/windows/title_form.h"
#include "widgets/event_wait.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

using ::testing::ElementsAre;

const TGUID kGames[] = {StrToGUID("0A1B2C3D-0000-4000-8000-000000000001"),
                        StrToGUID("0A1B2C3D-0000-4000-8000-000000000002"),
                        StrToGUID("0A1B2C3D-0000-4000-8000-000000000003")};

// The cursor the program shows over every window while it waits for the league.
Qt::CursorShape ProgramCursor() {
    const QCursor* shown = QGuiApplication::overrideCursor();
    return shown ? shown->shape() : Qt::ArrowCursor;
}

TEST(HallAddresses, LoopbackFirstAndEachOnce) {
    EXPECT_TRUE(HallAddressList({}).empty());
    EXPECT_THAT(HallAddressList({"127.0.1.1"}), ElementsAre("127.0.0.1", "127.0.1.1"));
    EXPECT_THAT(HallAddressList({"10.0.0.5", "127.0.0.1", "10.0.0.5", "192.168.1.2"}),
                ElementsAre("127.0.0.1", "10.0.0.5", "192.168.1.2"));
}

class LeagueDialogsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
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
        hall_.reset();
        league_.reset();
        LeagueHttpLimits() = HttpLimits{};
        LeagueURL.clear();
        FreeLanguage();
    }

    // Opens the hall and lets its list request end.
    void OpenHall() {
        hall_->show();
        ASSERT_TRUE(hall_->ListBusy());
        ASSERT_TRUE(ProcessEventsUntil([this] { return !hall_->ListBusy(); }));
    }
    // Presses a button of the hall and lets the league answer.
    void Press(void (TInternetGames::*click)()) {
        (hall_.get()->*click)();
        ASSERT_TRUE(ProcessEventsUntil([this] { return !hall_->CommandBusy(); }));
    }
    void AddGames(int count) {
        for (int i = 0; i < count; ++i)
            league_->AddGame({"Game" + std::to_string(i + 1),
                              kGames[i],
                              "10.0.0." + std::to_string(i + 1),
                              i * 10,
                              "Russian",
                              {"Host" + std::to_string(i + 1)}});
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
    EXPECT_THAT(league_->Commands(), ElementsAre("gamelist;4.5f"));
    EXPECT_EQ(hall_->CBAddress->count(), 2);
    EXPECT_EQ(hall_->CBAddress->itemText(0), "127.0.0.1");
    EXPECT_EQ(LocalIPAddress, "10.0.0.5");  // the last entry is preselected
    EXPECT_EQ(hall_->LabelCom->text(), "Найдено игр: 0");
    EXPECT_FALSE(hall_->TimerUpdate->isActive());
    EXPECT_TRUE(hall_->ButNewGame->isVisible());
    EXPECT_TRUE(hall_->SpeedPlayerNew->isVisible());
    EXPECT_FALSE(hall_->ButJoin->isVisible());
    EXPECT_EQ(hall_->GridGameList->RowCount(), 2);
    hall_->GridGameListDblClick();
    Press(&TInternetGames::ButJoinClick);
    EXPECT_TRUE(shownInfo.empty());
    EXPECT_EQ(league_->Requests().size(), 1u);

    // In both languages of the program's own texts, the count stands apart from the words
    // (on a copy: choosing a language is kept in the file).
    std::ifstream programTexts(ProgramFolder() + "/marvolt.INI", std::ios::binary);
    const std::string texts = folder_.Write("texts.INI", {std::istreambuf_iterator<char>(programTexts), {}});
    for (const auto& [language, found] : {std::pair{0, "Найдено игр: 0"}, std::pair{1, "Games found: 0"}}) {
        CreateLanguage(texts);
        Language->SetLanguage(language);
        Press(&TInternetGames::SpeedUpdateClick);
        ASSERT_TRUE(ProcessEventsUntil([this] { return !hall_->ListBusy(); }));
        EXPECT_EQ(hall_->LabelCom->text(), found);
    }
}

TEST_F(LeagueDialogsTest, HallWithThreeGames) {
    AddGames(3);
    OpenHall();
    EXPECT_EQ(hall_->LabelCom->text(), "Найдено игр: 3");
    EXPECT_TRUE(hall_->ButJoin->isVisible());
    EXPECT_EQ(hall_->GridGameList->RowCount(), 4);
    ASSERT_EQ(hall_->GameList().size(), 3u);
    EXPECT_EQ(hall_->GameList()[2].Name, "Game3");
    hall_->grab();  // every cell drawn once
    hall_->GridGameList->SetRow(2);
    hall_->GridGameListDblClick();
    EXPECT_THAT(shownInfo, ElementsAre(GUIDToStr(kGames[1])));
}

TEST_F(LeagueDialogsTest, ShownModallyTheTimerBringsTheListAndCloseGivesUp) {
    AddGames(1);
    // Watches the hall from its own modal loop: once the list is in, the close button.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this] {
        if (hall_->ButJoin->isVisible()) hall_->btnClose->click();
    });
    watch.start(10);
    EXPECT_EQ(hall_->ShowModal(), mrCancel);
    EXPECT_EQ(hall_->LabelCom->text(), "Найдено игр: 1");
    EXPECT_FALSE(hall_->ListBusy());
}

// The league takes a second to answer: the hall's own modal loop goes on
// meanwhile, shows that it waits, and takes a second press for nothing.
TEST_F(LeagueDialogsTest, ASlowLeagueLeavesTheHallAlive) {
    league_->Script("playernew", LeagueFault::Slow, 1);
    hall_->EditName->setText("Anna");
    hall_->EditPassword->setText("secret");
    int ticksWhileWaiting = 0;
    QString waitLine;
    Qt::CursorShape waitCursor = Qt::ArrowCursor;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!hall_->SpeedPlayerNew->isVisible()) return;  // the list is not in yet
        if (messages.empty()) return hall_->SpeedPlayerNewClick();
        if (hall_->CommandBusy()) {
            ++ticksWhileWaiting;
            if (hall_->LabelWait->isVisible()) waitLine = hall_->LabelWait->text();
            waitCursor = ProgramCursor();
            hall_->SpeedPlayerNewClick();                   // ignored: no second question, no second request
            QTest::keyClick(hall_->EditName, Qt::Key_End);  // typing still reaches the hall
            return;
        }
        if (messages.size() == 2) hall_->btnClose->click();
    });
    watch.start(10);
    EXPECT_EQ(hall_->ShowModal(), mrCancel);
    EXPECT_GT(ticksWhileWaiting, 10);
    EXPECT_EQ(waitLine, "Жду ответа сервера лиги...");
    EXPECT_EQ(waitCursor, Qt::BusyCursor);
    EXPECT_THAT(messages, ElementsAre("Зарегистрировать?", "Игрок успешно зарегистрирован"));
    EXPECT_THAT(league_->Commands(), ElementsAre("gamelist;4.5f", "playernew;Anna;secret"));
    EXPECT_EQ(ProgramCursor(), Qt::ArrowCursor);
    EXPECT_FALSE(hall_->LabelWait->isVisible());
}

TEST_F(LeagueDialogsTest, FailedListsAndNoAddress) {
    league_->Script("gamelist", LeagueFault::CloseConnection);
    OpenHall();
    EXPECT_EQ(hall_->LabelCom->text(), "Ошибка соединения");
    EXPECT_FALSE(hall_->ButNewGame->isVisible());
    EXPECT_TRUE(hall_->SpeedUpdate->isVisible());
    hall_->hide();

    // Without an address of its own the hall fetches nothing.
    hall_->LocalAddresses = [] { return std::vector<std::string>{}; };
    hall_->show();
    EXPECT_FALSE(hall_->ListBusy());
    EXPECT_EQ(league_->Requests().size(), 1u);
}

// A server that answers, but not as a league (the address lacks the script's
// path, or the script is gone), is told as a wrong address, whole, in the list
// and after a button; a lost connection afterwards is told as before.
TEST_F(LeagueDialogsTest, AWrongAddressIsToldApartFromNoConnection) {
    const std::string wrongAddress = "Сервер лиги не понял запрос: проверьте адрес лиги в настройках.";
    LeagueURL = league_->Url().substr(0, league_->Url().rfind('/'));
    OpenHall();
    EXPECT_EQ(hall_->LabelCom->text().toStdString(), wrongAddress);
    for (const TextFault& fault : FindTextFaults(*hall_, false))
        EXPECT_NE(fault.control, "GroupBox3/LabelCom") << fault.fault;  // the test's language file has no other texts
    EXPECT_TRUE(league_->Requests().empty());

    LeagueURL = league_->Url();
    Type("Anna", "pw1");
    league_->Script("playernew", LeagueFault::NotFoundWithoutFrame, 1);
    Press(&TInternetGames::SpeedPlayerNewClick);
    league_->Script("playernew", LeagueFault::CloseConnection, 1);
    Press(&TInternetGames::SpeedPlayerNewClick);
    EXPECT_THAT(messages, ElementsAre("Зарегистрировать?", wrongAddress, "Зарегистрировать?", "Ошибка соединения"));
}

TEST_F(LeagueDialogsTest, RegisterOnlyValidNamesAndRememberThem) {
    OpenHall();
    // A refusal says the rule that was broken.
    const std::string nameRule =
        "\nИмя игрока в играх лиги: от 1 до 13 латинских букв, цифр, пробелов и знаков = + - _ [ ].";
    const std::string passwordRule = "\nПароль: от 1 до 15 латинских букв, цифр, пробелов и знаков = + - _ [ ].";
    Type("Анна", "pw");
    Press(&TInternetGames::SpeedPlayerNewClick);
    Type("Anna", "bad;pw");
    Press(&TInternetGames::SpeedPlayerNewClick);
    EXPECT_THAT(messages,
                ElementsAre("Имя или пароль не правильны" + nameRule, "Имя или пароль не правильны" + passwordRule));
    EXPECT_EQ(league_->Requests().size(), 1u);

    messages.clear();
    Type("  Anna ", " secret ");
    Press(&TInternetGames::SpeedPlayerNewClick);
    EXPECT_EQ(hall_->EditName->text(), "Anna");  // the edits show what was sent
    EXPECT_THAT(messages, ElementsAre("Зарегистрировать?", "Игрок успешно зарегистрирован"));
    EXPECT_EQ(league_->Commands().back(), "playernew;Anna;secret");
    EXPECT_TRUE(LeaguePassword.empty());

    messages.clear();
    Press(&TInternetGames::SpeedPlayerNewClick);
    EXPECT_THAT(messages, ElementsAre("Зарегистрировать?", "Игрок с этим именем уже существует"));

    // The registered name is offered next time, unless the field holds one.
    hall_->hide();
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
    Press(&TInternetGames::ButNewGameClick);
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
    LocalIPAddress.clear();
    HostIPAddress.clear();
    OpenHall();
    ASSERT_EQ(hall_->GameList().size(), 1u);
    hall_->GridGameList->SetRow(1);
    Type("Boris", "wrong");
    Press(&TInternetGames::ButJoinClick);
    EXPECT_THAT(messages, ElementsAre("Пароль неправилен"));
    EXPECT_EQ(hall_->ModalResult(), mrNone);
    Type("Boris", "pw2");
    Press(&TInternetGames::ButJoinClick);
    EXPECT_EQ(hall_->ModalResult(), mrYes);
    EXPECT_EQ(NetGameGUID, created);
    EXPECT_EQ(HostIPAddress, "10.0.0.5");
    EXPECT_EQ(NetGameName, "Big war");
    EXPECT_EQ(LeaguePlayerName, "Boris");

    // A taken game name and a dead league are told, and the hall stays.
    messages.clear();
    hall_->SetModalResult(mrNone);
    Type("Anna", "pw1");
    Press(&TInternetGames::ButNewGameClick);
    league_->Script("gamecreate", LeagueFault::EmptyAnswer);
    Press(&TInternetGames::ButNewGameClick);
    EXPECT_THAT(messages, ElementsAre("Игра с таким именем уже существует", "Ошибка соединения"));
    EXPECT_EQ(hall_->ModalResult(), mrNone);
    hall_->ButCancelClick();
    EXPECT_EQ(hall_->ModalResult(), mrCancel);
}

// A league that never answers, with the usual 15 s deadline: closing the hall
// during the list or during a button's request ends the wait at once, and the
// answer of a request given up is never acted on.
TEST_F(LeagueDialogsTest, ClosingEndsEveryWaitAtOnce) {
    league_->AddPlayer("Anna", "pw1");
    league_->AddGame({"Game1", kGames[0], "10.0.0.1", 0, "Russian", {"Host1"}});
    OpenHall();
    league_->Script("gamelist", LeagueFault::Stall, 1);
    league_->Script("playercheck", LeagueFault::Slow, 1);
    hall_->GridGameList->SetRow(1);
    Type("Anna", "pw1");
    hall_->ButJoinClick();
    hall_->SpeedUpdateClick();
    ASSERT_TRUE(league_->WaitForRequests(3));
    EXPECT_TRUE(hall_->ListBusy());
    EXPECT_TRUE(hall_->CommandBusy());
    EXPECT_TRUE(hall_->TimerUpdate->isActive());

    QElapsedTimer closing;
    closing.start();
    hall_->hide();
    EXPECT_FALSE(hall_->ListBusy());
    EXPECT_FALSE(hall_->CommandBusy());
    EXPECT_FALSE(hall_->TimerUpdate->isActive());
    EXPECT_TRUE(hall_->EditPassword->text().isEmpty());
    EXPECT_EQ(ProgramCursor(), Qt::ArrowCursor);
    // The stalled transfer was aborted behind the window: nothing sits out its deadline.
    WaitForAsyncPosts();
    EXPECT_LT(closing.elapsed(), 5000);
    // Every request's thread has ended, so what it left for the hall is posted by now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(hall_->ModalResult(), mrNone);
    EXPECT_TRUE(messages.empty());
}

// One length per field, the same in the edit, the check and the request, and
// said where it is typed; the language column names the language.
TEST_F(LeagueDialogsTest, FieldLengthsAndTheLanguageColumn) {
    league_->AddGame({"Game1", kGames[0], "10.0.0.1", 0, "English", {"Host1"}});
    league_->AddGame({"Game2", kGames[1], "10.0.0.2", 0, "Klingon", {"Host2"}});
    OpenHall();
    EXPECT_EQ(hall_->EditName->placeholderText(), "до 13 знаков");
    EXPECT_EQ(hall_->EditPassword->placeholderText(), "до 15 знаков");
    EXPECT_THAT(hall_->EditPassword->toolTip().toStdString(), ::testing::HasSubstr("от 1 до 15"));

    // A character too many is kept as typed and refused with the limits, never cut and sent.
    league_->AddPlayer("Thirteen_char", "fifteen_chars_x");
    QTest::keyClicks(hall_->EditName, "Thirteen_chars");
    QTest::keyClicks(hall_->EditPassword, "fifteen_chars_xy");
    EXPECT_EQ(hall_->EditName->text(), "Thirteen_chars");
    hall_->GridGameList->SetRow(1);
    const size_t sent = league_->Requests().size();
    Press(&TInternetGames::ButJoinClick);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], ::testing::HasSubstr("от 1 до 13"));
    EXPECT_THAT(messages[0], ::testing::HasSubstr("от 1 до 15"));
    EXPECT_EQ(league_->Requests().size(), sent);
    EXPECT_NE(hall_->ModalResult(), mrYes);

    // The session's 13 characters and the league's 15 are taken and used.
    QTest::keyClick(hall_->EditName, Qt::Key_Backspace);
    QTest::keyClick(hall_->EditPassword, Qt::Key_Backspace);
    Press(&TInternetGames::ButJoinClick);
    EXPECT_EQ(hall_->ModalResult(), mrYes);
    EXPECT_EQ(LeaguePlayerName, "Thirteen_char");

    EXPECT_EQ(hall_->GameList()[0].Language, "English");
    EXPECT_EQ(LanguageName("English"), "Английский");
    EXPECT_EQ(LanguageName("Russian"), "Русский");
    EXPECT_EQ(LanguageName("Klingon"), "Klingon");
}

TEST_F(LeagueDialogsTest, PlayerListRows) {
    league_->AddPlayer("Anna", "pw", 1500);
    league_->AddPlayer("Boris", "pw", 1612.5);
    league_->AddGame({"Big war", kGames[0], "10.0.0.5", 3, "Russian", {"Anna", "Boris"}});
    TInternetGameInfo info;
    info.Game = kGames[0];
    info.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !info.Busy(); }));
    ASSERT_EQ(info.Users().size(), 2u);
    EXPECT_EQ(info.Users()[1].Name, "Boris");
    EXPECT_DOUBLE_EQ(info.Users()[1].Rating, 1612.5);
    EXPECT_EQ(info.PlayersGrid->RowCount(), 3);
    info.grab();
    info.ButUpdateClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !info.Busy(); }));
    EXPECT_EQ(league_->Requests().size(), 2u);
    info.ButCloseClick();
    EXPECT_EQ(info.ModalResult(), mrOk);
    info.hide();
    EXPECT_TRUE(info.Users().empty());
}

// The player list waits as the hall and the lobby do: the busy cursor and the
// wait line while the league takes its time, a second press sends nothing,
// and closing ends the wait, cursor and line with it.
TEST_F(LeagueDialogsTest, PlayerListWaitsAsTheHallDoes) {
    league_->AddPlayer("Anna", "pw", 1500);
    league_->AddGame({"Big war", kGames[0], "10.0.0.5", 3, "Russian", {"Anna"}});
    league_->Script("gameuserlist", LeagueFault::Slow);
    TInternetGameInfo info;
    info.Game = kGames[0];
    info.show();
    ASSERT_TRUE(info.Busy());
    EXPECT_EQ(ProgramCursor(), Qt::BusyCursor);
    EXPECT_TRUE(info.StatusLine->isVisible());
    EXPECT_EQ(info.StatusLine->text(), "Жду ответа сервера лиги...");
    info.ButUpdateClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !info.Busy(); }));
    EXPECT_EQ(league_->Requests().size(), 1u);
    EXPECT_EQ(info.Users().size(), 1u);
    EXPECT_EQ(ProgramCursor(), Qt::ArrowCursor);
    EXPECT_FALSE(info.StatusLine->isVisible());

    info.ButUpdateClick();
    EXPECT_TRUE(info.Users().empty()) << "the old rows stay under the wait line";
    info.hide();
    EXPECT_FALSE(info.Busy());
    EXPECT_EQ(ProgramCursor(), Qt::ArrowCursor);
    EXPECT_TRUE(info.StatusLine->isHidden());
}

// A failed request leaves the player list empty and says why over it, in the
// hall's words; the next answer, even an empty list, takes the reason away.
TEST_F(LeagueDialogsTest, PlayerListSaysWhyItIsEmpty) {
    league_->AddGame({"Big war", kGames[0], "10.0.0.5", 3, "Russian", {}});
    const std::string site = league_->Url().substr(0, league_->Url().rfind('/'));
    TInternetGameInfo info;
    info.Game = kGames[0];
    const auto update = [&] {
        info.isVisible() ? info.ButUpdateClick() : info.show();
        ASSERT_TRUE(ProcessEventsUntil([&] { return !info.Busy(); }));
    };
    const struct {
        LeagueFault fault;
        std::string url;
        const char* shown;  // nullptr: no reason, the list came
    } cases[] = {
        {LeagueFault::CloseConnection, league_->Url(), "Ошибка соединения"},
        {LeagueFault::EmptyAnswer, league_->Url(), "Ошибка соединения"},
        {LeagueFault::None, site, "Сервер лиги не понял запрос: проверьте адрес лиги в настройках."},
        {LeagueFault::NotFoundWithoutFrame, league_->Url(),
         "Сервер лиги не понял запрос: проверьте адрес лиги в настройках."},
        {LeagueFault::None, league_->Url(), nullptr},  // "0": a game without players
    };
    for (const auto& c : cases) {
        LeagueURL = c.url;
        league_->Script("gameuserlist", c.fault, 1);
        update();
        EXPECT_TRUE(info.Users().empty());
        EXPECT_EQ(info.StatusLine->isVisible(), c.shown != nullptr) << c.url << " " << static_cast<int>(c.fault);
        if (!c.shown) continue;
        EXPECT_EQ(info.StatusLine->text().toStdString(), c.shown);
        for (const TextFault& fault : FindTextFaults(info, false))
            ADD_FAILURE() << fault.control << ": " << fault.fault;
    }
    // Closing forgets the reason along with the list.
    league_->Script("gameuserlist", LeagueFault::CloseConnection, 1);
    update();
    info.hide();
    EXPECT_TRUE(info.StatusLine->isHidden());
}

TEST_F(LeagueDialogsTest, CreateDialogWantsAValidName) {
    TInternetCreateGame dialog;
    std::vector<std::string> shown;
    dialog.ShowMessage = [&](const std::string& text) { shown.push_back(text); };
    dialog.show();
    EXPECT_EQ(dialog.NameTitle->text(), "Название игры:");
    const std::string refusal =
        "Имя не правельно\nНазвание игры: от 1 до 24 латинских букв, цифр, пробелов и знаков = + - _ [ ].";
    dialog.EditName->setText("bad.name");
    dialog.ButCreateClick();
    dialog.EditName->clear();
    QTest::keyClicks(dialog.EditName, "Twenty five characters xx");  // one too many: refused whole
    EXPECT_EQ(dialog.EditName->text().size(), 25);
    dialog.ButCreateClick();
    EXPECT_THAT(shown, ElementsAre(refusal, refusal));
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
    InstallForm(FormId::InternetGames, std::move(hall_));
    hall->LocalAddresses = [] { return std::vector<std::string>{}; };
    const auto closeHallWith = [hall](int result) {
        QTimer::singleShot(0, [hall, result] { hall->SetModalResult(result); });
    };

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
    // No league server chosen, or one no request can go to: the player is told where to set it.
    const std::string league = LeagueURL;
    for (const std::string& url : {std::string(), std::string("http://a b/marvolt.php")}) {
        LeagueURL = url;
        AnswerNextMessageBox(QMessageBox::Ok, &told);
        title.findChild<TMvSpeedButton*>("MvSpeedButton2")->Click();
        EXPECT_THAT(told.toStdString(), ::testing::HasSubstr("в окне «Настройки», в списке серверов")) << url;
        EXPECT_FALSE(hall->isVisible());
    }
    LeagueURL = league;
    DifficultyLevel = 2;
    closeHallWith(mrCancel);
    title.findChild<TMvSpeedButton*>("MvSpeedButton2")->Click();
    EXPECT_EQ(DifficultyLevel, 2);
    EXPECT_EQ(title.NetPlay1().LocalPlayer(), nullptr);

    NetGameName = "Big war";
    LeaguePlayerName = "Anna";
    closeHallWith(mrOk);
    title.findChild<TMvSpeedButton*>("MvSpeedButton2")->Click();
    EXPECT_EQ(DifficultyLevel, 1);
    EXPECT_EQ(InternetGame, 1);
    EXPECT_EQ(title.NetPlay1().SessionName(), "Big war");
    ASSERT_NE(title.NetPlay1().LocalPlayer(), nullptr);
    EXPECT_EQ(title.NetPlay1().LocalPlayer()->Name, "Anna");
    title.NetPlay1().Close();

    // The session of a league game takes league names only, and says so.
    LeaguePlayerName = "Борис";
    closeHallWith(mrOk);
    QTimer answer;  // the notice comes after the hall has closed
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    answer.start(1);
    title.findChild<TMvSpeedButton*>("MvSpeedButton2")->Click();
    EXPECT_FALSE(title.NetPlay1().Opened());
    EXPECT_EQ(told,
              "Соединение прервано\nИмя игрока в играх лиги: от 1 до 13 латинских букв, цифр, пробелов и знаков = + - "
              "_ [ ].");
    InstallForm(FormId::InternetGames, nullptr);
    ResetGameData();
    IconList.reset();  // made by the title
}

}  // namespace
}  // namespace mv::test
