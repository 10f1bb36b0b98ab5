// The connection wizard: when Next may be pressed on each page, where the
// focus goes, the Enter key, the player list of a chosen session, the host
// address question, and whole walks to a created and a joined session, in
// one process and over the loopback network.
#include "ui/network/net_play_form.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <map>

#include "../ui_test_app.h"
#include "net/in_process_network.h"
#include "support/app_paths.h"
#include "support/silent_abort.h"
#include "support/text/language_file.h"
#include "support/text/settings_access.h"
#include "support/wire/session_frames.h"
#include "ui/windows/title_form.h"
#include "widgets/event_wait.h"

namespace mv {
namespace {

using test::ProcessEventsUntil;
using ::testing::ElementsAre;

// The application identifier given to every component through SetGUID. The title test checks that
// a session opened through the title screen's wizard reports this same value from GUID().
constexpr const char* kApplication = "{00000000-0000-0000-0000-123000000000}";

// Copies a list widget's texts in row order into std strings so that gmock matchers such as
// ElementsAre can compare them. An empty widget gives an empty vector.
std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

// Both the loaded language texts and the static LastPlayerName are process-wide. Each test
// therefore starts and ends with both cleared, so no caption or remembered name leaks from one
// test into the next.
class NetPlayFormTest : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        // Without this, a test that never calls UseProgramSettings could still see captions loaded
        // by an earlier test, and the empty-caption test depends on none being loaded.
        FreeLanguage();
        TNetPlayForm::LastPlayerName.clear();
    }
    void TearDown() override {
        FreeLanguage();
        TNetPlayForm::LastPlayerName.clear();
    }

    // Builds a closed TNetPlay with the shared application id, room for 20 players and the given
    // provider catalogue. Nothing is opened here: the wizard or a direct OpenSession decides what
    // happens next.
    std::unique_ptr<TNetPlay> Component(std::vector<NetPlayProvider> providers) {
        auto net = std::make_unique<TNetPlay>();
        net->SetGUID(kApplication);
        net->SetMaxPlayers(20);
        net->SetProviderCatalog(std::move(providers));
        return net;
    }
    // A session hosted in the network by `player`.
    std::unique_ptr<TNetPlay> Host(const std::string& session, const std::string& player) {
        // The host and every component built with InProcessProvider(network) share the fixture's
        // InProcessNetwork. That sharing is how a session hosted here shows up in another
        // component's session list without any sockets.
        auto net = Component({InProcessProvider(network)});
        net->SetProviderName("In-process");
        net->OpenSession(true, session, player);
        return net;
    }

    // A copy: the wizard keeps the player's name and address in it.
    std::string UseProgramSettings() {
        // The copy sits in the fixture's temporary folder and is loaded as the language. Captions
        // come out in Russian, and whatever the wizard saves (the player name, HostAddress) goes
        // into the copy. The path is returned so a test can reload the same file later.
        const std::string file = test::CopyProgramSettings(settingsFolder);
        CreateLanguage(file);
        return file;
    }

    // Declared before `network`, so it is destroyed after it; it holds the copied settings file
    // for the test's lifetime.
    test::TempFolder settingsFolder;
    InProcessNetwork network;
};

