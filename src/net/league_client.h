#pragma once
// The league client: requests posted to the league's web script and their
// answers, the background requests, the players of a listed game, the drop
// question and the report of a finished game.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/league_rows.h"
#include "support/worker_thread.h"

namespace mv {

// Posts the request text (UTF-8, sent as Windows-1251) and returns the text
// inside the answer's frame as it came (Windows-1251), empty on any failure.
// An empty request (one a name check refused) is not sent.
// Blocks the caller for at most the league's request deadline.
std::string QueryServer(std::string_view url, std::string_view text);

// The language field of requests: the current language's name.
std::string LeagueLanguage();

// Sends on a thread of its own and ignores the answer (the heartbeats).
void PostAsync(std::string url, std::string text);
// Waits for every request PostAsync started: the program lets none outlive it.
void WaitForAsyncPosts();
// The league game's server tells where its game is joined and how far it is
// ("gameupdate"), in the background.
void PostGameUpdate(int year);

// One request on its own thread, freeing itself when done.
class TQueryHttpThread : public TThreadEC {
public:
    TQueryHttpThread(std::string url, std::string text);
    ~TQueryHttpThread() override;

protected:
    void Execute() override;

private:
    std::string URL;
    std::string Text;
};

// The game hall's list request; Result is read once the thread has ended.
class TInternetGamesThread : public TThreadEC {
public:
    ~TInternetGamesThread() override;
    std::string URL;  // set before each start
    std::string Result;

protected:
    void Execute() override;
};

// The players of a listed game, as the league answers for it.
std::vector<TInternetUserUnit> LoadGameUserList(const TGUID& game);

// The questions of one drop-player menu. On the server of a league game the
// league decides; once it has failed to answer, the remaining questions are
// not sent, so that a dead league does not hold the window for minutes.
class TBreakPlayerQuestions {
public:
    bool CanBreakPlayer(std::string_view lowerCaseName);

private:
    bool leagueFailed_ = false;
};

// After a network game, on the server of a league game that its server did
// not close: reports the result until the league answers "ok" or the player
// answers No to the retry question.
void ReportGameEnd(bool closedByServer, const std::function<bool()>& askRetry);

}  // namespace mv
