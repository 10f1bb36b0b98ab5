// The program's windows play a whole LAN game on loopback against a test peer
// in its own process, once hosting it and once joining the peer's: the lobby
// starts the game once the peer and the local player are ready, every own move
// is ended with the main window's Next, the waiting screens wait for the peer,
// and both sides end in the same year with the same game. A stuck game is ended
// after a generous limit and fails the test.
#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QTimer>
#include <QUdpSocket>
#include <exception>
#include <functional>
#include <string>

#include "../program_windows_fixture.h"
#include "../ui_test_app.h"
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
#include "support/child_process.h"
#include "ui/form_registry.h"
#include "ui/main/main_form.h"
#include "ui/network/connect_form.h"
#include "ui/network/multi_player_form.h"
#include "ui/network/net_game_windows.h"
#include "ui/qt_host.h"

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

class LanGameTest : public ProgramWindowsTest {
protected:
    void SetUp() override {
        ResetGameData();
        ASSERT_EQ(LoadTactics(ProgramFile("dim.dat")), TacticsFileError::None);
        for (int i = 0; i < 22; ++i) MarvoltBaseNames[i] = "Марволт " + std::to_string(i + 1);
        ProgramWindowsTest::SetUp();
        lobby_ = Connect();
        lobby_->NetPlay1.SetGUID(kPeerSessionGuid);
        lobby_->Lobby.RunNetworkGame = [this] {
            ++games_;
            RunNetworkGame();
            localLine_ = FinalLine();
            // The test peer leaves the session once every other player says this.
            SendAllMessage("netpeer: done", 0);
        };
    }
    void TearDown() override {
        if (peer_.state() != QProcess::NotRunning) {
            peer_.kill();
            peer_.waitForFinished(5000);
        }
        ProgramWindowsTest::TearDown();
        ResetNetGameValues();
    }

    void StartPeer(const QStringList& args) {
        peer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EndWithThisProcess(peer_);
        peer_.start(QCoreApplication::applicationDirPath() + "/marvolt-netpeer", args);
        ASSERT_TRUE(peer_.waitForStarted(kLimitMs));
    }

    // The session over loopback TCP on `port`, hosted or joined by the player "Анна".
    void OpenSession(bool host, uint16_t port) {
        TcpOptions tcp;
        tcp.listenAddress = QHostAddress::LocalHost;
        tcp.port = port;
        tcp.enumerationMs = kLimitMs;  // ends at the peer's answer
        lobby_->NetPlay1.SetProviderCatalog({TcpIpProvider(tcp)});
        if (!host) lobby_->NetPlay1.TCPIPSetting = TNetPlayTCPIPSetting{true, "127.0.0.1", port};
        try {
            lobby_->NetPlay1.SetProviderName("TCP/IP");
            lobby_->NetPlay1.OpenSession(host, "Марволт", "Анна");
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }

    // The lobby runs as the title screen runs it, with the player's hands: in
    // the lobby `inLobby` once it is up and the peer is in, Next in every own
    // move, and the exit once the game is over (and the peer has left a session
    // hosted here). A game still running after the limit counts as a lost
    // session, which ends every wait and move.
    void Play(const std::function<void()>& inLobby) {
        bool prepared = false;
        QTimer hands;
        QObject::connect(&hands, &QTimer::timeout, [&] {
            TMain& main = *MainForm();
            if (main.InModalLoop() && main.ModalResult() == mrNone) {
                ++moves_;
                main.NextButton->Click();
            }
            if (!lobby_->isVisible() || !lobby_->InModalLoop()) return;
            if (games_ == 0 && !prepared && lobby_->Lobby.Entries().size() == 2) {
                prepared = true;
                inLobby();
            }
            // The session's host leaves last, so nobody has to take the session over.
            const bool peerGone = lobby_->Lobby.Entries().size() == 1 || !lobby_->NetPlay1.IsHost();
            if ((games_ > 0 && peerGone) || timedOut_) lobby_->ExitButton->Click();
        });
        hands.start(20);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the game did not end in time";
            timedOut_ = true;
            peer_.kill();
            GameStopFlag = kSessionLost;
        });
        limit.start(kLimitMs);
        lobby_->Lobby.Shown();
        lobby_->ShowModal();
    }

    // The peer's first printed line, once it has ended.
    std::string PeerLine() {
        if (peer_.state() != QProcess::NotRunning && !peer_.waitForFinished(kLimitMs)) {
            ADD_FAILURE() << "the peer is stuck";
            peer_.kill();
            peer_.waitForFinished(5000);
        }
        const std::string out = peer_.readAllStandardOutput().toStdString();
        EXPECT_EQ(peer_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(peer_.exitCode(), 0) << out;
        return out.substr(0, out.find('\n'));
    }

    // Both sides played the same three years to the last.
    void ExpectTheSameGameToItsEnd(const QuietHost& host) {
        ASSERT_FALSE(timedOut_);
        EXPECT_EQ(games_, 1);
        EXPECT_EQ(moves_, 3);
        EXPECT_EQ(Year, kMaxYears);
        EXPECT_FALSE(lobby_->NetPlay1.Opened());
        for (const std::string& message : host.messages)
            EXPECT_EQ(message.rfind("check:", 0), std::string::npos) << message;
        EXPECT_EQ(PeerLine(), localLine_);
        EXPECT_EQ(localLine_.rfind("year 120 hash ", 0), 0u) << localLine_;
    }

    QProcess peer_;
    TConnect* lobby_ = nullptr;
    int games_ = 0;
    int moves_ = 0;
    bool timedOut_ = false;
    std::string localLine_;
};

TEST_F(LanGameTest, TheWindowsHostAGameAPeerJoinsAndBothEndInTheSameYear) {
    QuietHost host;
    const ScopedHost hostScope(host);
    const TNetGameWindowsScope windows;
    const uint16_t port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    OpenSession(true, port);
    ASSERT_TRUE(lobby_->NetPlay1.Opened());
    // A small seeded map three years before the last, as the peer would host it.
    lobby_->Lobby.MakeMap = [] {
        RandSeed = 2024;
        MapSize = 50;
        NewMap();
        Year = static_cast<uint8_t>(kMaxYears - 3);
    };
    StartPeer({"--join", QString("127.0.0.1:%1").arg(port), "--name", "Борис"});
    Play([&] {
        lobby_->StateCountSlider->SetValue(6);
        lobby_->CreateMap->Click();
        lobby_->StartCheck->SetStateOn(true);
    });
    ExpectTheSameGameToItsEnd(host);
}

TEST_F(LanGameTest, TheWindowsJoinAPeersGameAndBothEndInTheSameYear) {
    QuietHost host;
    const ScopedHost hostScope(host);
    const TNetGameWindowsScope windows;
    StartPeer({"--host", "0", "--states", "6", "--map", "50", "--players", "2", "--seed", "99", "--years", "3"});
    // The peer names its port on its first line.
    std::string first;
    while (first.find('\n') == std::string::npos && peer_.waitForReadyRead(kLimitMs))
        first += peer_.readLine().toStdString();
    ASSERT_EQ(first.rfind("port ", 0), 0u) << first;
    OpenSession(false, static_cast<uint16_t>(std::stoi(first.substr(5))));
    ASSERT_TRUE(lobby_->NetPlay1.Opened());
    Play([&] { lobby_->StartCheck->SetStateOn(true); });
    ExpectTheSameGameToItsEnd(host);
}

}  // namespace
}  // namespace mv::test