TEST_F(NetPlayFormTest, NextIsEnabledByEachPagesOwnRule) {
    UseProgramSettings();
    auto host = Host("Марволт", "Anna");
    auto net = Component({InProcessProvider(network)});
    TNetPlayForm form;
    form.NetPlay = net.get();
    form.PrepareShow();
    EXPECT_EQ(form.windowTitle().toStdString(), "Настройка соединения");
    // The picture drawn at build time, kept run-length coded.
    const DibImage& picture = form.WizardPicture->DIB().Image();
    EXPECT_EQ(picture.width, 138);
    EXPECT_EQ(picture.height, 208);
    EXPECT_EQ(picture.bitCount, 4);
    EXPECT_TRUE(picture.compressed);
    EXPECT_EQ(form.WizardPicture->PictureRect(), QRect(0, 0, 138, 208));
    // The wizard always opens on provider selection, where Back has nowhere to go.
    ASSERT_EQ(form.ActivePage(), TNetPlayForm::SelectProvider);
    EXPECT_FALSE(form.BackButton->isEnabled());
    EXPECT_TRUE(form.NextButton->isEnabled()) << "the only provider is chosen at once";
    // Next follows the selection: with no provider chosen it is disabled, and choosing row 0 again
    // enables it.
    form.ProviderList->clearSelection();
    EXPECT_FALSE(form.NextButton->isEnabled()) << "no provider chosen";
    form.ProviderList->setCurrentRow(0);
    EXPECT_TRUE(form.NextButton->isEnabled());
    EXPECT_EQ(form.NextButton->text().toStdString(), "&Далее >");

    form.NextButtonClick();
    ASSERT_EQ(form.ActivePage(), TNetPlayForm::SessionType);
    EXPECT_TRUE(form.BackButton->isEnabled());
    EXPECT_TRUE(form.NextButton->isEnabled()) << "a new game is checked from the start";

    // On SessionNew, Next becomes the finishing button and its caption changes to "&Готово". The
    // session name is proposed from the loaded texts; the test without texts shows it empty.
    form.NextButtonClick();
    ASSERT_EQ(form.ActivePage(), TNetPlayForm::SessionNew);
    EXPECT_EQ(form.NextButton->text().toStdString(), "&Готово");
    EXPECT_EQ(form.NewGameSessionName->text().toStdString(), "Марволт") << "the proposed name";
    EXPECT_FALSE(form.NextButton->isEnabled()) << "no player name";
    // The empty player name field takes the focus so the player can type at once.
    EXPECT_EQ(form.focusWidget(), form.NewGamePlayerName);
    // Next only checks that the field is not empty. A name made of characters the game cannot keep
    // passes that check but throws on submit. The page stays, and Tag stays 0, meaning the wizard
    // has not finished.
    form.NewGamePlayerName->setText("名前");
    EXPECT_TRUE(form.NextButton->isEnabled());
    EXPECT_THROW(form.NextButtonClick(), ENetPlayError) << "a name the game cannot keep";
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionNew);
    EXPECT_EQ(form.Tag, 0);
    form.NewGamePlayerName->setText("Boris");
    // Clearing the session name disables Next again and moves the focus to that field. The next
    // step shows that the session name keeps the focus even when both fields are empty.
    form.NewGameSessionName->clear();
    EXPECT_FALSE(form.NextButton->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.NewGameSessionName);
    form.NewGamePlayerName->clear();
    EXPECT_EQ(form.focusWidget(), form.NewGameSessionName) << "the session name wins when both are empty";

    // Back returns to SessionType, where switching to Join keeps Next enabled because one of the
    // two radio choices is always checked.
    form.BackButtonClick();
    form.JoinGame->setChecked(true);
    EXPECT_TRUE(form.NextButton->isEnabled());
    // Entering SessionJoin opens a connection and lists the sessions on it; the one host made
    // above gives exactly "Марволт".
    form.NextButtonClick();
    ASSERT_EQ(form.ActivePage(), TNetPlayForm::SessionJoin);
    EXPECT_THAT(Items(form.JoinGameSessionList), ElementsAre("Марволт"));
    EXPECT_FALSE(form.NextButton->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.JoinGamePlayerName);
    form.JoinGamePlayerName->setText("Boris");
    // Joining needs both a player name and a chosen session; the name alone keeps Next disabled.
    EXPECT_FALSE(form.NextButton->isEnabled()) << "no session chosen";
    form.JoinGameSessionList->setCurrentRow(0);
    EXPECT_TRUE(form.NextButton->isEnabled());

    // Leaving SessionJoin releases the connection it opened, so DPlay is null again on
    // SessionType.
    form.BackButtonClick();
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionType);
    EXPECT_EQ(form.DPlay, nullptr) << "the connection goes with the page";
    form.BackButtonClick();
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SelectProvider);
}

