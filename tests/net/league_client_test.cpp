// The league client against the league test server on loopback: every
// command with its answer and its effect on the league, the background
// requests, and each way a league can fail, which must end within the
// request's deadline with an empty answer (the hall's text 3150), told apart
// from a server that answers but is no league (a wrong address).
#include "net/league_client.h"

#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>

#include "engine/game_data.h"
#include "league_test_server.h"
#include "net/http_post.h"
#include "net/league_request.h"
#include "net_test_support.h"
#include "protocol/net_game_values.h"
#include "support/child_process.h"
#include "support/wire/league_address.h"
#include "support/wire/league_commands.h"
#include "support/wire/league_values.h"

namespace mv::test {
namespace {

using ::testing::ElementsAre;

const TGUID kGame = StrToGUID("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");

class LeagueClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetTestApp();
        ResetGameData();
        LeagueURL = league_->Url();
        NetGameGUID = kGame;
        threadsAtStart_ = ThreadsOfThisProcess();
    }
    void TearDown() override {
        WaitForAsyncPosts();
        // Every thread the requests started, Qt's included, has ended before the next test or the exit.
        EXPECT_TRUE(ProcessEventsUntil([&] { return ThreadsOfThisProcess() <= threadsAtStart_; }, 30000));
        LeagueHttpLimits() = HttpLimits{};
        LeagueURL.clear();
        ResetGameData();
        ResetNetGameValues();
    }
    // The league game's server, as the lobby and the end report see it.
    static void BeLeagueServer() {
        InternetGame = 1;
        GameType = kNetServer;
        ReportsGameEnd = true;
    }
    std::string Query(const std::string& text) { return QueryServer(LeagueURL, text); }
    std::vector<TInternetUserUnit> Users() { return ParseUserRows(Query(GameUserListRequest(kGame))); }

    // Made once the application exists: its thread runs an event loop.
    std::unique_ptr<LeagueTestServer> league_ = (NetTestApp(), std::make_unique<LeagueTestServer>());
    LeagueTestServer& league = *league_;
    size_t threadsAtStart_ = 0;
};

TEST_F(LeagueClientTest, RegisterCreateListAndLeave) {
    EXPECT_EQ(PlayerNewAnswerText(Query(PlayerNewRequest("Anna", "secret1"))), 3158);
    EXPECT_TRUE(league.HasPlayer("Anna"));
    EXPECT_EQ(PlayerNewAnswerText(Query(PlayerNewRequest("Anna", "other"))), 3157);
    league.AddPlayer("Boris", "pw2", 1612.5);

    EXPECT_EQ(PlayerCheckAnswerText(Query(PlayerCheckRequest("Anna", "secret1"))), 0);
    EXPECT_EQ(PlayerCheckAnswerText(Query(PlayerCheckRequest("Anna", "wrong"))), 3160);
    EXPECT_EQ(PlayerCheckAnswerText(Query(PlayerCheckRequest("Nobody", "pw"))), 3159);

    EXPECT_EQ(GameListAnswerText(Query(std::string(kGameListRequest))), 0);
    EXPECT_TRUE(ParseGameRows(Query(std::string(kGameListRequest))).empty());
    EXPECT_EQ(GameListAnswerText(Query("gamelist;4.4")), 3151);

    const std::string create = GameCreateRequest("Big war", kGame, "10.0.0.5", "Anna", "secret1", "Russian");
    EXPECT_EQ(GameCreateAnswerText(Query(create)), 0);
    EXPECT_EQ(GameCreateAnswerText(Query(create)), 3161);
    EXPECT_EQ(GameCreateAnswerText(Query(GameCreateRequest("Other", NewGUID(), "1.1.1.1", "Anna", "x", "R"))), 3160);

    Query(GameUserUpdateRequest(kGame, "Boris"));
    const auto games = ParseGameRows(Query(std::string(kGameListRequest)));
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].Name, "Big war");
    EXPECT_EQ(games[0].GUID, kGame);
    EXPECT_EQ(games[0].HostIP, "10.0.0.5");
    EXPECT_EQ(games[0].Players, 2);

    const auto users = Users();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[1].N, 2);
    EXPECT_EQ(users[1].Name, "Boris");
    EXPECT_DOUBLE_EQ(users[1].Rating, 1612.5);

    const size_t sent = league.Requests().size();
    EXPECT_EQ(Query(GameUserDeleteRequest(kGame, "Bo;ris")), "");  // refused before anything is sent
    EXPECT_EQ(league.Requests().size(), sent);
    Query(GameUserDeleteRequest(kGame, "Boris"));
    EXPECT_THAT(league.Games()[0].users, ElementsAre("Anna"));
    Query(GameDestroyRequest(kGame));
    EXPECT_TRUE(league.Games().empty());

    // Every request is a form POST from "Marvolt".
    for (const LeagueRequestSeen& request : league.Requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.userAgent, "Marvolt");
        EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    }
}

