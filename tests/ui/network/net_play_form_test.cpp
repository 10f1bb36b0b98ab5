// The connection wizard: when Next may be pressed on each page, where the
// focus goes, the Enter key, the player list of a chosen session, the host
// address question, and whole walks to a created and a joined session, in
// one process and over the loopback network.
#include <gmock/gmock.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUdpSocket>

#include <map>

#include "../ui_test_app.h"
#include "net/in_process_network.h"
#include "support/app_paths.h"
#include "support/silent_abort.h"
#include "support/text/language_file.h"
#include "ui/network/net_play_form.h"
#include "ui/windows/title_form.h"
#include "widgets/event_wait.h"

namespace mv {
namespace {

using ::testing::ElementsAre;
using test::ProcessEventsUntil;

constexpr const char* kApplication = "{00000000-0000-0000-0000-123000000000}";

std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

class NetPlayFormTest : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        FreeLanguage();
        TNetPlayForm::LastPlayerName.clear();
    }
    void TearDown() override {
        FreeLanguage();
        TNetPlayForm::LastPlayerName.clear();
    }

    std::unique_ptr<TNetPlay> Component(std::vector<NetPlayProvider> providers) {
        auto net = std::make_unique<TNetPlay>();
        net->SetGUID(kApplication);
        net->SetMaxPlayers(20);
        net->SetProviderCatalog(std::move(providers));
        return net;
    }
    // A session hosted in the network by `player`.
    std::unique_ptr<TNetPlay> Host(const std::string& session, const std::string& player) {
        auto net = Component({InProcessProvider(network)});
        net->SetProviderName("In-process");
        net->OpenSession(true, session, player);
        return net;
    }

    InProcessNetwork network;
};

TEST_F(NetPlayFormTest, NextIsEnabledByEachPagesOwnRule) {
    CreateLanguage(ProgramFolder() + "/marvolt.INI");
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
    ASSERT_EQ(form.ActivePage(), TNetPlayForm::SelectProvider);
    EXPECT_FALSE(form.BackButton->isEnabled());
    EXPECT_TRUE(form.NextButton->isEnabled()) << "the only provider is chosen at once";
    form.ProviderList->clearSelection();
    EXPECT_FALSE(form.NextButton->isEnabled()) << "no provider chosen";
    form.ProviderList->setCurrentRow(0);
    EXPECT_TRUE(form.NextButton->isEnabled());
    EXPECT_EQ(form.NextButton->text().toStdString(), "&Далее >");

    form.NextButtonClick();
    ASSERT_EQ(form.ActivePage(), TNetPlayForm::SessionType);
    EXPECT_TRUE(form.BackButton->isEnabled());
    EXPECT_TRUE(form.NextButton->isEnabled()) << "a new game is checked from the start";

    form.NextButtonClick();
    ASSERT_EQ(form.ActivePage(), TNetPlayForm::SessionNew);
    EXPECT_EQ(form.NextButton->text().toStdString(), "&Готово");
    EXPECT_EQ(form.NewGameSessionName->text().toStdString(), "Марволт") << "the proposed name";
    EXPECT_FALSE(form.NextButton->isEnabled()) << "no player name";
    EXPECT_EQ(form.focusWidget(), form.NewGamePlayerName);
    form.NewGamePlayerName->setText("名前");
    EXPECT_TRUE(form.NextButton->isEnabled());
    EXPECT_THROW(form.NextButtonClick(), ENetPlayError) << "a name the game cannot keep";
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionNew);
    EXPECT_EQ(form.Tag, 0);
    form.NewGamePlayerName->setText("Boris");
    form.NewGameSessionName->clear();
    EXPECT_FALSE(form.NextButton->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.NewGameSessionName);
    form.NewGamePlayerName->clear();
    EXPECT_EQ(form.focusWidget(), form.NewGameSessionName) << "the session name wins when both are empty";

    form.BackButtonClick();
    form.JoinGame->setChecked(true);
    EXPECT_TRUE(form.NextButton->isEnabled());
    form.NextButtonClick();
    ASSERT_EQ(form.ActivePage(), TNetPlayForm::SessionJoin);
    EXPECT_THAT(Items(form.JoinGameSessionList), ElementsAre("Марволт"));
    EXPECT_FALSE(form.NextButton->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.JoinGamePlayerName);
    form.JoinGamePlayerName->setText("Boris");
    EXPECT_FALSE(form.NextButton->isEnabled()) << "no session chosen";
    form.JoinGameSessionList->setCurrentRow(0);
    EXPECT_TRUE(form.NextButton->isEnabled());

    form.BackButtonClick();
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionType);
    EXPECT_EQ(form.DPlay, nullptr) << "the connection goes with the page";
    form.BackButtonClick();
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SelectProvider);
}