// The list is preselected before the player looks. A provider named with "TCP/IP" is chosen: in
// the second case it is index 2 of three. A lone provider is chosen whatever its name. With
// several providers and none of them TCP/IP, the row stays -1 and Next stays disabled.
TEST_F(NetPlayFormTest, TcpIpOrTheOnlyProviderIsChosenBeforeThePlayerLooks) {
    // These providers carry a name and nothing else, which is enough here because the test never
    // goes past the first page.
    const auto named = [](const char* name) {
        NetPlayProvider provider;
        provider.name = name;
        return provider;
    };
    const struct {
        std::vector<const char*> providers;
        int chosen;
    } cases[] = {
        {{"Internet TCP/IP Connection For DirectPlay"}, 0},
        {{"Modem", "Serial", "Internet TCP/IP"}, 2},
        {{"In-process"}, 0},
        {{"Modem", "Serial"}, -1},
    };
    for (const auto& c : cases) {
        std::vector<NetPlayProvider> providers;
        for (const char* name : c.providers) providers.push_back(named(name));
        auto net = Component(providers);
        TNetPlayForm form;
        form.NetPlay = net.get();
        form.PrepareShow();
        EXPECT_EQ(form.ProviderList->currentRow(), c.chosen) << c.providers.size() << " providers";
        EXPECT_EQ(form.NextButton->isEnabled(), c.chosen >= 0) << c.providers.size() << " providers";
    }
}

// Finishing a new session stores the player name in the static TNetPlayForm::LastPlayerName. A
// later form offers it in both the new-game and the join name fields, while the fixture's clearing
// makes the first form start empty.
TEST_F(NetPlayFormTest, TheNextWizardOffersTheNameTheLastSessionWasOpenedWith) {
    auto net = Component({InProcessProvider(network)});
    {
        TNetPlayForm first;
        first.NetPlay = net.get();
        first.PrepareShow();
        EXPECT_EQ(first.NewGamePlayerName->text(), "");
        // The first Next accepts the preselected lone provider; the second accepts the new-game
        // choice that is checked from the start.
        first.NextButtonClick();
        first.NextButtonClick();
        first.NewGameSessionName->setText("Марволт");
        first.NewGamePlayerName->setText("Борис");
        first.NextButtonClick();
        // Tag 1 means the wizard finished with a session open; the inner scope then destroys this
        // form before the second one is built.
        ASSERT_EQ(first.Tag, 1);
    }
    TNetPlayForm second;
    second.NetPlay = net.get();
    second.PrepareShow();
    EXPECT_EQ(second.NewGamePlayerName->text().toStdString(), "Борис");
    EXPECT_EQ(second.JoinGamePlayerName->text().toStdString(), "Борис");
}

// No settings are loaded, so every caption read from the texts is empty, including the proposed
// session name. The provider's name still appears because it comes from the catalogue, not from
// the texts.
TEST_F(NetPlayFormTest, WithoutItsTextsEveryCaptionAndTheProposedNameAreEmpty) {
    auto net = Component({InProcessProvider(network)});
    TNetPlayForm form;
    form.NetPlay = net.get();
    form.PrepareShow();
    for (const QString& text : {form.windowTitle(), form.ProviderPrompt->text(), form.BackButton->text(),
                                form.NextButton->text(), form.CancelButton->text(), form.NewGame->text(),
                                form.NewGameSessionName->text(), form.JoinSessionPrompt->text()})
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    EXPECT_THAT(Items(form.ProviderList), ElementsAre("In-process"));
}

// Return on the provider list and Enter on the New game radio both act as Next. On SessionNew,
// Return in an empty field goes nowhere. Return in the filled session name moves the focus to the
// empty player name, and with both names given it creates the session.
TEST_F(NetPlayFormTest, EnterMovesToTheEmptyNameOrGoesOn) {
    auto net = Component({InProcessProvider(network)});
    TNetPlayForm form;
    form.NetPlay = net.get();
    form.PrepareShow();
    form.ProviderList->setCurrentRow(0);
    QTest::keyClick(form.ProviderList, Qt::Key_Return);
    ASSERT_EQ(form.ActivePage(), TNetPlayForm::SessionType);
    QTest::keyClick(form.NewGame, Qt::Key_Enter);
    ASSERT_EQ(form.ActivePage(), TNetPlayForm::SessionNew);

    QTest::keyClick(form.NewGameSessionName, Qt::Key_Return);
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionNew) << "an empty name goes nowhere";
    form.NewGameSessionName->setText("Марволт");
    form.NewGameSessionName->setFocus();
    QTest::keyClick(form.NewGameSessionName, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.NewGamePlayerName);
    form.NewGamePlayerName->setText("Anna");
    QTest::keyClick(form.NewGamePlayerName, Qt::Key_Return);
    EXPECT_EQ(form.Tag, 1) << "both names given: the session is created";
    ASSERT_NE(form.DPlay, nullptr);
    EXPECT_NE(form.DPlay->Session(), nullptr);
}

