// Whole network games between separate processes on loopback TCP: each peer is
// a marvolt-netpeer with its own game data, and a league game with the league
// test server in this process. Every scenario must end; a peer still running
// after a generous limit is killed and the test fails.
#include <gmock/gmock.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "league_test_server.h"
#include "net/league_client.h"
#include "slow_link.h"
#include "support/child_process.h"
#include "support/wire/league_address.h"
#include "support/wire/league_commands.h"

namespace mv::test {
namespace {

constexpr int kLimitMs = 240000;

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "test_netgame";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

struct Peer {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    std::string out;
    std::string log;  // its standard error, when the test keeps it
    int exitCode = -1;
};

class NetPeerTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }
    void TearDown() override {
        for (auto& peer : peers)
            if (peer->process->state() != QProcess::NotRunning) {
                peer->process->kill();
                peer->process->waitForFinished(5000);
            }
    }

    Peer& Start(const QStringList& args, bool keepLog = false) {
        peers.push_back(std::make_unique<Peer>());
        Peer& peer = *peers.back();
        peer.process->setProcessChannelMode(keepLog ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        EndWithThisProcess(*peer.process);
        peer.process->start(QCoreApplication::applicationDirPath() + "/marvolt-netpeer", args);
        EXPECT_TRUE(peer.process->waitForStarted(kLimitMs));
        return peer;
    }

    // The host picks a free port and names it on its first line.
    QString Host(QStringList args) {
        const std::string line = FirstLine(Start(QStringList{"--host", "0"} + args));
        EXPECT_EQ(line.rfind("port ", 0), 0u) << line;
        return QString::fromStdString("127.0.0.1:" + line.substr(5));
    }

    void Join(const QString& address, const QString& name, QStringList extra = {}, bool keepLog = false) {
        Start(QStringList{"--join", address, "--name", name} + extra, keepLog);
    }

    // A hostile player says on its first line that it is in the session.
    void JoinHostile(const QString& address, const QString& name, const QString& kind) {
        EXPECT_EQ(FirstLine(Start({"--join", address, "--name", name, "--hostile", kind})), "in the session");
    }

    // Taken off the peer's output, so that the final lines come first.
    static std::string FirstLine(Peer& peer) {
        while (peer.out.find('\n') == std::string::npos && peer.process->waitForReadyRead(kLimitMs))
            peer.out += peer.process->readAll().toStdString();
        const std::string line = peer.out.substr(0, peer.out.find('\n'));
        peer.out.erase(0, line.size() + 1);
        return line;
    }

    // The host with Boris and Vera, played to the end.
    void PlayThree(const QStringList& hostArgs, const QStringList& borisArgs = {}) {
        const QString at = Host(hostArgs);
        Join(at, "Boris", borisArgs);
        Join(at, "Vera");
        Finish();
    }

    // Waits for every peer; a stuck one is killed and fails the test.
    void Finish() {
        for (auto& peer : peers) {
            if (peer->process->state() != QProcess::NotRunning && !peer->process->waitForFinished(kLimitMs)) {
                ADD_FAILURE() << "a peer is stuck: " << peer->process->arguments().join(' ').toStdString();
                peer->process->kill();
                peer->process->waitForFinished(5000);
            }
            peer->out += peer->process->readAllStandardOutput().toStdString();
            peer->log += peer->process->readAllStandardError().toStdString();
            peer->exitCode = peer->process->exitStatus() == QProcess::NormalExit ? peer->process->exitCode() : -1;
        }
    }

    // The first line of the peer's output that starts with `start`, waiting
    // for it as long as the peer runs; empty when it never comes.
    std::string WaitForLine(Peer& peer, const std::string& start) {
        while (true) {
            std::size_t at = 0;
            while (at < peer.out.size()) {
                const std::size_t end = peer.out.find('\n', at);
                if (end == std::string::npos) break;
                if (peer.out.compare(at, start.size(), start) == 0) return peer.out.substr(at, end - at);
                at = end + 1;
            }
            if (peer.process->state() == QProcess::NotRunning && peer.process->bytesAvailable() == 0) return {};
            if (peer.process->bytesAvailable() == 0 && !peer.process->waitForReadyRead(kLimitMs)) {
                if (peer.process->state() != QProcess::NotRunning) return {};
            }
            peer.out += peer.process->readAllStandardOutput().toStdString();
        }
    }

    // Waits until `text` is on the peer's standard error (kept in its log).
    static void WaitForLog(Peer& peer, const std::string& text) {
        peer.process->setReadChannel(QProcess::StandardError);
        while (peer.log.find(text) == std::string::npos && peer.process->waitForReadyRead(kLimitMs))
            peer.log += peer.process->readAllStandardError().toStdString();
        peer.process->setReadChannel(QProcess::StandardOutput);
    }

    // A line to the peer's standard input.
    static void Tell(Peer& peer, const QString& line) {
        peer.process->write((line + "\n").toUtf8());
        EXPECT_TRUE(peer.process->waitForBytesWritten(kLimitMs));
    }

    std::string FinalLine(int i) const { return OutLine(i, 0); }
    // "server" or "client", then "alive" or "fallen".
    std::string RoleLine(int i) const { return OutLine(i, 1); }

    std::string OutLine(int i, int n) const {
        const std::string& out = peers[i]->out;
        std::size_t start = 0;
        for (int k = 0; k < n && start != std::string::npos; ++k) {
            start = out.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos) return {};
        return out.substr(start, out.find('\n', start) - start);
    }

    std::vector<std::unique_ptr<Peer>> peers;
};

// The peers agree, and on the recorded game: a fault in the rules that every
// peer shares changes it too.
TEST_F(NetPeerTest, ThreePeersPlaySeveralYearsAndAgree) {
    PlayThree({"--states", "6", "--map", "50", "--players", "3", "--seed", "12345", "--years", "6"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
    EXPECT_EQ(FinalLine(0), "year 120 hash 03221cb442f36fee");
    EXPECT_EQ(FinalLine(1), FinalLine(0));
    EXPECT_EQ(FinalLine(2), FinalLine(0));
}

// Boris's game loop starts only after the server's first state and its end of
// move have reached him: he still sees that the server has moved, and the
// game is played to its end.
TEST_F(NetPeerTest, AClientWhoseLoopStartsAfterTheServersFirstMoveStillPlays) {
    PlayThree({"--states", "6", "--map", "50", "--players", "3", "--seed", "8080", "--years", "3"},
              {"--late-start", "1"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 120 hash "));
    EXPECT_EQ(FinalLine(1), FinalLine(0));
    EXPECT_EQ(FinalLine(2), FinalLine(0));
}

TEST_F(NetPeerTest, HelpPrintsTheUsage) {
    Peer& peer = Start({"--help"});
    Finish();
    EXPECT_EQ(peer.exitCode, 0);
    EXPECT_THAT(peer.out, ::testing::StartsWith("usage: marvolt-netpeer --host PORT"));
}

// A third player sends what only the lobby's server sends as soon as it is in
// the session, and to a player who comes after it before he knows who serves,
// and every harmful block
// it can from its second move on: blocks of the wrong phase or of no kind's
// length, what only the server sends, forged game states and hand-overs, and
// its own state beyond its move's reach or without its end-of-move mark; or it
// floods everybody with long chat lines. The two honest peers play to the last
// year and end alike, whether the hostile player stays to the end or is gone
// from the session in the middle of the game.
TEST_F(NetPeerTest, AHostilePlayerNeitherStopsNorChangesNorSplitsTheGame) {
    for (const QStringList& hostile :
         {QStringList{"--hostile", "all"}, QStringList{"--hostile", "all", "--crash-at", "117"},
          QStringList{"--hostile", "flood"}, QStringList{"--hostile", "packed"}}) {
        SCOPED_TRACE(hostile.join(' ').toStdString());
        peers.clear();
        const QString at = Host({"--states", "6", "--map", "50", "--players", "3", "--seed", "4242", "--years", "6"});
        Join(at, "Vera", hostile);
        Join(at, "Boris");
        Finish();
        EXPECT_EQ(peers[0]->exitCode, 0);
        EXPECT_EQ(peers[2]->exitCode, 0);
        EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 120 hash "));
        EXPECT_EQ(FinalLine(2), FinalLine(0));
        EXPECT_EQ(RoleLine(0), "server alive");
    }
}

// Vera's program stands still for 7 s in her move while Mallory floods
// everybody: what waits at her is his, so he is dropped, and she plays the
// game to its end with the host.
TEST_F(NetPeerTest, APlayerStalledWhileAnotherFloodsHerFinishesTheGame) {
    const QString at = Host({"--states", "6", "--map", "50", "--players", "3", "--seed", "4242", "--years", "6"});
    Join(at, "Mallory", {"--hostile", "flood"});
    Join(at, "Vera", {"--stall-at", "116"});
    Finish();
    EXPECT_EQ(peers[0]->exitCode, 0);
    EXPECT_EQ(peers[2]->exitCode, 0);
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 120 hash "));
    EXPECT_EQ(FinalLine(2), FinalLine(0));
    EXPECT_NE(FinalLine(1), FinalLine(0));
}

// Vera's link carries 32 KiB/s from the host while Mallory plays fair or
// floods everybody: she plays the game to its end with the host, and Mallory,
// when he floods, is dropped.
TEST_F(NetPeerTest, APlayerOnASlowLinkFinishesTheGameAlsoWhileAnotherFloodsHer) {
    for (const bool flood : {false, true}) {
        SCOPED_TRACE(flood ? "flood" : "fair");
        peers.clear();
        const QString at = Host({"--states", "6", "--map", "50", "--players", "3", "--seed", "4242", "--years", "4"});
        const QString port = at.mid(at.indexOf(':') + 1);
        SlowLink slow("127.0.0.2", port.toUShort(), 32 * 1024);
        ASSERT_TRUE(slow.Listening());
        Join(at, "Mallory", flood ? QStringList{"--hostile", "flood"} : QStringList{});
        Join("127.0.0.2:" + port, "Vera");
        Finish();
        EXPECT_EQ(peers[0]->exitCode, 0);
        EXPECT_EQ(peers[2]->exitCode, 0);
        EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 120 hash "));
        EXPECT_EQ(FinalLine(2), FinalLine(0));
        if (flood) {
            EXPECT_NE(FinalLine(1), FinalLine(0));
        } else {
            EXPECT_EQ(FinalLine(1), FinalLine(0));
        }
    }
}

// Once Vera plays, six members without a state, from one address, send her
// alone, as fast as the session takes them, client states, which her gate
// holds at the top of each of her turns together with all their sender sends
// after them, each followed by a full state as large as lets three of them
// fill a sender's share of her queue. What reaches her in that moment waits
// until her move, and she and the host play the game to its end alike.
TEST_F(NetPeerTest, SixMembersFillingOnePlayersQueueDoNotStopTheGame) {
    const QString at = Host({"--states", "4", "--map", "50", "--players", "2", "--seed", "4242", "--years", "40"});
    // Her program stands still in her move of year 90, so the game cannot end
    // before the members are in, however fast the machine plays it.
    Join(at, "Vera", {"--stall-at", "90"}, true);
    Peer& vera = *peers[1];
    WaitForLog(vera, "netpeer: year ");
    for (int i = 1; i <= 6; ++i)
        Start({"--join", at, "--name", QString("Member%1").arg(i), "--hostile", "fill", "--target", "Vera"});
    for (int i = 2; i < 8; ++i) EXPECT_EQ(FirstLine(*peers[i]), "in the session") << i;
    Finish();
    EXPECT_EQ(peers[0]->exitCode, 0);
    EXPECT_EQ(vera.exitCode, 0);
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 120 hash "));
    EXPECT_EQ(FinalLine(1), FinalLine(0));
    // Their blocks did wait in her queue: a client state with a full state behind it at least.
    const std::string held = "the receive queue held at most ";
    const std::size_t line = vera.log.rfind(held);
    ASSERT_NE(line, std::string::npos);
    EXPECT_GE(std::stoull(vera.log.substr(line + held.size())), std::size_t{15} << 20);
}

// After its own state a player sends it again with a commander bought past
// the purchase limit, a front's soldiers all in one kind, and grain sold above
// its price. The server refuses each, and the honest peers end the game as
// they end it when he plays fair.
TEST_F(NetPeerTest, MovesPastTheRulesLeaveTheGameAsAFairOne) {
    std::string fair, hostile;
    for (std::string* line : {&fair, &hostile}) {
        peers.clear();
        const QString at = Host({"--states", "6", "--map", "50", "--players", "3", "--seed", "4242", "--years", "6"});
        Join(at, "Vera", line == &hostile ? QStringList{"--hostile", "state"} : QStringList{});
        Join(at, "Boris");
        Finish();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
        EXPECT_EQ(FinalLine(2), FinalLine(0));
        *line = FinalLine(0);
    }
    EXPECT_THAT(fair, ::testing::StartsWith("year 120 hash "));
    EXPECT_EQ(hostile, fair);
}

// From its second move on the server also sends its full state holding values
// no game holds. Each client refuses every one with a log line, and the game
// ends alike.
TEST_F(NetPeerTest, AServersStateWithValuesNoGameHoldsIsRefused) {
    const QString at = Host(
        {"--states", "6", "--map", "50", "--players", "3", "--seed", "4242", "--years", "4", "--hostile", "values"});
    Join(at, "Boris", {}, true);
    Join(at, "Vera", {}, true);
    Finish();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 120 hash "));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(FinalLine(i), FinalLine(0)) << i;
        for (const char* refusal : {"money, grain, people or commanders no game holds", "a history no year writes"})
            EXPECT_THAT(peers[i]->log, ::testing::HasSubstr(std::string("full game state: ") + refusal)) << i;
    }
}

// A stranger who joined second sends the newcomer after him what only the
// server sends, over and over while she learns who serves and plays her first
// years. Whatever phase it reaches her in, it is dropped and holds back
// nothing else of his: she and the host play the game to its end alike.
TEST_F(NetPeerTest, ANewcomerSentTheServersBlocksAsSheJoinsPlaysTheGameWithTheHost) {
    const QString at = Host({"--states", "6", "--map", "50", "--players", "3", "--seed", "4242", "--years", "30"});
    JoinHostile(at, "Vera", "lobby");
    Join(at, "Boris");
    Finish();
    EXPECT_EQ(peers[0]->exitCode, 0);
    EXPECT_EQ(peers[2]->exitCode, 0);
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 120 hash "));
    EXPECT_EQ(FinalLine(2), FinalLine(0));
}

// Joiners that all come at once, from one address, are turned away for a
// moment while the host lets the first ones in, and come back until the game
// is full.
TEST_F(NetPeerTest, NineteenJoinersAtOnceFillATwentyPlayerGame) {
    const QString at = Host({"--states", "20", "--map", "50", "--players", "20", "--seed", "2020", "--years", "1"});
    for (int i = 1; i <= 19; ++i) Join(at, QString("Player%1").arg(i));
    Finish();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(peers[i]->exitCode, 0) << i;
        EXPECT_EQ(FinalLine(i), FinalLine(0)) << i;
    }
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 120 hash "));
}

TEST_F(NetPeerTest, TheServerHandsTheGameOverWhenItLeaves) {
    PlayThree({"--states", "6", "--map", "50", "--players", "3", "--seed", "777", "--years", "6", "--leave-at", "116"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
    EXPECT_THAT(FinalLine(1), ::testing::StartsWith("year 120 hash "));
    EXPECT_EQ(FinalLine(2), FinalLine(1));
}

// The host's own state is conquered while the year is computed. Before the
// last year it hands the game to the next player, who computes the last year;
// in the last year it sends the final state instead. Either way every peer,
// the fallen host too, ends in the last year with the same game.
TEST_F(NetPeerTest, TheServersStateFallsAndTheGameGoesOnOrEnds) {
    struct Case {
        const char* fallAt;
        const char* hostRole;
        int newServers;  // clients that are the server at the end
    };
    for (const Case& c : {Case{"118", "client fallen", 1}, Case{"119", "server fallen", 0}}) {
        SCOPED_TRACE(c.fallAt);
        peers.clear();
        PlayThree({"--states", "6", "--map", "50", "--players", "3", "--seed", "2718", "--years", "3", "--fall-at",
                   c.fallAt});
        for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
        EXPECT_THAT(FinalLine(1), ::testing::StartsWith("year 120 hash "));
        EXPECT_EQ(FinalLine(2), FinalLine(1));
        EXPECT_EQ(FinalLine(0), FinalLine(1));
        EXPECT_EQ(RoleLine(0), c.hostRole);
        EXPECT_EQ((RoleLine(1) == "server alive") + (RoleLine(2) == "server alive"), c.newServers)
            << RoleLine(1) << " / " << RoleLine(2);
    }
}

// A client leaves in the year whose computation takes the host's state, so the
// host may name him the next server before his exit reaches it. The role does
// not stay with him: Vera computes the last year and every peer ends.
TEST_F(NetPeerTest, TheServersRoleNeverStaysWithAClientWhoLeft) {
    PlayThree({"--states", "6", "--map", "50", "--players", "3", "--seed", "2718", "--years", "3", "--fall-at", "118"},
              {"--leave-at", "118"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
    EXPECT_THAT(FinalLine(2), ::testing::StartsWith("year 120 hash "));
    EXPECT_EQ(FinalLine(0), FinalLine(2));
    EXPECT_EQ(RoleLine(0), "client fallen");
    EXPECT_EQ(RoleLine(1), "client alive");
    EXPECT_EQ(RoleLine(2), "server alive");
}

// The host's state falls and it names the next player, whose process dies as
// he is about to send his first year as the server. The other client's game
// goes on, since the host still holds the year: the host names him in turn,
// and when he dies as well, at the same point, the host is left with nobody to
// wait for: it ends the game and serves the lobby after it. (Both die, so it
// does not matter which of them the draw gave the lower state, nor whether the
// role reaches one at the top of his turn or while he waits.)
TEST_F(NetPeerTest, TheServersRoleGoesOnWhenThePlayerNamedDiesBeforeServing) {
    const QString at =
        Host({"--states", "6", "--map", "50", "--players", "3", "--seed", "2718", "--years", "3", "--fall-at", "118"});
    Join(at, "Boris", {"--crash-named-at", "119"});
    Join(at, "Vera", {"--crash-named-at", "119"});
    Finish();
    EXPECT_EQ(peers[0]->exitCode, 0);
    EXPECT_EQ(peers[1]->exitCode, 70);
    EXPECT_EQ(peers[2]->exitCode, 70);
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 119 hash "));
    EXPECT_EQ(RoleLine(0), "server fallen");
}

// Boris takes the host's state, the last other one, and wins: the host names
// him the server, and his process dies before he serves, while the host still
// reads its last screens. The role does not go to him again: the host serves
// the lobby after the game, so the next one can start.
TEST_F(NetPeerTest, AWinnerNamedTheServerWhoDiesDuringTheLastScreensLeavesTheRoleWithTheHost) {
    const QString at = Host({"--states", "2", "--map", "50", "--players", "2", "--seed", "2718", "--years", "3",
                             "--fall-at", "118", "--slow-end", "1"});
    Join(at, "Boris", {"--crash-named-at", "119"});
    Finish();
    EXPECT_EQ(peers[0]->exitCode, 0);
    EXPECT_EQ(peers[1]->exitCode, 70);
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 119 hash "));
    EXPECT_EQ(RoleLine(0), "server fallen");
}

TEST_F(NetPeerTest, AServerAloneEndsTheGameWhenItsStateFalls) {
    Host({"--states", "4", "--map", "50", "--players", "1", "--seed", "5", "--years", "4", "--fall-at", "117"});
    Finish();
    EXPECT_EQ(peers[0]->exitCode, 0);
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 118 hash "));
    EXPECT_EQ(RoleLine(0), "server fallen");
}

TEST_F(NetPeerTest, AClientLeavesAndTheOthersPlayOn) {
    PlayThree({"--states", "6", "--map", "50", "--players", "3", "--seed", "4242", "--years", "5"},
              {"--leave-at", "117"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 120 hash "));
    EXPECT_EQ(FinalLine(2), FinalLine(0));
}

TEST_F(NetPeerTest, TheServerClosesTheGameForEverybody) {
    PlayThree({"--states", "6", "--map", "50", "--players", "3", "--seed", "99", "--years", "6", "--close-at", "116"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
    // Nobody computes the year the server closed: every peer ends in it.
    EXPECT_THAT(FinalLine(1), ::testing::StartsWith("year 116 "));
    EXPECT_THAT(FinalLine(2), ::testing::StartsWith("year 116 "));
}

TEST_F(NetPeerTest, TheClientsEndWhenTheServerProcessDies) {
    PlayThree(
        {"--states", "6", "--map", "50", "--players", "3", "--seed", "31337", "--years", "6", "--crash-at", "117"});
    EXPECT_EQ(peers[0]->exitCode, 70);
    EXPECT_EQ(peers[1]->exitCode, 0);
    EXPECT_EQ(peers[2]->exitCode, 0);
}

// The host's process dies in a middle year. Its player hosts again on the
// autosave it wrote before it sent that year and loads it when Dana is back,
// before Gleb; a stranger who comes first under Gleb's name gets no state.
// Gleb and Dana come back from the programs they played in, each to his own
// state, and the game goes on to its end alike on every peer. (Names of their
// own: the autosave is named after the players, and tests run side by side.)
TEST_F(NetPeerTest, AGameWhoseServerDiedGoesOnFromItsAutosaveWithEveryPlayerOnHisState) {
    const std::string autosave =
        QCoreApplication::applicationDirPath().toStdString() + "/save/autosave_Dana_Gleb_Olga.mvt";
    std::filesystem::remove(autosave);
    const QString first = Host({"--states", "6", "--map", "50", "--players", "3", "--seed", "6174", "--years", "5",
                                "--name", "Olga", "--crash-at", "117"});
    Join(first, "Gleb", {"--rejoin", "1"});
    Join(first, "Dana", {"--rejoin", "1"});
    Peer& gleb = *peers[1];
    Peer& dana = *peers[2];
    ASSERT_TRUE(peers[0]->process->waitForFinished(kLimitMs));
    ASSERT_EQ(peers[0]->process->exitCode(), 70);
    const std::string glebsState = WaitForLine(gleb, "rejoin state ");
    const std::string danasState = WaitForLine(dana, "rejoin state ");
    ASSERT_TRUE(std::filesystem::exists(autosave));

    const QString again = Host({"--players", "2", "--resume", QString::fromStdString(autosave), "--name", "Olga"});
    Peer& olga = *peers.back();
    Tell(dana, again);
    EXPECT_EQ(WaitForLine(olga, "loaded"), "loaded");
    Peer& stranger = Start({"--join", again, "--name", "Gleb", "--claim", "1"});
    EXPECT_EQ(WaitForLine(stranger, ""), "refused");
    Tell(gleb, again);
    Finish();

    for (Peer* peer : {&olga, &gleb, &dana}) {
        EXPECT_EQ(peer->exitCode, 0);
        EXPECT_THAT(WaitForLine(*peer, "year "), ::testing::StartsWith("year 120 hash "));
    }
    EXPECT_EQ(WaitForLine(gleb, "year "), WaitForLine(olga, "year "));
    EXPECT_EQ(WaitForLine(dana, "year "), WaitForLine(olga, "year "));
    EXPECT_EQ(WaitForLine(olga, "server "), "server alive");
    EXPECT_EQ("rejoin " + WaitForLine(gleb, "state "), glebsState);
    EXPECT_EQ("rejoin " + WaitForLine(dana, "state "), danasState);
    std::filesystem::remove(autosave);
}

// The hall's steps through the league client, then the game between two
// processes that tell the league what the lobby would.
TEST_F(NetPeerTest, ALeagueGameFromTheHallToItsReport) {
    LeagueTestServer league;
    LeagueURL = league.Url();
    const auto query = [](const std::string& text) { return QueryServer(LeagueURL, text); };
    EXPECT_EQ(PlayerNewAnswerText(query(PlayerNewRequest("Anna", "secret1"))), 3158);
    EXPECT_EQ(PlayerNewAnswerText(query(PlayerNewRequest("Boris", "secret2"))), 3158);
    const TGUID game = NewGUID();
    const std::string gameText = GUIDToStr(game);
    ASSERT_EQ(GameCreateAnswerText(query(GameCreateRequest("Duel", game, "127.0.0.1", "Anna", "secret1", "Russian"))),
              0);
    const std::vector<TInternetGamesUnit> listed = ParseGameRows(query(std::string(kGameListRequest)));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].GUID, game);
    ASSERT_EQ(PlayerCheckAnswerText(query(PlayerCheckRequest("Boris", "secret2"))), 0);
    LeagueURL.clear();

    // The first report is lost; the host's player agrees to send it again.
    league.Script("gameend", LeagueFault::EmptyAnswer, 1);
    const auto leagueArgs = [&](const std::string& address) {
        return QStringList{"--league",  QString::fromStdString(league.Url()),
                           "--game",    QString::fromStdString(gameText),
                           "--address", QString::fromStdString(address)};
    };
    const QString at = Host(QStringList{"--states", "4", "--map", "50", "--players", "2", "--seed", "2026", "--years",
                                        "3", "--name", "Anna", "--report-retries", "1"} +
                            leagueArgs("127.0.0.1"));
    // Joined where the league lists the host.
    Join(QString::fromStdString(listed[0].HostIP) + at.mid(at.indexOf(':')), "Boris", leagueArgs("127.0.0.1"));
    Finish();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
    EXPECT_THAT(FinalLine(0), ::testing::StartsWith("year 120 hash "));
    EXPECT_EQ(FinalLine(1), FinalLine(0));

    const std::vector<std::string> sent = league.Commands();
    const auto position = [&](const std::string& text) {
        return std::find(sent.begin(), sent.end(), text) - sent.begin();
    };
    using ::testing::Contains;
    EXPECT_THAT(sent, Contains("gameuserupdate;" + gameText + ";Anna;0"));
    EXPECT_THAT(sent, Contains("gameuserupdate;" + gameText + ";Boris;0"));
    EXPECT_THAT(sent, Contains("gameupdate;" + gameText + ";127.0.0.1;0;Russian"));
    EXPECT_THAT(sent, Contains("gameuserdelete;" + gameText + ";Boris"));
    // Both players with their results and whom they destroyed, sent twice alike; nobody left the game.
    const std::vector<std::string> reports = league.GameEndReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], reports[0]);
    EXPECT_THAT(reports[0], ::testing::MatchesRegex("gameend;[0-9A-F-]{36};(Anna|Boris);[02];[0-9]+;[A-Za-z,]*;"
                                                    "(Anna|Boris);[02];[0-9]+;[A-Za-z,]*"));
    EXPECT_THAT(reports[0], ::testing::HasSubstr(";Anna;"));
    EXPECT_THAT(reports[0], ::testing::HasSubstr(";Boris;"));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), reports[0]), 2);
    // The host's closed session ends the game in the league, after its report.
    const std::string destroy = "gamedestroy;" + gameText;
    ASSERT_THAT(sent, Contains(destroy));
    EXPECT_GT(position(destroy), position(reports[0]));
    EXPECT_TRUE(league.Games().empty());
}

// The server that leaves a league game hands it over; the peer that serves at
// the end reports it, with the leaver marked as having left, and ends it.
TEST_F(NetPeerTest, TheServerAtTheEndOfALeagueGameReportsIt) {
    LeagueTestServer league;
    const TGUID game = NewGUID();
    const std::string gameText = GUIDToStr(game);
    league.AddGame({"Duel", game, "127.0.0.1", 0, "Russian", {"Anna"}});
    const QStringList leagueArgs{"--league",  QString::fromStdString(league.Url()),
                                 "--game",    QString::fromStdString(gameText),
                                 "--address", "127.0.0.1"};
    const QString at = Host(QStringList{"--states", "6", "--map", "50", "--players", "3", "--seed", "777", "--years",
                                        "6", "--leave-at", "116", "--name", "Anna"} +
                            leagueArgs);
    Join(at, "Boris", leagueArgs);
    Join(at, "Vera", leagueArgs);
    Finish();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
    const std::vector<std::string> sent = league.Commands();
    const std::vector<std::string> reports = league.GameEndReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0],
                ::testing::MatchesRegex("gameend;[0-9A-F-]{36}(;(Anna;1|Boris;[02]|Vera;[02]);[0-9]+;[A-Za-z,]*){3}"));
    for (const char* name : {";Anna;1;", ";Boris;", ";Vera;"}) EXPECT_THAT(reports[0], ::testing::HasSubstr(name));
    const std::string destroy = "gamedestroy;" + gameText;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), destroy), 1);
    EXPECT_GT(std::find(sent.begin(), sent.end(), destroy), std::find(sent.begin(), sent.end(), reports[0]));
}