TEST_F(NetPlayFormTest, TcpIpOrTheOnlyProviderIsChosenBeforeThePlayerLooks) {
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

TEST_F(NetPlayFormTest, TheNextWizardOffersTheNameTheLastSessionWasOpenedWith) {
    auto net = Component({InProcessProvider(network)});
    {
        TNetPlayForm first;
        first.NetPlay = net.get();
        first.PrepareShow();
        EXPECT_EQ(first.NewGamePlayerName->text(), "");
        first.NextButtonClick();
        first.NextButtonClick();
        first.NewGameSessionName->setText("Марволт");
        first.NewGamePlayerName->setText("Борис");
        first.NextButtonClick();
        ASSERT_EQ(first.Tag, 1);
    }
    TNetPlayForm second;
    second.NetPlay = net.get();
    second.PrepareShow();
    EXPECT_EQ(second.NewGamePlayerName->text().toStdString(), "Борис");
    EXPECT_EQ(second.JoinGamePlayerName->text().toStdString(), "Борис");
}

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

TEST(CleanSessionName, ControlCharactersGoAndLongNamesAreCutTo1024Characters) {
    std::string longName;
    for (int i = 0; i < 1500; ++i) longName += "ж";
    EXPECT_EQ(CleanSessionName("Мар\tв\x7Fол\nт\x01"), "Марволт");
    EXPECT_EQ(CleanSessionName(longName), longName.substr(0, 2 * 1024)) << "characters, not bytes";
    EXPECT_EQ(CleanSessionName("\r\n"), "");
}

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

    form.BackButtonClick();
    form.NextButtonClick();
    EXPECT_EQ(form.ActivePage(), TNetPlayForm::SessionJoin);
    EXPECT_EQ(form.JoinGameSessionList->count(), 0) << "listed afresh on a new connection";
    EXPECT_NE(form.DPlay, nullptr);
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

    for (int row = 0; row < 3; ++row) form.JoinGameSessionList->setCurrentRow(row);
    EXPECT_TRUE(form.JoinGameGetPlayerListTimer->isActive());
    EXPECT_EQ(form.JoinGamePlayerList->count(), 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !form.JoinGameGetPlayerListTimer->isActive(); }));
    const std::string chosen = form.JoinGameSessionList->item(2)->text().toStdString();
    const std::map<std::string, std::string> players = {{"Первая", "Anna"}, {"Вторая", "Boris"}, {"Третья", "Vera"}};
    EXPECT_THAT(Items(form.JoinGamePlayerList), ElementsAre(players.at(chosen)));
    EXPECT_EQ(third->Players().Count(), 1) << "looking joined nobody";
    EXPECT_EQ(first->Players().Count() + second->Players().Count(), 2);
}

// A script for the shown wizard that cancels it when it stops short, so a
// failed step fails the test instead of leaving the wizard open.
std::function<void(TNetPlayForm&)> Script(std::function<void(TNetPlayForm&)> steps) {
    return [steps](TNetPlayForm& form) {
        steps(form);
        if (form.Tag == 0) form.CancelButtonClick();
    };
}

TEST_F(NetPlayFormTest, TheTitlesNetworkButtonOpensTheSessionThroughTheWizard) {
    CreateLanguage(ProgramFolder() + "/marvolt.INI");
    TTitleForm title(ProgramFolder() + "/marvolt.INI");
    std::function<void(TNetPlayForm&)> steps = [](TNetPlayForm& form) { form.CancelButtonClick(); };
    title.OpenSession = [&](TCustomNetPlay& net) {
        net.SetProviderCatalog({InProcessProvider(network)});
        OpenNetworkSession(net, steps);
    };
    title.NetworkButtonClick(nullptr);
    EXPECT_FALSE(title.NetPlay1().Opened()) << "cancelled without a word";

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

uint16_t FreeLoopbackPort() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0)) return 0;
    return probe.localPort();
}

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
        return RunConnectionWizard(net, Script([&](TNetPlayForm& form) {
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
    ASSERT_EQ(boris->Players().Count(), 2);
    EXPECT_EQ(boris->Players().GetItem(1).Name, "Anna");
    ASSERT_TRUE(ProcessEventsUntil([&] { return anna->Players().Count() == 2; }));

    auto vera = Component({TcpIpProvider(options)});
    vera->ConnectionWizard = [](TCustomNetPlay& net) {
        return RunConnectionWizard(net, [](TNetPlayForm& form) { form.CancelButton->click(); });
    };
    EXPECT_THROW(vera->Open(), EAbort);
    EXPECT_FALSE(vera->Opened());
}

}  // namespace
}  // namespace mv
