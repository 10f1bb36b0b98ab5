// marvolt-netpeer: a headless game peer for tests. It hosts or joins a session
// on loopback TCP, plays its state as the computer would (its moves are passes,
// which the server's computer players make), and when the game is over for
// every peer prints one line with the final year and a hash of the shared game,
// then one with its role and its own state's fate. A hostile joiner first
// prints a line when it is in the session.
// Peers tell each other they are done with a chat line, so none leaves the
// session while another still needs its blocks. In a league game it tells the
// league what the lobby window would. A peer whose engine checks found broken
// game data ends with code 5 after its line.
#include <QAbstractSocket>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "engine/game_data.h"
#include "engine/game_loop.h"
#include "engine/headless_host.h"
#include "engine/tactics.h"
#include "net/league_client.h"
#include "net/lobby_league_client.h"
#include "net/net_play.h"
#include "net/net_play_link.h"
#include "netgame/net_game_ui.h"
#include "netgame/network_game_loop.h"
#include "netpeer/netpeer_game.h"
#include "netpeer/netpeer_options.h"
#include "protocol/message_gate.h"
#include "protocol/message_queue.h"
#include "protocol/net_game_values.h"
#include "protocol/protocol_senders.h"
#include "protocol/resumed_seats.h"
#include "protocol/server_handover.h"
#include "protocol/server_naming.h"
#include "support/app_paths.h"
#include "support/wire/league_address.h"
#include "support/wire/league_values.h"

