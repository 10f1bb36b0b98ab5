#include "net/league_client.h"

#include <condition_variable>
#include <mutex>

#include "engine/game_data.h"
#include "engine/league_game_end.h"
#include "net/http_post.h"
#include "support/language_file.h"
#include "support/league_address.h"
#include "support/league_commands.h"
#include "support/league_encoding.h"
#include "support/league_values.h"
#include "support/win1251.h"

namespace mv {
namespace {

std::mutex postsMutex;
std::condition_variable postsEnded;
int runningPosts = 0;

bool OnLeagueServer() { return InternetGame && GameType == kNetServer; }

}  // namespace

std::string QueryServer(std::string_view url, std::string_view text) {
    if (text.empty()) return {};
    std::string body = Utf8ToWin1251(text);
    std::string request = RequestBody(body);
    WipeSecret(body);
    std::string reply;
    const bool ok = HttpPost(url, request, reply, LeagueHttpLimits());
    WipeSecret(request);
    if (!ok) return {};
    return std::string(FramedText(reply));
}

std::string LeagueLanguage() { return GetText(3179, "Russian"); }

void PostAsync(std::string url, std::string text) {
    if (text.empty()) return;
    {
        std::lock_guard lock(postsMutex);
        ++runningPosts;
    }
    auto* thread = new TQueryHttpThread(std::move(url), std::move(text));
    thread->FreeOnTerminate = true;
    thread->Start();
}

void WaitForAsyncPosts() {
    std::unique_lock lock(postsMutex);
    postsEnded.wait(lock, [] { return runningPosts == 0; });
}

void PostGameUpdate(int year) {
    PostAsync(LeagueURL, GameUpdateRequest(NetGameGUID, LocalIPAddress, year, LeagueLanguage()));
}

TQueryHttpThread::TQueryHttpThread(std::string url, std::string text) : URL(std::move(url)), Text(std::move(text)) {}

TQueryHttpThread::~TQueryHttpThread() { StopAndWait(); }

void TQueryHttpThread::Execute() {
    QueryServer(URL, Text);
    std::lock_guard lock(postsMutex);
    --runningPosts;
    postsEnded.notify_all();
}

TInternetGamesThread::~TInternetGamesThread() { StopAndWait(); }

void TInternetGamesThread::Execute() { Result = QueryServer(URL, kGameListRequest); }

std::vector<TInternetUserUnit> LoadGameUserList(const TGUID& game) {
    return ParseUserRows(QueryServer(LeagueURL, GameUserListRequest(game)));
}

bool TBreakPlayerQuestions::CanBreakPlayer(std::string_view lowerCaseName) {
    if (!OnLeagueServer()) return true;
    const std::string request = CanBreakPlayerRequest(NetGameGUID, lowerCaseName);
    if (leagueFailed_ || request.empty()) return false;
    const std::string answer = QueryServer(LeagueURL, request);
    leagueFailed_ = answer.empty();
    return answer == "1";
}

void ReportGameEnd(bool closedByServer, const std::function<bool()>& askRetry) {
    if (!OnLeagueServer() || closedByServer) return;
    const std::string text = GameEndRequest(mGos, StateCount, GameId);
    while (QueryServer(LeagueURL, text) != "ok")
        if (!askRetry()) return;
}

}  // namespace mv
