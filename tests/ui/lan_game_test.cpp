// The program's windows play a whole LAN game on loopback against a test peer
// in its own process: the lobby hosts the session and starts the game once the
// peer and the local player are ready, every own move is ended with the main
// window's Next, the waiting screen waits for the peer, and both sides end in
// the same year with the same game. A stuck game is ended after a generous
// limit and fails the test.
#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QTimer>
#include <QUdpSocket>

#include <filesystem>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/map_squares.h"
#include "engine/new_game.h"
#include "engine/random.h"
#include "engine/tactics.h"
#include "net/session_connection.h"
#include "netgame/network_game_loop.h"
#include "netpeer/netpeer_game.h"
#include "protocol/net_game_values.h"
#include "protocol/protocol_senders.h"
#include "support/app_paths.h"
#include "support/language_file.h"
#include "ui/connect_form.h"
#include "ui/form_registry.h"
#include "ui/main_form.h"
#include "ui/multi_player_form.h"
#include "ui/net_game_windows.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui_test_app.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

constexpr int kLimitMs = 240000;
constexpr const char* kPeerSessionGuid = "{6D617276-6F6C-7400-0000-6E6574706565}";  // the test peer's

uint16_t FreeLoopbackPort() {
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
}

// The engine's messages and screens at the end of the game are written down,
// not shown: the test has nobody to close them.
class QuietHost : public TQtHost {
public:
    std::vector<std::string> messages;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowDiagnostic(const std::string& text) override { messages.push_back("check: " + text); }
    void ShowLoseScreen(int) override { messages.push_back("lose screen"); }
    void ShowWinScreen(int) override { messages.push_back("win screen"); }
    void ShowCharts() override {}
    void EnterHallOfFame() override {}
};

class LanGameTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        const std::string settings = CopyProgramSettings(folder_);
        std::filesystem::current_path(folder_.Path());
        ResetGameData();
        ASSERT_EQ(LoadTactics(ProgramFile("dim.dat")), TacticsFileError::None);
        for (int i = 0; i < 22; ++i) MarvoltBaseNames[i] = "Марволт " + std::to_string(i + 1);
        CreateForms(settings);
    }
    void TearDown() override {
        if (peer_.state() != QProcess::NotRunning) {
            peer_.kill();
            peer_.waitForFinished(5000);
        }
        DestroyForms();
        ResetNetGameValues();
        ResetGameData();
        Map.reset();
        FreeLanguage();
        IconList.reset();
        AlignFormsTo(nullptr);
        std::filesystem::current_path(ProgramFolder());
    }

    TempFolder folder_;
    QProcess peer_;
};

TEST_F(LanGameTest, TheWindowsHostAGameAPeerJoinsAndBothEndInTheSameYear) {
    QuietHost host;
    const ScopedHost hostScope(host);
    const TNetGameWindowsScope windows;
    TConnect& lobby = *Connect();

    const uint16_t port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    TcpOptions tcp;
    tcp.listenAddress = QHostAddress::LocalHost;
    tcp.port = port;
    lobby.NetPlay1.SetProviderCatalog({TcpIpProvider(tcp)});
    lobby.NetPlay1.SetProviderName("TCP/IP");
    lobby.NetPlay1.SetGUID(kPeerSessionGuid);
    lobby.NetPlay1.OpenSession(true, "Марволт", "Анна");
    ASSERT_TRUE(lobby.NetPlay1.Opened());
    // A small seeded map three years before the last, as the peer would host it.
    lobby.Lobby.MakeMap = [] {
        RandSeed = 2024;
        MapSize = 50;
        NewMap();
        Year = static_cast<uint8_t>(kMaxYears - 3);
    };
    int games = 0;
    std::string localLine;
    lobby.Lobby.RunNetworkGame = [&] {
        ++games;
        RunNetworkGame();
        localLine = FinalLine();
        // The test peer leaves the session once every other player says this.
        SendAllMessage("netpeer: done", 0);
    };

    peer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer_.start(QCoreApplication::applicationDirPath() + "/marvolt-netpeer",
                {"--join", QString("127.0.0.1:%1").arg(port), "--name", "Борис"});
    ASSERT_TRUE(peer_.waitForStarted(kLimitMs));

    // The player's hands: a map once the lobby is up, ready once the peer is
    // in, Next in every own move, and the exit once the game is over.
    int moves = 0;
    bool mapMade = false;
    bool timedOut = false;
    QTimer hands;
    QObject::connect(&hands, &QTimer::timeout, [&] {
        TMain& main = *MainForm();
        if (main.InModalLoop() && main.ModalResult() == mrNone) {
            ++moves;
            main.BitBtn1->Click();
        }
        if (!lobby.isVisible() || !lobby.InModalLoop()) return;
        if (!mapMade) {
            mapMade = true;
            lobby.MvSlider1->SetValue(6);
            lobby.CreateMap->Click();
        }
        if (games == 0 && lobby.Lobby.Entries().size() == 2 && !lobby.StartCheck->StateOn())
            lobby.StartCheck->SetStateOn(true);
        // The exit once the peer has left: the session stays with its host to the end.
        if ((games > 0 && lobby.Lobby.Entries().size() == 1) || timedOut) lobby.SpeedButton1->Click();
    });
    hands.start(20);
    // A stuck game: the session counts as lost, which ends every wait and move.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the game did not end in time";
        timedOut = true;
        peer_.kill();
        GameStopFlag = kSessionLost;
    });
    limit.start(kLimitMs);

    lobby.Lobby.Shown();
    lobby.ShowModal();
    hands.stop();
    limit.stop();

    ASSERT_FALSE(timedOut);
    EXPECT_EQ(games, 1);
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(Year, kMaxYears);
    EXPECT_FALSE(lobby.NetPlay1.Opened());
    for (const std::string& message : host.messages) EXPECT_EQ(message.rfind("check:", 0), std::string::npos) << message;

    if (peer_.state() != QProcess::NotRunning && !peer_.waitForFinished(kLimitMs)) {
        ADD_FAILURE() << "the peer is stuck";
        peer_.kill();
        peer_.waitForFinished(5000);
    }
    EXPECT_EQ(peer_.exitStatus(), QProcess::NormalExit);
    const std::string out = peer_.readAllStandardOutput().toStdString();
    EXPECT_EQ(peer_.exitCode(), 0) << out;
    EXPECT_EQ(out.substr(0, out.find('\n')), localLine);
    EXPECT_EQ(localLine.rfind("year 120 hash ", 0), 0u) << localLine;
}

}  // namespace
}  // namespace mv::test