TEST_F(LeagueClientTest, AnnouncementsReachTheLeagueOneAfterAnotherInTheirOrder) {
    league.AddGame({"Big war", kGame, "10.0.0.5", 0, "Russian", {"Anna"}});
    // The first answer comes late: nothing made after it may arrive before it is answered.
    league.Script("gameupdate", LeagueFault::Slow, 1);
    PostAsync(LeagueURL, GameUpdateRequest(kGame, "10.0.0.7", 14, LeagueLanguage()));
    PostAsync(LeagueURL, GameUserDeleteRequest(kGame, "Anna"));
    PostAsync(LeagueURL, GameDestroyRequest(kGame));
    // So does the game's report, made after them.
    TLeagueRequest report;
    EXPECT_EQ(report.Ask(LeagueURL, "gameend;" + GUIDToStr(kGame), LeagueOrder::AfterAnnouncements), "ok");
    WaitForAsyncPosts();
    EXPECT_THAT(league.Commands(),
                ElementsAre(GameUpdateRequest(kGame, "10.0.0.7", 14, "Russian"), GameUserDeleteRequest(kGame, "Anna"),
                            GameDestroyRequest(kGame), "gameend;" + GUIDToStr(kGame)));
    for (const LeagueRequestSeen& request : league.Requests()) EXPECT_FALSE(request.overtook) << request.text;
    EXPECT_TRUE(league.Games().empty());
}

// A league that stalls every announcement, with five of them queued: a
// request a window waits for passes them, and the report, which waits for
// them, gives up within its own deadline.
TEST_F(LeagueClientTest, AWaitedRequestKeepsItsDeadlineWhateverTheQueueHolds) {
    LeagueHttpLimits().transferTimeout = std::chrono::milliseconds(1000);
    LeagueHttpLimits().deadline = std::chrono::milliseconds(2000);
    league.Script("gameupdate", LeagueFault::Stall);
    for (int year = 1; year <= 5; ++year) PostAsync(LeagueURL, GameUpdateRequest(kGame, "10.0.0.7", year, "Russian"));
    TLeagueRequest request;
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(request.Ask(LeagueURL, std::string(kGameListRequest)), "0");
    EXPECT_LT(waited.elapsed(), 1000);
    waited.restart();
    EXPECT_EQ(request.Ask(LeagueURL, "gameend;" + GUIDToStr(kGame), LeagueOrder::AfterAnnouncements), "");
    EXPECT_GE(waited.elapsed(), 1900);
    EXPECT_LT(waited.elapsed(), 3000);
    WaitForAsyncPosts();
    const std::vector<std::string> sent = league.Commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(kGameListRequest)), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "gameend;" + GUIDToStr(kGame)), 0);
}

// The program's end gives the league a moment, then drops what is queued and
// aborts what is on its way: with a stalling league it ends at once.
TEST_F(LeagueClientTest, TheProgramsEndGivesUpWhatTheLeagueHasNotTaken) {
    league.Script("gameupdate", LeagueFault::Stall);
    for (int year = 1; year <= 3; ++year) PostAsync(LeagueURL, GameUpdateRequest(kGame, "10.0.0.7", year, "Russian"));
    ASSERT_TRUE(league.WaitForRequests(1));
    QElapsedTimer waited;
    waited.start();
    EndLeagueWork(std::chrono::milliseconds(300));
    EXPECT_LT(waited.elapsed(), 2000);
    EXPECT_THAT(league.Commands(), ElementsAre(GameUpdateRequest(kGame, "10.0.0.7", 1, "Russian")));
    // The league is there for the next announcements.
    league.Script("gameupdate", LeagueFault::None);
    PostAsync(LeagueURL, GameUpdateRequest(kGame, "10.0.0.7", 4, "Russian"));
    WaitForAsyncPosts();
    EXPECT_EQ(league.Commands().back(), GameUpdateRequest(kGame, "10.0.0.7", 4, "Russian"));
}

