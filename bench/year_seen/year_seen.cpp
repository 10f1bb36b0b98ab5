// How soon a player in the windows sees the next year of a LAN game once the
// last move of the year has ended: the program's own windows join a game on
// loopback hosted and played by marvolt-netpeer processes, which end their
// moves at once, so this player's "Далее" is always the last end of move. It
// prints each year's time from that click to the main window showing the next
// year, and the longest against the goal: 0.3 s with 3 players, 0.5 s with
// more. Exit code 0 within the goal, 1 past it, 2 when the game failed.
//
//   marvolt_year_seen [players 2..20, default 3] [years, default 10]
//
// Run it from a Release build; it starts the peers beside it and stops them
// and itself after five minutes at most.
#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/tactics.h"
#include "net/session_connection.h"
#include "netgame/network_game_loop.h"
#include "protocol/net_game_values.h"
#include "protocol/protocol_senders.h"
#include "support/app_paths.h"
#include "ui/form_registry.h"
#include "ui/main/main_form.h"
#include "ui/network/connect_form.h"
#include "ui/network/net_game_windows.h"
#include "ui/qt_host.h"

namespace mv {
namespace {

constexpr int kLimitMs = 300000;
constexpr const char* kPeerSessionGuid = "{6D617276-6F6C-7400-0000-6E6574706565}";  // the test peer's
constexpr const char* kDoneLine = "netpeer: done";  // a peer leaves once every other player says it

// Nothing of the game's end is shown: nobody is there to close it.
class QuietHost : public TQtHost {
public:
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
    void ShowDiagnostic(const std::string& text) override { std::fprintf(stderr, "check: %s\n", text.c_str()); }
    void ShowLoseScreen(int) override {}
    void ShowWinScreen(int) override {}
    void ShowCharts() override {}
    void EnterHallOfFame() override {}
};

// A peer process that ends with this one.
std::unique_ptr<QProcess> StartPeer(const QStringList& args) {
    auto peer = std::make_unique<QProcess>();
    const pid_t parent = getpid();
    peer->setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
    });
    peer->setStandardErrorFile(QProcess::nullDevice());
    peer->start(QCoreApplication::applicationDirPath() + "/marvolt-netpeer", args);
    return peer;
}

// Every other player's living state has ended its move.
bool OthersHaveEnded(int own) {
    for (int s = 1; s <= StateCount; ++s)
        if (s != own && mGos[s].HumanPlayer != 0 && mGos[s].Alive == 1 && mGos[s].TurnEndMark != kTurnEnded)
            return false;
    return true;
}

class YearWatch {
public:
    YearWatch(int players, int years) : players_(players), years_(years) {}

    int Run() {
        auto host =
            StartPeer({"--host", "0", "--states", QString::number(players_), "--map", players_ > 10 ? "100" : "50",
                       "--players", QString::number(players_), "--seed", "7", "--years", QString::number(years_)});
        if (!host->waitForReadyRead(kLimitMs)) return Failed("the host peer did not start");
        const QString first = QString::fromUtf8(host->readLine()).trimmed();
        if (!first.startsWith("port ")) return Failed("the host peer named no port");
        const uint16_t port = first.mid(5).toUShort();
        for (int i = 2; i < players_; ++i)
            peers_.push_back(StartPeer({"--join", QString("127.0.0.1:%1").arg(port), "--name", QString("p%1").arg(i)}));
        peers_.push_back(std::move(host));

        TConnect& lobby = *Connect();
        lobby.NetPlay1.SetGUID(kPeerSessionGuid);
        TcpOptions tcp;
        tcp.listenAddress = QHostAddress::LocalHost;
        tcp.port = port;
        tcp.enumerationMs = kLimitMs;  // ends at the peer's answer
        lobby.NetPlay1.SetProviderCatalog({TcpIpProvider(tcp)});
        lobby.NetPlay1.TCPIPSetting = TNetPlayTCPIPSetting{true, "127.0.0.1", port};
        lobby.NetPlay1.SetProviderName("TCP/IP");
        lobby.NetPlay1.OpenSession(false, "Марволт", "Анна");
        lobby.Lobby.RunNetworkGame = [this] {
            ++games_;
            RunNetworkGame();
            SendAllMessage(kDoneLine, 0);
        };
        Play(lobby);
        for (const auto& peer : peers_)
            if (!peer->waitForFinished(kLimitMs)) peer->kill();
        return Report();
    }

private:
    // The player's hands: ready in the lobby, Next as soon as the others have
    // ended, the clock read when the next year is shown, the exit at the end.
    void Play(TConnect& lobby) {
        QTimer hands;
        QObject::connect(&hands, &QTimer::timeout, [&] {
            TMain& main = *MainForm();
            if (main.InModalLoop() && main.ModalResult() == mrNone) {
                if (clicked_.isValid() && Year != clickedYear_) {
                    seen_.push_back({clickedYear_, clicked_.nsecsElapsed() / 1e6});
                    clicked_.invalidate();
                }
                if (!clicked_.isValid() && OthersHaveEnded(CurrentState)) {
                    clickedYear_ = Year;
                    clicked_.start();
                    main.NextButton->Click();
                }
            }
            if (!lobby.isVisible() || !lobby.InModalLoop()) return;
            if (games_ == 0 && !lobby.StartCheck->StateOn() && lobby.Lobby.Entries().size() == size_t(players_))
                lobby.StartCheck->SetStateOn(true);
            // Out once the game is over; the peers leave on the done line.
            if (games_ > 0 || timedOut_) lobby.ExitButton->Click();
        });
        hands.start(2);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] {
            timedOut_ = true;
            GameStopFlag = kSessionLost;
        });
        limit.start(kLimitMs);
        lobby.Lobby.Shown();
        lobby.ShowModal();
    }

    int Report() const {
        if (timedOut_ || games_ != 1 || seen_.empty()) return Failed("the game did not end in time");
        double longest = 0;
        for (const auto& [year, ms] : seen_) {
            std::printf("year %d -> %d: %.1f ms\n", year, year + 1, ms);
            longest = std::max(longest, ms);
        }
        const double goal = players_ <= 3 ? 300 : 500;
        std::printf(
            "%d players, %zu years: the next year seen at most %.1f ms after the last end of move (goal %.0f ms)\n",
            players_, seen_.size(), longest, goal);
        return longest <= goal ? 0 : 1;
    }

    static int Failed(const char* why) {
        std::fprintf(stderr, "year_seen: %s\n", why);
        return 2;
    }

    const int players_;
    const int years_;
    std::vector<std::unique_ptr<QProcess>> peers_;
    std::vector<std::pair<int, double>> seen_;  // year clicked, milliseconds to the next
    QElapsedTimer clicked_;
    int clickedYear_ = 0;
    int games_ = 0;
    bool timedOut_ = false;
};

}  // namespace
}  // namespace mv

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int players = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, 20) : 3;
    const int years = argc > 2 ? std::clamp(std::atoi(argv[2]), 2, 100) : 10;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The windows write their files (the hall of fame among them) into a folder of their own.
    QTemporaryDir folder;
    const std::string settings = folder.filePath("marvolt.INI").toStdString();
    std::filesystem::copy_file(mv::ProgramFolder() + "/marvolt.INI", settings);
    std::filesystem::current_path(folder.path().toStdString());
    if (mv::LoadTactics(mv::ProgramFile("dim.dat")) != mv::TacticsFileError::None) return 2;
    mv::QuietHost host;
    const mv::ScopedHost hostScope(host);
    const mv::TFormsLifetime forms(settings);
    const mv::TNetGameWindowsScope windows;
    return mv::YearWatch(players, years).Run();
}