// Tab, DEL, newline and 0x01 are all dropped. The cut counts characters: "ж" takes two UTF-8
// bytes, so 1500 of them become 1024 characters, which is 2048 bytes. A name made only of control
// characters becomes empty.
TEST(CleanSessionName, ControlCharactersGoAndLongNamesAreCutTo1024Characters) {
    std::string longName;
    for (int i = 0; i < 1500; ++i) longName += "ж";
    EXPECT_EQ(CleanSessionName("Мар\tв\x7Fол\nт\x01"), "Марволт");
    EXPECT_EQ(CleanSessionName(longName), longName.substr(0, 2 * 1024)) << "characters, not bytes";
    EXPECT_EQ(CleanSessionName("\r\n"), "");
}

// After a host's crash the old game's lobby lives on under its name beside
// the game hosted anew: the list tells them apart by where they are.
TEST(SessionListTexts, SessionsOfOneNameShowWhereTheyAre) {
    // Builds a found session with only the advertised name and port and the host address, which is
    // all SessionListTexts is shown to read here.
    const auto found = [](const char* name, const char* host, uint16_t port) {
        FoundSession session;
        session.advert.name = name;
        session.advert.port = port;
        session.host = host;
        return session;
    };
    // Two "Марволт" sessions on different hosts each get their host in parentheses. "Big\nwar" is
    // unique, so it is shown bare, with its newline removed.
    EXPECT_EQ(SessionListTexts({found("Марволт", "10.0.0.5", 47300), found("Марволт", "10.0.0.7", 47300),
                                found("Big\nwar", "10.0.0.5", 47301)}),
              (std::vector<std::string>{"Марволт (10.0.0.5)", "Марволт (10.0.0.7)", "Bigwar"}));
    // When both sessions share a name and a host, the host alone cannot tell them apart, so the
    // port is added as host:port.
    EXPECT_EQ(SessionListTexts({found("Марволт", "127.0.0.1", 47300), found("Марволт", "127.0.0.1", 47302)}),
              (std::vector<std::string>{"Марволт (127.0.0.1:47300)", "Марволт (127.0.0.1:47302)"}));
}

// The host closes after the list was shown, so joining throws with the session's name in the
// message. The wizard stays on SessionJoin, lets the connection go and leaves Tag at 0.
TEST_F(NetPlayFormTest, AFailedJoinStaysOnThePageAndBackListsAfresh) {
    auto host = Host("Марволт", "Anna");
    auto net = Component({InProcessProvider(network)});
    TNetPlayForm form;
    form.NetPlay = net.get();
    form.PrepareShow();
    form.ProviderList->setCurrentRow(0);
    form.NextButtonClick();
    form.JoinGame->setChecked(true);
    form.NextButtonClick();
    form.JoinGameSessionList->setCurrentRow(0);
    form.JoinGamePlayerName->setText("Boris");

    host->Close();  // gone between the list and the join
    try {
        form.NextButtonClick();
        ADD_FAILURE() << "joined a closed session";
    } catch (const ENetPlayError& e) {
        EXPECT_STREQ(e.what(), "Не удалось войти в игру «Марволт».");
    }
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionJoin);
    EXPECT_EQ(form.DPlay, nullptr) << "the failed connection is let go";
    EXPECT_EQ(form.Tag, 0);

    // Back and Next list again on a new connection. With the only host closed, the empty list
    // raises an error instead of showing nothing, and the wizard stays on SessionType with the
    // list emptied.
    form.BackButtonClick();
    try {
        form.NextButtonClick();
        ADD_FAILURE() << "an empty list shown without a word";
    } catch (const ENetPlayError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("не найдено ни одной игры")) << "listed afresh on a new connection";
    }
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionType);
    EXPECT_EQ(form.JoinGameSessionList->count(), 0);
}