TEST_F(LeagueClientTest, ARequestAnswersThroughTheEventLoopAndACancelDropsIt) {
    TLeagueRequest request;
    std::vector<bool> waits;
    request.OnWaiting = [&](bool waiting) { waits.push_back(waiting); };
    std::vector<std::string> answers;
    const auto keep = [&](const std::string& answer) { answers.push_back(answer); };

    ASSERT_TRUE(request.Start(LeagueURL, std::string(kGameListRequest), keep));
    EXPECT_FALSE(request.Start(LeagueURL, std::string(kGameListRequest), keep));  // one at a time
    EXPECT_TRUE(request.Busy());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !request.Busy(); }));
    EXPECT_THAT(answers, ElementsAre("0"));
    EXPECT_THAT(waits, ElementsAre(true, false));

    // A stalled league: the cancel ends the wait at once and the answer never comes.
    league.Script("gamelist", LeagueFault::Stall, 1);
    ASSERT_TRUE(request.Start(LeagueURL, std::string(kGameListRequest), keep));
    ASSERT_TRUE(league.WaitForRequests(2));
    request.Cancel();
    EXPECT_FALSE(request.Busy());
    WaitForAsyncPosts();  // the transfer was aborted: no deadline to sit out
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.size(), 1u);

    // Asking waits while the events go on, and a cancel from inside the wait ends it.
    EXPECT_EQ(request.Ask(LeagueURL, std::string(kGameListRequest)), "0");
    league.Script("gamelist", LeagueFault::Stall, 1);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == 5) request.Cancel();
    });
    ticker.start(10);
    EXPECT_EQ(request.Ask(LeagueURL, std::string(kGameListRequest)), std::nullopt);
    EXPECT_EQ(ticks, 5);
}

TEST_F(LeagueClientTest, EveryFaultEndsInAnEmptyAnswerWithinTheDeadlineAndSaysWhy) {
    // Short limits keep the stalls short; the outcome, not the time, is checked. A league
    // that answers keeps the usual limits, so that a busy machine still gets the answer.
    const HttpLimits stallLimits{std::chrono::milliseconds(400), std::chrono::milliseconds(1200), 1 << 20};
    league.AddPlayer("Anna", "pw");
    using enum LeagueOutcome;
    const struct {
        LeagueFault fault;
        std::string answer;
        LeagueOutcome outcome;
    } cases[] = {
        {LeagueFault::Unauthorized, "", Unreachable},
        {LeagueFault::NotFoundWithAnswer, "ok", Answered},  // a status other than 401 still carries the answer
        {LeagueFault::NotFoundWithoutFrame, "", NotLeague},
        {LeagueFault::ServerErrorWithoutFrame, "", NotLeague},
        {LeagueFault::NoFrame, "", NotLeague},
        {LeagueFault::JunkAroundFrame, "ok", Answered},
        {LeagueFault::EmptyAnswer, "", Answered},  // a league's frame, though nothing in it
        {LeagueFault::Stall, "", Unreachable},
        {LeagueFault::Trickle, "", Unreachable},
        {LeagueFault::Oversize, "", Unreachable},
        {LeagueFault::UntilClose, "ok", Answered},
        {LeagueFault::Chunked, "ok", Answered},
        {LeagueFault::CloseConnection, "", Unreachable},
    };
    for (const auto& c : cases) {
        league.Script("playercheck", c.fault, 1);
        const bool stalls = c.fault == LeagueFault::Stall || c.fault == LeagueFault::Trickle;
        LeagueHttpLimits() = stalls ? stallLimits : HttpLimits{};
        const TLeagueReply reply = AskLeague(LeagueURL, PlayerCheckRequest("Anna", "pw"));
        EXPECT_EQ(reply.text, c.answer) << static_cast<int>(c.fault);
        EXPECT_EQ(reply.outcome, c.outcome) << static_cast<int>(c.fault);
        EXPECT_EQ(PlayerCheckAnswerText(reply.text), c.answer.empty() ? 3150 : 0) << static_cast<int>(c.fault);
    }
    // The league is fine again afterwards.
    EXPECT_EQ(Query(PlayerCheckRequest("Anna", "pw")), "ok");
}