namespace mv {
namespace {

constexpr const char* kDoneLine = "netpeer: done";
constexpr std::chrono::seconds kStall{7};
constexpr const char* kUsage =
    "usage: marvolt-netpeer --host PORT --states N --map SIZE --players P --seed S [--years Y]\n"
    "                       [--leave-at YEAR] [--close-at YEAR] [--crash-at YEAR] [--fall-at YEAR]\n"
    "       marvolt-netpeer --host PORT --players P --resume FILE [--name NAME] [...]\n"
    "       marvolt-netpeer --join 127.0.0.1:PORT --name NAME [--leave-at YEAR] [--crash-at YEAR] [--stall-at YEAR]\n"
    "                       [--crash-named-at YEAR] [--late-start 1] [--rejoin 1] [--claim 1] [--hostile KIND]\n"
    "                       [--hostile fill --target NAME]\n"
    "either one in a league game: --league URL --game GUID --address IP [--report-retries N] [--name NAME]\n"
    "                             [--leave-in-report 1]\n"
    "either one: [--slow-end 1]\n"
    "\n"
    "A test peer: one player of a network game, played headless over TCP on loopback, its moves\n"
    "made by the computer. The host is the session's host and the game's first server.\n"
    "  --host PORT          hosts the session on that port; 0 picks a free one and prints \"port N\" first\n"
    "  --states N           states on the map (2..20); --map SIZE: the map's side (50..100)\n"
    "  --players P          how many players, the host included, join before the game starts (1..20)\n"
    "  --seed S             the random seed: the same seed makes the same map and start\n"
    "  --years Y            plays only the last Y years (0..119; default 0, the whole game from year 1)\n"
    "  --resume FILE        goes on with a saved network game; each player gets his saved state\n"
    "  --join HOST:PORT     joins the session there; --name NAME: the player's name (the host's: \"host\")\n"
    "  --leave-at YEAR      leaves the game during that year's move\n"
    "  --close-at YEAR      (host) closes the game for everybody in that year\n"
    "  --crash-at YEAR      ends the process at once in that year, as a crash would\n"
    "  --crash-named-at YEAR  the same, as soon as the server's role reaches this peer in that year\n"
    "  --stall-at YEAR      stands still for a while in its move of that year, as a stopped machine would\n"
    "  --fall-at YEAR       (host) the server's own state is conquered while that year is computed\n"
    "  --late-start 1       starts the game loop only after the server's first state and end of move\n"
    "  --rejoin 1           when the server's process has gone: reads HOST:PORT and joins the resumed game\n"
    "  --claim 1            only asks for a state: prints \"refused\" or \"seated\"\n"
    "  --hostile KIND       a test-only player that also sends blocks meant to harm the game (phase,\n"
    "                       server, state, values, lobby, flood, packed or all); \"values\" on a host: as\n"
    "                       the server, full states holding values no game holds; \"packed\": a packed\n"
    "                       16 MiB year text to everybody every 100 ms\n"
    "  --hostile fill --target NAME  takes no state and, while NAME is in the session, sends her alone, as\n"
    "                       fast as the session takes them, blocks her receive queue holds at the top of\n"
    "                       each of her turns\n"
    "  --leave-in-report 1  leaves while the league takes the game's report\n"
    "  --slow-end 1         the game's last screens stay until its server has left\n"
    "At the end it prints two lines: \"year Y hash H\", the year reached and a hash of what every peer\n"
    "of one game holds alike (the same on all of them), and \"server\" or \"client\", then \"alive\" or\n"
    "\"fallen\" (\"none\" without a state): this peer's role and its own state. Each year's hash goes\n"
    "to standard error too, and after the game \"the receive queue held at most N bytes\": the most that\n"
    "waited there at once.\n";

// Handles arrivals until `done` holds; the peer waits as long as the game needs.
void WaitUntil(const std::function<bool()>& done) {
    QTimer wakeUp;
    wakeUp.start(50);
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

uint16_t FreeLoopbackPort() {
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
}

[[noreturn]] void Crash() {
    std::fflush(nullptr);
    std::_Exit(70);
}

class PeerWindows : public IProtocolWindows {
public:
    PeerWindows(ILobbyLeague& league, const NetPeerOptions& options) : league_(league), options_(options) {}

    std::set<std::string> done;      // players that have said they are done
    std::vector<std::string> lines;  // every chat text, as it came

    void ShowChatMessage(const std::string& name, const std::string& text, uint32_t) override {
        if (text == kDoneLine) done.insert(name);
        lines.push_back(text);
    }
    void Log(const std::string& line) override { std::fprintf(stderr, "netpeer: %s\n", line.c_str()); }
    void BecomeServer() override { league_.ServerRoleArrived(); }
    // Named the server, gone as it is about to send its first year as one:
    // whether the role reached it at the top of its turn or in its wait before.
    void ShowSendingNotice(bool shown) override {
        if (shown && GameType == kNetServer && Year == options_.crashNamedAt) Crash();
    }

private:
    ILobbyLeague& league_;
    const NetPeerOptions& options_;
};

class PeerUi : public INetGameUi {
public:
    explicit PeerUi(const NetPeerOptions& options) : options_(options) {
        if (options_.hostile) hostile_ = std::make_unique<HostilePlayer>(*options_.hostile, options_.target);
    }

    void SessionOpened() {
        if (hostile_) hostile_->SessionOpened();
    }
    void PlayerAdded(uint32_t id) {
        if (hostile_) hostile_->PlayerAdded(id);
    }
    void BeginNetworkGame() override {}
    void Wait(WaitPage page, TWaitingList& list) override {
        if (hostile_ && page == WaitPage::ServerWait) hostile_->MoveEnded();
        // A server alone waits for nobody, but what the others send must still
        // be read: a link left unread loses its last blocks when it closes.
        QCoreApplication::processEvents();
        WaitUntil([&] { return list.Tick(page); });
    }
    MoveResult PlayOwnMove(int) override {
        if (Year == options_.crashAt) Crash();
        // Nothing is read meanwhile, as in a program its system has stopped.
        if (Year == options_.stallAt) std::this_thread::sleep_for(kStall);
        if (hostile_) hostile_->OwnMove();
        if (Year == options_.leaveAt || Year == options_.closeAt) return MoveResult::Leave;
        return MoveResult::Pass;
    }
    // The server that leaves hands the game over unless it was told to close it.
    bool Confirm(const std::string&) override { return options_.closeAt == 0; }

private:
    const NetPeerOptions& options_;
    std::unique_ptr<HostilePlayer> hostile_;
};

// The winner's chat line reaches the other peers as it would from the windows.
class PeerHost : public HeadlessHost {
public:
    explicit PeerHost(const NetPeerOptions& options) : options_(options) {}

    int findings = 0;  // the engine's own checks found broken game data

    void SendChatToAll(const std::string& text, uint32_t colour) override { SendAllMessage(text, colour); }
    void ShowMessage(const std::string& text) override {
        LingerAtTheEnd();
        HeadlessHost::ShowMessage(text);
    }
    // A server whose state fell in the last year sees only its lose screen and the charts.
    void ShowCharts() override {
        LingerAtTheEnd();
        HeadlessHost::ShowCharts();
    }
    void ShowDiagnostic(const std::string& text) override {
        ++findings;
        std::fprintf(stderr, "netpeer: %s\n", text.c_str());
        HeadlessHost::ShowDiagnostic(text);
    }
    // The scripted fall comes where the battle phase begins, so the year's
    // checks and everything after the battles see it as they would a defeat.
    void SetProgress(ProgressBar bar, int position, int maximum) override {
        HeadlessHost::SetProgress(bar, position, maximum);
        if (bar != ProgressBar::Battles || position != 0 || Year != options_.fallAt || GameType != kNetServer) return;
        if (!ConquerState(CurrentState)) std::fprintf(stderr, "netpeer: the state could not be conquered\n");
    }

private:
    // Whatever the peers send meanwhile is handled, as under a window's message box.
    void LingerAtTheEnd() {
        if (!options_.slowEnd || lingered_ || !GameOverReached()) return;
        lingered_ = true;
        const uint32_t server = ServerPlayerID;
        QElapsedTimer waited;
        waited.start();
        WaitUntil([&] { return !FindPeer(PeerLink().Players(), server) || waited.elapsed() > 20000; });
    }

    const NetPeerOptions& options_;
    bool lingered_ = false;
};

class NetPeer {
public:
    explicit NetPeer(const NetPeerOptions& options) : options_(options), ui_(options_), host_(options_), link_(net_) {}

    int Run() {
        EnterLeague();
        if (!Open()) return 3;
        if (options_.claim) return Claim();
        while (true) {
            if (const int failed = Play(); failed != 0) return failed;
            // The server's process has gone: its player resumes the game elsewhere.
            const bool serverGone = GameStopFlag == kClosedByServer || GameStopFlag == kSessionLost;
            if (!options_.rejoin || GameType == kNetServer || !serverGone) break;
            if (!Rejoin()) return 3;
        }
        int retries = options_.reportRetries;
        if (options_.leaveInReport)
            league_.Waits().OnWaiting = [this](bool waiting) {
                if (waiting) QTimer::singleShot(0, [this] { LeaveDuringTheReport(); });
            };
        league_.GameEnded([&](const std::string&) { return retries-- > 0; });

        SendAllMessage(kDoneLine, 0);
        WaitUntil([&] { return lost_ || EveryoneElseDone(); });
        std::printf("%s\n%s\nstate %d\n", FinalLine().c_str(), RoleLine().c_str(), int{CurrentState});
        std::fflush(stdout);
        // The session's host goes last, so nobody has to take the session over at the end.
        if (net_.IsHost()) WaitUntil([&] { return lost_ || net_.Players().Count() <= 1; });
        net_.Close();
        // A closed link's socket stays with the application until what was
        // written has gone out: the last peer to end may not have waited for
        // anything since it sent its final blocks.
        WaitUntil([] {
            for (const QAbstractSocket* socket :
                 QCoreApplication::instance()->findChildren<QAbstractSocket*>(Qt::FindDirectChildrenOnly))
                if (socket->state() != QAbstractSocket::UnconnectedState) return false;
            return true;
        });
        return host_.findings == 0 ? 0 : 5;
    }

private:
    // From the session's opening to the end of the game here; an exit code when it failed.
    int Play() {
        if (!options_.host) AwaitServerName();
        SetAcceptedMessages(AllMessageKinds);
        ui_.SessionOpened();
        // A test lets the players it means to come after a hostile one in only now.
        if (options_.hostile && !options_.host) {
            std::printf("in the session\n");
            std::fflush(stdout);
        }
        // A member who fills another's queue plays no game: it takes no state.
        if (options_.hostile == HostileKind::Fill) return 0;
        SetNetRole(options_.host ? NetRole::Server : NetRole::Client);
        league_.SessionOpened(options_.name);
        league_.LobbyShown();
        // Every peer is ready at once, and says so again to each newcomer: a lobby
        // window in the session starts the game when everybody is.
        SendStartNewGame(true);
        if (options_.host) {
            WaitUntil([&] { return net_.Players().Count() >= options_.players || lost_; });
            if (lost_) return 3;
            if (!options_.resume.empty()) {
                if (!AwaitResumedPlayers()) return 3;
                SendAllLoadGame();
            } else {
                StartHostedGame(options_, link_.Players());
            }
            EnterLeague();  // the new game's data start outside any league
        }
        if (options_.lateStart) WaitUntil([&] { return lost_ || ServerHasEndedItsFirstMove(); });
        NetTurnCounter = 0;
        NetGameRunning = 1;
        RunNetworkGame();
        windows_.Log("the receive queue held at most " + std::to_string(MessageQueue.PeakBytes()) + " bytes");
        SetAcceptedMessages(AllMessageKinds);
        NetGameRunning = 0;
        TakeLobbyServerRoleKeptForTheGame();
        return 0;
    }

    // The saved game is loaded now; it starts once every player who held a
    // state when it was saved is back.
    bool AwaitResumedPlayers() {
        std::string error;
        std::optional<TResumedSeats> seats = ResumeHostedGame(options_.resume, error);
        if (!seats) {
            std::fprintf(stderr, "netpeer: %s\n", error.c_str());
            return false;
        }
        std::printf("loaded\n");
        std::fflush(stdout);
        reseat_ = [&](uint32_t leaving) { seats->Reseat(leaving); };
        WaitUntil([&] { return lost_ || seats->Match().missing.empty(); });
        reseat_ = nullptr;
        return !lost_;
    }

    // Says which state this player held, then joins the host named on standard input.
    bool Rejoin() {
        std::printf("rejoin state %d\n", int{CurrentState});
        std::fflush(stdout);
        net_.Close();
        lost_ = false;
        std::string target;
        if (!std::getline(std::cin, target) || target.rfind(':') == std::string::npos) return false;
        const int port = std::atoi(target.substr(target.rfind(':') + 1).c_str());
        net_.TCPIPSetting =
            TNetPlayTCPIPSetting{true, target.substr(0, target.rfind(':')), static_cast<uint16_t>(port)};
        return OpenSession();
    }

    // Waits to be told that the state of this name is not ours, or to get one.
    int Claim() {
        AwaitServerName();
        SetAcceptedMessages(AllMessageKinds);
        const std::string refusal = SeatRefusalText(options_.name);
        const auto refused = [&] {
            return std::find(windows_.lines.begin(), windows_.lines.end(), refusal) != windows_.lines.end();
        };
        WaitUntil([&] { return lost_ || refused() || AcceptFullInf != 0; });
        std::printf("%s\n", refused() ? "refused" : lost_ ? "lost" : "seated");
        std::fflush(stdout);
        net_.Close();
        return 0;
    }

    void EnterLeague() {
        if (options_.leagueURL.empty()) return;
        InternetGame = 1;
        LeagueURL = options_.leagueURL;
        NetGameGUID = options_.game;
        LocalIPAddress = options_.leagueAddress;
        HostIPAddress = options_.host ? options_.leagueAddress : options_.address;
        LeaguePlayerName = options_.name;
    }

    bool Open() {
        TcpOptions tcp;
        tcp.listenAddress = QHostAddress::LocalHost;
        tcp.port = options_.port;
        // A joiner asks one named host and stops at its answer; a loaded machine may answer late.
        tcp.enumerationMs = 30000;
        const bool namePort = options_.host && tcp.port == 0;
        if (namePort) tcp.port = FreeLoopbackPort();
        net_.SetProviderCatalog({TcpIpProvider(tcp)});
        net_.SetGUID("{6D617276-6F6C-7400-0000-6E6574706565}");
        net_.SetMaxPlayers(20);
        if (!options_.leagueURL.empty()) net_.SetNameRule(PlayerNameRule::League);
        if (!options_.host) net_.TCPIPSetting = TNetPlayTCPIPSetting{true, options_.address, options_.port};
        net_.OnMessage = NetPlayMessageToProtocol;
        net_.OnAddPlayer = [this](QObject*, TNetPlayPlayer* p) {
            NameServerToNewcomer(p->ID);
            SendStartNewGame(true);
            ui_.PlayerAdded(p->ID);
            if (reseat_) reseat_(0);
        };
        net_.OnDeletePlayer = [this](QObject*, TNetPlayPlayer* p) {
            league_.PlayerLeft(p->ID, p->Name);
            PlayerLeftSession(p->ID, p->Name);
            ServerNamerLeft(p->ID);
            if (reseat_) reseat_(p->ID);
        };
        net_.OnClose = [this](QObject*) { league_.SessionClosed(); };
        league_.HostsSession = [this] { return net_.Opened() && net_.IsHost(); };
        net_.OnSessionLost = [this](QObject*) {
            lost_ = true;
            GameStopFlag = kSessionLost;
        };
        SetPeerLink(&link_);
        SetProtocolWindows(&windows_);
        SetNetGameUi(&ui_);
        SetHost(&host_);
        if (!OpenSession()) return false;
        // Named only now that the session answers there: a joiner may ask at once.
        if (namePort) {
            std::printf("port %u\n", unsigned{tcp.port});
            std::fflush(stdout);
        }
        return true;
    }

    bool OpenSession() {
        try {
            net_.SetProviderName("TCP/IP");
            net_.OpenSession(options_.host, "Марволт", options_.name);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "netpeer: %s\n", e.what());
            return false;
        }
        return true;
    }

    void LeaveDuringTheReport() {
        if (GameType == kNetServer && link_.Players().size() > 1) {
            SendServerRight();
            SetNetRole(NetRole::Client);
        }
        net_.Close();
        league_.Waits().StopWaiting();
    }

    static bool ServerHasEndedItsFirstMove() {
        if (AcceptFullInf == 0 || ServerPlayerID == 0) return false;
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer == ServerPlayerID) return mGos[s].TurnEndMark == kTurnEnded;
        return false;
    }