TEST_F(NetPlayFormTest, QuickChoicesFetchThePlayersOnceFromTheAnswer) {
    auto first = Host("Первая", "Anna");
    auto second = Host("Вторая", "Boris");
    auto third = Host("Третья", "Vera");
    auto net = Component({InProcessProvider(network)});
    TNetPlayForm form;
    form.NetPlay = net.get();
    form.PrepareShow();
    form.ProviderList->setCurrentRow(0);
    form.NextButtonClick();
    form.JoinGame->setChecked(true);
    form.NextButtonClick();
    ASSERT_EQ(form.JoinGameSessionList->count(), 3);

    // Each change of row only restarts JoinGameGetPlayerListTimer, so three quick choices leave
    // the player list empty and the timer still running.
    for (int row = 0; row < 3; ++row) form.JoinGameSessionList->setCurrentRow(row);
    EXPECT_TRUE(form.JoinGameGetPlayerListTimer->isActive());
    EXPECT_EQ(form.JoinGamePlayerList->count(), 0);
    // Once the timer has fired and stopped, the players of the last chosen row (row 2) are shown.
    // The displayed text is mapped to its host's player because the test does not fix the list's
    // order.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !form.JoinGameGetPlayerListTimer->isActive(); }));
    const std::string chosen = form.JoinGameSessionList->item(2)->text().toStdString();
    const std::map<std::string, std::string> players = {{"Первая", "Anna"}, {"Вторая", "Boris"}, {"Третья", "Vera"}};
    EXPECT_THAT(Items(form.JoinGamePlayerList), ElementsAre(players.at(chosen)));
    // Fetching the player list does not join the session, so each host still counts only its own
    // player.
    EXPECT_EQ(third->Players().Count(), 1) << "looking joined nobody";
    EXPECT_EQ(first->Players().Count() + second->Players().Count(), 2);
}

// A script for the shown wizard that cancels it when it stops short, so a
// failed step fails the test instead of leaving the wizard open.
std::function<void(TNetPlayForm&)> Script(std::function<void(TNetPlayForm&)> steps) {
    // Tag stays 0 whenever a step failed or stopped early. Cancelling then closes the shown wizard
    // instead of leaving its modal loop running and the test hanging.
    return [steps](TNetPlayForm& form) {
        steps(form);
        if (form.Tag == 0) form.CancelButtonClick();
    };
}

TEST_F(NetPlayFormTest, TheTitlesNetworkButtonOpensTheSessionThroughTheWizard) {
    TTitleForm title(UseProgramSettings());
    // OpenSession captures `steps` by reference, so each later press of the network button runs
    // whatever script was assigned last.
    std::function<void(TNetPlayForm&)> steps = [](TNetPlayForm& form) { form.CancelButtonClick(); };
    title.OpenSession = [&](TCustomNetPlay& net) {
        net.SetProviderCatalog({InProcessProvider(network)});
        OpenNetworkSession(net, steps);
    };
    title.NetworkButtonClick(nullptr);
    EXPECT_FALSE(title.NetPlay1().Opened()) << "cancelled without a word";

    // This run takes the only provider and a new game with the proposed session name "Марволт"
    // from the settings, and needs only a player name.
    steps = Script([](TNetPlayForm& form) {
        form.ProviderList->setCurrentRow(0);
        form.NextButtonClick();
        form.NextButtonClick();
        form.NewGamePlayerName->setText("Anna");
        form.NextButtonClick();
    });
    title.NetworkButtonClick(nullptr);
    ASSERT_TRUE(title.NetPlay1().Opened());
    EXPECT_EQ(title.NetPlay1().SessionName(), "Марволт");
    EXPECT_EQ(title.NetPlay1().GUID(), kApplication);

    // When opening fails with ENetPlayError, the title shows a message box. The single-shot timer
    // runs inside that box's modal loop, reads its text through Qt's label object name and closes
    // it, so the click returns.
    title.OpenSession = [](TCustomNetPlay&) { throw ENetPlayError("Session list cannot be acquired"); };
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = box->findChild<QLabel*>("qt_msgbox_label")->text();
            box->close();
        }
    });
    title.NetworkButtonClick(nullptr);
    // The session's reason comes under the notice (a taken name, for one).
    EXPECT_EQ(shown.toStdString(), "Соединение прервано\nSession list cannot be acquired");
}