TEST_F(LeagueClientTest, AnEndlessChunkedAnswerIsReadOnlyUpToTheCap) {
    league.Script("gamelist", LeagueFault::EndlessChunks, 1);
    EXPECT_EQ(Query(std::string(kGameListRequest)), "");
    // The cap and what the two sockets' buffers hold: far from the 1 GiB offered.
    EXPECT_LT(league.BytesStreamed(), uint64_t{32} << 20);
    EXPECT_EQ(GameListAnswerText(Query(std::string(kGameListRequest))), 0);
}

TEST_F(LeagueClientTest, AddressesThatReachNoLeague) {
    LeagueHttpLimits() = HttpLimits{std::chrono::milliseconds(400), std::chrono::milliseconds(1200), 1 << 20};
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string nobody = "127.0.0.1:" + std::to_string(closed.serverPort()) + "/marvolt.php";
    closed.close();
    const std::string port = league.Url().substr(league.Url().rfind(':'));
    for (const std::string& url :
         {"http://" + nobody, "https://" + nobody, nobody, std::string("ftp://127.0.0.1" + port),
          std::string("file:///etc/passwd"), std::string("http:///marvolt.php"), std::string("")}) {
        const TLeagueReply reply = AskLeague(url, kGameListRequest);
        EXPECT_EQ(reply.outcome, LeagueOutcome::Unreachable) << url;
        EXPECT_EQ(GameListAnswerText(reply.text), 3150) << url;
    }
    // The league's server without its script's path, or another path: a web
    // server answers (here 400) but no league, which is the address's fault.
    const std::string site = league.Url().substr(0, league.Url().rfind('/'));
    for (const std::string& url : {site, site + "/", site + "/index.php"}) {
        const TLeagueReply reply = AskLeague(url, kGameListRequest);
        EXPECT_EQ(reply.outcome, LeagueOutcome::NotLeague) << url;
        EXPECT_EQ(GameListAnswerText(reply.text), 3150) << url;
    }
    EXPECT_TRUE(league.Requests().empty());
}

TEST_F(LeagueClientTest, HostileAndLongLists) {
    league.Script("gamelist", LeagueFault::HostileRows, 1);
    const auto games = ParseGameRows(Query(std::string(kGameListRequest)));
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].Name, "Good");
    EXPECT_EQ(games[1].Name, "Huge");
    EXPECT_EQ(games[1].Year, INT32_MAX);

    league.Script("gameuserlist", LeagueFault::HostileRows, 1);
    const auto users = Users();
    ASSERT_EQ(users.size(), 1u);  // the other rows lack a field, an end or plainly written numbers
    EXPECT_EQ(users[0].Name, "Anna");

    league.Script("gamelist", LeagueFault::TenThousandRows, 1);
    EXPECT_EQ(ParseGameRows(Query(std::string(kGameListRequest))).size(), 10000u);
    league.Script("gameuserlist", LeagueFault::TenThousandRows, 1);
    EXPECT_EQ(Users().size(), 10000u);
}

TEST_F(LeagueClientTest, DropQuestionsStopAtTheFirstFailure) {
    league.AddGame({"Big war", kGame, "10.0.0.5", 0, "Russian", {"Anna", "Boris"}});
    TLeagueRequest request;
    {
        TBreakPlayerQuestions menu(request);  // not a league game's server: anybody may be dropped, nothing is asked
        EXPECT_TRUE(menu.CanBreakPlayer("boris"));
        EXPECT_TRUE(league.Requests().empty());
    }
    BeLeagueServer();
    TBreakPlayerQuestions menu(request);
    EXPECT_TRUE(menu.CanBreakPlayer("boris"));
    EXPECT_FALSE(menu.CanBreakPlayer("vera"));
    EXPECT_FALSE(menu.CanBreakPlayer("bad;name"));  // never sent
    EXPECT_THAT(league.Commands(), ElementsAre("canbreakplayer;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;boris",
                                               "canbreakplayer;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;vera"));

    league.Script("canbreakplayer", LeagueFault::CloseConnection);
    TBreakPlayerQuestions deadLeague(request);
    EXPECT_FALSE(deadLeague.CanBreakPlayer("anna"));
    EXPECT_FALSE(deadLeague.CanBreakPlayer("boris"));
    EXPECT_EQ(league.Requests().size(), 3u);
}