// The game's server leaves while the league holds its report, and hands the
// lobby on to the other player, who still reads the game's last screens. The
// league hears of the game once, as it ended, and of no year after its end.
TEST_F(NetPeerTest, AServerLeavingDuringItsReportLeavesOneTrueReport) {
    LeagueTestServer league;
    league.Script("gameend", LeagueFault::Slow);
    const TGUID game = NewGUID();
    league.AddGame({"Duel", game, "127.0.0.1", 0, "Russian", {"Clara"}});
    const QStringList leagueArgs{"--league",  QString::fromStdString(league.Url()),
                                 "--game",    QString::fromStdString(GUIDToStr(game)),
                                 "--address", "127.0.0.1"};
    const QString at = Host(QStringList{"--states", "4", "--map", "50", "--players", "2", "--seed", "31", "--years",
                                        "3", "--name", "Clara", "--leave-in-report", "1"} +
                            leagueArgs);
    Join(at, "Dmitri", leagueArgs + QStringList{"--slow-end", "1"});
    Finish();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(peers[i]->exitCode, 0) << i;
    const std::vector<std::string> reports = league.GameEndReports();
    ASSERT_EQ(reports.size(), 1u);
    // A draw in year 120: nobody left the game, nobody survived alone.
    EXPECT_THAT(reports[0], ::testing::MatchesRegex("gameend;[0-9A-F-]{36}(;(Clara|Dmitri);0;[0-9]+;[A-Za-z,]*){2}"));
    const std::vector<std::string> sent = league.Commands();
    const auto report = std::find(sent.begin(), sent.end(), reports[0]);
    for (auto later = report; later != sent.end(); ++later) {
        if (later->rfind("gameupdate;", 0) != 0) continue;
        EXPECT_THAT(*later, ::testing::HasSubstr(";0;Russian")) << *later;
    }
}

// A host with a player still to come, left behind by a test process that ends
// without its teardown (a crash, the runner's time limit).
void StartAHostAndEnd() {
    App();
    QProcess host;
    EndWithThisProcess(host);
    host.start(QCoreApplication::applicationDirPath() + "/marvolt-netpeer",
               {"--host", "0", "--states", "2", "--map", "50", "--players", "2", "--seed", "1"});
    if (!host.waitForReadyRead(kLimitMs)) std::_Exit(1);  // its port: the session is open
    std::_Exit(0);                                        // no teardown, no destructor to end it
}

// The host inherits one end of a pipe; the other end hears the end of the
// pipe only once every copy has gone, the host's too.
TEST(NetPeerProcessDeathTest, APeerEndsWithTheTestThatStartedIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_EXIT(StartAHostAndEnd(), ::testing::ExitedWithCode(0), "");
    close(ends[1]);
    pollfd end{ends[0], POLLIN, 0};
    EXPECT_EQ(poll(&end, 1, kLimitMs), 1) << "the peer outlived the test";
    close(ends[0]);
}

}  // namespace
}  // namespace mv::test