// Binding to port 0 lets the system pick a free loopback port. The probe closes on return, so the
// port is only known to have been free at that moment; 0 means binding failed.
uint16_t FreeLoopbackPort() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0)) return 0;
    return probe.localPort();
}

// Uses real TCP on loopback with a freshly picked port and a 3000 ms enumeration window. If no
// port could be picked, the fatal assertion in SetUp keeps the test body from running.
class LoopbackWizardTest : public NetPlayFormTest {
protected:
    void SetUp() override {
        NetPlayFormTest::SetUp();
        options.listenAddress = QHostAddress::LocalHost;
        options.port = FreeLoopbackPort();
        options.enumerationMs = 3000;
        ASSERT_NE(options.port, 0);
    }
    void TearDown() override {
        // Closed sockets finish and delete themselves from the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NetPlayFormTest::TearDown();
    }

    TcpOptions options;
};

TEST_F(LoopbackWizardTest, AWholeWalkToACreatedAndToAJoinedSession) {
    // Anna's component opens through its ConnectionWizard hook, which runs the real wizard with
    // this script. The tab in "Марволт\t2" is removed on the way, and clicking NextButton goes
    // through the button's signal instead of the slot.
    auto anna = Component({TcpIpProvider(options)});
    anna->ConnectionWizard = [](TCustomNetPlay& net) {
        return RunConnectionWizard(net, Script([](TNetPlayForm& form) {
                                       form.ProviderList->setCurrentRow(0);
                                       form.NextButtonClick();
                                       form.NextButtonClick();
                                       form.NewGameSessionName->setText("Марволт\t2");
                                       form.NewGamePlayerName->setText("Anna");
                                       form.NextButton->click();
                                   }));
    };
    anna->Open();
    ASSERT_TRUE(anna->Opened());
    EXPECT_TRUE(anna->IsHost());
    EXPECT_EQ(anna->SessionName(), "Марволт2") << "control characters are taken out";
    EXPECT_EQ(anna->ProviderName(), "TCP/IP");

    auto boris = Component({TcpIpProvider(options)});
    std::vector<std::string> seenPlayers;
    int questions = 0;
    boris->ConnectionWizard = [&](TCustomNetPlay& net) {
        return RunConnectionWizard(
            net, Script([&](TNetPlayForm& form) {
                form.AskHostAddress = [&]() -> std::optional<std::string> {
                    return ++questions == 1 ? std::nullopt : std::optional<std::string>("127.0.0.1");
                };
                form.ProviderList->setCurrentRow(0);
                form.NextButtonClick();
                form.JoinGame->setChecked(true);
                form.NextButtonClick();
                EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionType) << "the question cancelled";
                form.NextButtonClick();
                ASSERT_EQ(form.ActivePage(), TNetPlayForm::SessionJoin);
                EXPECT_THAT(Items(form.JoinGameSessionList), ElementsAre("Марволт2"));
                form.JoinGameSessionList->setCurrentRow(0);
                // The player list arrives only after the fetch timer and a network round trip, so
                // the events are pumped until it fills.
                ASSERT_TRUE(ProcessEventsUntil([&] { return form.JoinGamePlayerList->count() > 0; }));
                seenPlayers = Items(form.JoinGamePlayerList);
                form.JoinGamePlayerName->setText("Boris");
                form.NextButtonClick();
            }));
    };
    boris->Open();
    ASSERT_TRUE(boris->Opened());
    EXPECT_EQ(questions, 2);
    EXPECT_THAT(seenPlayers, ElementsAre("Anna"));
    EXPECT_FALSE(boris->IsHost());
    // After joining, Boris sees both players, with Anna at index 1. Anna's own list grows to two
    // only once the event loop has delivered the join.
    ASSERT_EQ(boris->Players().Count(), 2);
    EXPECT_EQ(boris->Players().GetItem(1).Name, "Anna");
    ASSERT_TRUE(ProcessEventsUntil([&] { return anna->Players().Count() == 2; }));

    auto vera = Component({TcpIpProvider(options)});
    vera->ConnectionWizard = [](TCustomNetPlay& net) {
        // Cancelling the wizard makes Open throw EAbort and leaves the component closed.
        return RunConnectionWizard(net, [](TNetPlayForm& form) { form.CancelButton->click(); });
    };
    EXPECT_THROW(vera->Open(), EAbort);
    EXPECT_FALSE(vera->Opened());
}

