#pragma once
// A league web script for the tests and for trying a league game on one
// computer (marvolt-league): an HTTP server on 127.0.0.1, on a thread of its
// own so that a test's thread may block on it. It keeps the league's commands
// over an in-memory store, writes down each request it decodes, and fails any
// command in a scripted way.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "support/guid.h"

namespace mv::test {

enum class LeagueFault {
    None,
    Unauthorized,             // status 401 around a proper answer
    NotFoundWithAnswer,       // status 404 around a proper answer
    NotFoundWithoutFrame,     // status 404 and a web server's page, as for a wrong path
    ServerErrorWithoutFrame,  // status 500 and a page without the frame
    NoFrame,                  // the answer without "msg=" ... "msgend"
    JunkAroundFrame,          // text before the frame and a second frame after it
    EmptyAnswer,              // "msg=msgend"
    Stall,                    // never a byte of answer
    Slow,                     // the proper answer, a second late
    Refused,                  // a proper frame around "error"
    Trickle,                  // a proper answer, one byte at a time, for ever
    Oversize,                 // a proper answer padded past 1 MiB, no length given
    UntilClose,               // a proper answer in a body the close ends, no length given
    Chunked,                  // a proper answer in small chunks
    EndlessChunks,  // a proper answer in chunks, then 1 MiB chunks as fast as the client takes them, until 1 GiB or the
                    // client goes
    CloseConnection,  // the connection closed in the middle of the answer
    HostileRows,      // list rows meant to break a parser
    TenThousandRows,  // 10,000 proper list rows
};

struct LeagueRequestSeen {
    std::string text;       // decoded, as the client wrote it
    bool overtook = false;  // came while an earlier request still waited for its answer
    std::string method;
    std::string userAgent;
    std::string contentType;
};

struct LeagueGame {
    std::string name;
    TGUID guid{};
    std::string hostIP;
    int year = 0;
    std::string language;
    std::vector<std::string> users;
    int updates = 0;  // "gameupdate" heartbeats received
};

class LeagueTestServer {
public:
    static constexpr int kAlways = -1;

    // On `port` of 127.0.0.1, or a free one (0); Port() is 0 when it could not listen.
    explicit LeagueTestServer(uint16_t port = 0);
    ~LeagueTestServer();
    LeagueTestServer(const LeagueTestServer&) = delete;
    LeagueTestServer& operator=(const LeagueTestServer&) = delete;

    // "http://127.0.0.1:PORT/marvolt.php"
    std::string Url() const;
    uint16_t Port() const;

    // The next `times` requests of a command word ("gamelist", "gameend", ...) fail so.
    void Script(std::string_view command, LeagueFault fault, int times = kAlways);

    std::vector<LeagueRequestSeen> Requests() const;
    std::vector<std::string> Commands() const;
    // Waits until `count` requests have arrived; the limit only turns a fault into a failure.
    bool WaitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

    void AddPlayer(const std::string& name, const std::string& password, double rating = 1500);
    void AddGame(const LeagueGame& game);
    std::vector<LeagueGame> Games() const;
    bool HasPlayer(const std::string& name) const;
    std::vector<std::string> GameEndReports() const;
    double Rating(const std::string& name) const;
    // Told each request as it is handled, in one line: its text (a password
    // starred) and the answer.
    std::function<void(const std::string& line)> OnRequest;
    // Bytes of answers the client's connection took in (EndlessChunks).
    uint64_t BytesStreamed() const { return streamed_; }
    void CountStreamed(uint64_t bytes) { streamed_ += bytes; }

    // The text of a request's answer, and the faults: run on the server's thread.
    struct Reply {
        std::string answer;
        LeagueFault fault = LeagueFault::None;
    };
    Reply Handle(LeagueRequestSeen request);
    // An answer went out (or its connection went).
    void Answered();

private:
    struct Player {
        std::string password;
        double rating = 0;
    };
    class Thread;

    std::string Answer(const std::vector<std::string>& fields);
    void RateGame(const std::vector<std::string>& fields);
    LeagueGame* FindGame(const std::string& guidText);
    LeagueFault TakeFault(const std::string& command);

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<LeagueRequestSeen> requests_;
    int unanswered_ = 0;
    std::map<std::string, std::pair<LeagueFault, int>> faults_;
    std::map<std::string, Player> players_;  // by lower-case name
    std::vector<LeagueGame> games_;
    std::vector<std::string> gameEnds_;
    // The rating changes of each map's report: a later report of the same map replaces them.
    std::map<std::string, std::map<std::string, double>> ratedGames_;
    std::atomic<uint64_t> streamed_{0};
    std::unique_ptr<Thread> thread_;
};

// The rows HostileRows sends for "gamelist": only "Good" and "Huge" are sound.
extern const std::string_view kHostileGameRows;
// ... and for "gameuserlist": "Anna", "Vera" and "Big" can be read.
extern const std::string_view kHostileUserRows;

}  // namespace mv::test