TEST_F(LeagueClientTest, GameEndReportWithItsRetry) {
    StateCount = 2;
    mGos[1].StartPlayerName.assign("Anna");
    mGos[1].PlayerName.assign("Anna");
    mGos[1].Alive = 1;
    mGos[2].StartPlayerName.assign("Boris");
    const std::string report = "gameend;" + GUIDToStr(GameId) + ";Anna;2;0;;Boris;1;0;";
    std::vector<std::string> questions;
    const auto retry = [&](const std::string& question) {
        questions.push_back(question);
        return questions.size() < 3;
    };
    TLeagueRequest request;

    ReportGameEnd(false, request, retry);  // not a league game's server
    BeLeagueServer();
    ReportGameEnd(true, request, retry);  // closed by its server
    EXPECT_TRUE(league.Requests().empty());

    // The question says what went wrong: no answer at all, a server that is no league (the
    // hall's words for a wrong address), or an answer that is not "ok".
    league.Script("gameend", LeagueFault::CloseConnection, 1);
    ReportGameEnd(false, request, retry);
    league.Script("gameend", LeagueFault::NotFoundWithoutFrame, 1);
    ReportGameEnd(false, request, retry);
    league.Script("gameend", LeagueFault::Refused);
    ReportGameEnd(false, request, retry);  // the third question is answered No
    EXPECT_THAT(questions, ElementsAre("Ошибка соединения с Internet сервером. Повторить?",
                                       "Сервер лиги не понял запрос: проверьте адрес лиги в настройках.\n"
                                       "Отправить итог игры еще раз?",
                                       "Сервер лиги ответил, но не принял итог игры. Отправить его еще раз?"));
    EXPECT_THAT(league.GameEndReports(), ElementsAre(report, report, report, report, report));
}

// marvolt-league: the same league as a program on the port it is given,
// keeping what it is told while it runs.
TEST(LeagueProgram, ServesTheLeagueOnItsPort) {
    NetTestApp();
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    const QString program = QCoreApplication::applicationDirPath() + "/marvolt-league";

    QProcess refused;
    for (const QStringList& args :
         {QStringList{}, QStringList{"--port", "0"}, QStringList{"--port", "70000"}, QStringList{"--port", "12x"}}) {
        refused.start(program, args);
        ASSERT_TRUE(refused.waitForFinished(30000));
        EXPECT_EQ(refused.exitCode(), 2) << args.join(' ').toStdString();
    }

    QProcess league;
    EndWithThisProcess(league);
    league.start(program, {"--port", port});
    ASSERT_TRUE(league.waitForReadyRead(30000));
    const std::string url = "http://127.0.0.1:" + port.toStdString() + "/marvolt.php";
    EXPECT_THAT(league.readLine().toStdString(), ::testing::StartsWith("league at " + url));
    EXPECT_EQ(QueryServer(url, PlayerNewRequest("Anna", "secret")), "ok");
    EXPECT_EQ(QueryServer(url, GameCreateRequest("Big war", kGame, "127.0.0.1", "Anna", "secret", "Russian")), "ok");
    const auto games = ParseGameRows(QueryServer(url, kGameListRequest));
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].Name, "Big war");
    EXPECT_EQ(games[0].GUID, kGame);

    // A won game moves the ratings, whichever way the report is sent again.
    EXPECT_EQ(QueryServer(url, PlayerNewRequest("Boris", "secret")), "ok");
    QueryServer(url, GameUserUpdateRequest(kGame, "Boris"));
    const std::string report = "gameend;" + GUIDToStr(NewGUID()) + ";Anna;2;1;Boris;Boris;0;0;";
    for (int sent = 0; sent < 2; ++sent) EXPECT_EQ(QueryServer(url, report), "ok");
    const auto users = ParseUserRows(QueryServer(url, GameUserListRequest(kGame)));
    ASSERT_EQ(users.size(), 2u);
    EXPECT_DOUBLE_EQ(users[0].Rating, 1516);
    EXPECT_DOUBLE_EQ(users[1].Rating, 1484);

    // Each request it took, in a line, passwords starred.
    league.kill();
    league.waitForFinished();
    const std::string log = league.readAll().toStdString();
    EXPECT_THAT(log, ::testing::HasSubstr("playernew;Anna;*** -> ok\n"));
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("secret")));
    EXPECT_THAT(log, ::testing::HasSubstr(report + " -> ok\n"));
    EXPECT_THAT(log, ::testing::HasSubstr("gamelist;4.5f -> Big war;"));
}

}  // namespace
}  // namespace mv::test