// A loopback port whose one-place queue of links is full: links to it are
// neither taken nor turned away, as with an address where no computer answers.
class SilentPort {
public:
    // Port 0 and a backlog of 0 let the system choose the port, and getsockname reads it back. One
    // filler connection then takes the only queue place. The port is set only if every step and
    // that connect succeed, so the tests assert it is nonzero.
    SilentPort() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 0) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        filler_ = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(filler_, reinterpret_cast<sockaddr*>(&address), size) == 0) port = ntohs(address.sin_port);
    }
    ~SilentPort() {
        close(filler_);
        close(listener_);
    }
    uint16_t port = 0;

private:
    int listener_ = -1;
    int filler_ = -1;
};

// A loopback port where a session host of another protocol version turns
// every link away with its reason, as it does when asked by address.
class OtherVersionPort {
public:
    // Listens on loopback with a system-chosen port. For each new-connection signal it drains
    // every pending link and writes the encoded BadVersion refusal to each one. The port stays 0
    // if listen fails.
    OtherVersionPort() {
        if (!server_.listen(QHostAddress::LocalHost, 0)) return;
        port = server_.serverPort();
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* link = server_.nextPendingConnection()) {
                const std::vector<uint8_t> refusal = EncodeRefuse(RefuseReason::BadVersion);
                link->write(reinterpret_cast<const char*>(refusal.data()), static_cast<qint64>(refusal.size()));
            }
        });
    }
    uint16_t port = 0;

private:
    QTcpServer server_;
};

// Every typed address ends on the page it was typed on with a message in the
// player's language that names what was asked and what to check.
TEST_F(LoopbackWizardTest, AWrongAddressSaysWhatWasTriedInThePlayersLanguage) {
    // The settings copy gives the Russian messages checked below and receives the HostAddress
    // saved by each typed case.
    UseProgramSettings();
    auto anna = Component({TcpIpProvider(options)});
    anna->SetProviderName("TCP/IP");
    anna->OpenSession(true, "Марволт", "Anna");
    const std::string annaPort = std::to_string(options.port);
    SilentPort silent;
    ASSERT_NE(silent.port, 0);
    const std::string silentPort = std::to_string(silent.port);
    const std::string closedPort = std::to_string(FreeLoopbackPort());
    OtherVersionPort otherVersion;
    ASSERT_NE(otherVersion.port, 0);
    const std::string otherVersionPort = std::to_string(otherVersion.port);

    // The joiner searches elsewhere by default: a typed port is what finds Anna.
    TcpOptions joiner = options;
    joiner.port = FreeLoopbackPort();
    joiner.enumerationMs = 200;
    joiner.timings.connectMs = 500;
    joiner.lookUpHost = [](const QString& name) {
        return name == "marvolt-host" ? QList<QHostAddress>{QHostAddress::LocalHost} : QList<QHostAddress>{};
    };
    const std::string joinerPort = std::to_string(joiner.port);
    auto boris = Component({TcpIpProvider(joiner)});

    const struct {
        std::string typed;
        std::string said;  // empty: the session is listed
    } cases[] = {
        {"127.0.0.1:" + annaPort, ""},
        {"marvolt-host:" + annaPort, ""},
        {"[127.0.0.1]:" + annaPort, ""},
        {"127.0.0.1:" + closedPort,
         "Компьютер «127.0.0.1» ответил, но игры Марволта на порту " + closedPort + " на нём нет."},
        {"127.0.0.1", "Компьютер «127.0.0.1» ответил, но игры Марволта на порту " + joinerPort + " на нём нет."},
        {"127.0.0.1:" + silentPort, "Компьютер «127.0.0.1» не ответил на порту " + silentPort + "."},
        // The address that answered, also behind a name.
        {"marvolt-host:" + otherVersionPort, "Компьютер «127.0.0.1» ответил на порту " + otherVersionPort +
                                                 ", но его игра создана другой версией Марволта"},
        {"nowhere.example", "Компьютер «nowhere.example» не найден"},
        {"127.0.0.1:99999", "В адресе «127.0.0.1:99999» порт должен быть числом от 1 до 65535."},
        {"127.0.0.1:http", "В адресе «127.0.0.1:http» порт должен быть"},
        {"127.0.0.1:", "В адресе «127.0.0.1:» порт должен быть"},
    };
    // Every case uses a fresh form on the same component, and the first Next accepts the
    // preselected lone TCP/IP provider. The catch keeps a failing case's message for the check
    // instead of ending the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TNetPlayForm form;
        form.NetPlay = boris.get();
        form.PrepareShow();
        form.AskHostAddress = [&]() -> std::optional<std::string> { return c.typed; };
        form.NextButtonClick();
        form.JoinGame->setChecked(true);
        std::string said;
        try {
            form.NextButtonClick();
        } catch (const ENetPlayError& e) {
            said = e.what();
        }
        // A working address lands on SessionJoin with Anna's session listed. Any failure returns
        // to SessionType with a message beginning as expected; StartsWith leaves the rest of the
        // text unchecked.
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionJoin);
            EXPECT_THAT(Items(form.JoinGameSessionList), ElementsAre("Марволт"));
        } else {
            EXPECT_THAT(said, ::testing::StartsWith(c.said));
            EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionType);
        }
    }
    // The last one, wrong as it is, is offered again to be mended.
    EXPECT_EQ(IniReadString(Language.get(), "Network", "HostAddress", ""), "127.0.0.1:");
}