    bool EveryoneElseDone() const {
        for (const TPeerInfo& p : link_.Players())
            if (p.RemotePlayer && !windows_.done.count(p.Name)) return false;
        return true;
    }

    NetPeerOptions options_;
    TLobbyLeagueClient league_;
    PeerWindows windows_{league_, options_};
    PeerUi ui_;
    PeerHost host_;
    TNetPlay net_;
    TNetPlayLink link_;
    bool lost_ = false;
    // A resumed game's host seats its players anew (but one who is leaving).
    std::function<void(uint32_t leaving)> reseat_;
};

}  // namespace
}  // namespace mv

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(mv::kUsage, stdout);
        return 0;
    }
    std::string error;
    const auto options = mv::ParseNetPeerOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "marvolt-netpeer: %s\n%s", error.c_str(), mv::kUsage);
        return 2;
    }
    if (mv::LoadTactics(mv::ProgramFile("dim.dat")) != mv::TacticsFileError::None) {
        std::fprintf(stderr, "marvolt-netpeer: no tactics data beside the program\n");
        return 3;
    }
    // The game runs inside the event loop, so what the session closes at the end
    // is deleted when the loop ends; a socket still sending goes with `app`.
    int code = 4;
    QTimer::singleShot(0, &app, [&] {
        try {
            mv::NetPeer peer(*options);
            code = peer.Run();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "marvolt-netpeer: %s\n", e.what());
        }
        // The league hears of the closed session before the process ends.
        mv::WaitForAsyncPosts();
        QCoreApplication::quit();
    });
    app.exec();
    mv::SetPeerLink(nullptr);
    mv::SetProtocolWindows(nullptr);
    mv::SetNetGameUi(nullptr);
    mv::SetHost(nullptr);
    return code;
}