// A player who comes back after a restart of the program finds his name and
// the address he typed offered again.
TEST_F(LoopbackWizardTest, TheNameAndTheTypedAddressAreOfferedAgainAfterARestart) {
    // The settings path is kept so the same file can be reloaded after the simulated restart.
    const std::string settings = UseProgramSettings();
    auto anna = Component({TcpIpProvider(options)});
    anna->SetProviderName("TCP/IP");
    anna->OpenSession(true, "Марволт", "Anna");
    const std::string typed = "127.0.0.1:" + std::to_string(options.port);
    TcpOptions elsewhere = options;
    elsewhere.port = FreeLoopbackPort();  // only the typed port finds Anna

    auto boris = Component({TcpIpProvider(elsewhere)});
    boris->ConnectionWizard = [&](TCustomNetPlay& net) {
        return RunConnectionWizard(net, Script([&](TNetPlayForm& form) {
                                       form.AskHostAddress = [&]() -> std::optional<std::string> { return typed; };
                                       form.NextButtonClick();
                                       form.JoinGame->setChecked(true);
                                       form.NextButtonClick();
                                       form.JoinGameSessionList->setCurrentRow(0);
                                       form.JoinGamePlayerName->setText("Борис");
                                       form.NextButtonClick();
                                   }));
    };
    boris->Open();
    ASSERT_TRUE(boris->Opened());
    boris->Close();

    // Freeing the language and clearing the static name, then reloading the same file, leaves the
    // file as the only place the name and address can come from.
    FreeLanguage();
    TNetPlayForm::LastPlayerName.clear();
    CreateLanguage(settings);
    auto again = Component({TcpIpProvider(elsewhere)});
    TNetPlayForm form;
    form.NetPlay = again.get();
    form.PrepareShow();
    // The name saved when Boris joined is offered on both the join page and the new-game page.
    EXPECT_EQ(form.JoinGamePlayerName->text().toStdString(), "Борис");
    EXPECT_EQ(form.NewGamePlayerName->text().toStdString(), "Борис");
    form.NextButtonClick();
    form.JoinGame->setChecked(true);
    QString offered;
    // No AskHostAddress is set, so the question appears as a modal QInputDialog. The timer reads
    // the address it offers and rejects the dialog, which cancels the question and keeps the
    // wizard on SessionType.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            offered = dialog->textValue();
            dialog->reject();
        }
    });
    form.NextButtonClick();
    EXPECT_EQ(offered.toStdString(), typed);
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionType) << "the question cancelled";
}

}  // namespace
}  // namespace mv
