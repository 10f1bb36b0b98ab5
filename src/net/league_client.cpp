/*
 * Builds and posts league requests, classifies their replies, and holds the two league exchanges
 * that affect play: the drop-player question and the end-of-game report. AskLeague converts the
 * text to Windows-1251, wraps it, posts it, and wipes both plain copies. A failed post gives
 * Unreachable and a reply without a frame gives NotLeague. The drop question and the report both
 * go through a TLeagueRequest, so they wait without blocking the window.
 */
#include "net/league_client.h"

#include <optional>

#include "engine/game_data.h"
#include "engine/league_game_end.h"
#include "net/http_post.h"
#include "net/league_request.h"
#include "protocol/net_game_values.h"
#include "support/text/language_file.h"
#include "support/text/win1251.h"
#include "support/wire/league_address.h"
#include "support/wire/league_commands.h"
#include "support/wire/league_encoding.h"
#include "support/wire/league_values.h"

namespace mv {
namespace {

bool OnLeagueServer() { return InternetGame && GameType == kNetServer; }

// Says why the report failed, a wrong address in the hall's words: the player
// decides whether another try can help.
std::string RetryQuestion(const std::string& answer, LeagueOutcome outcome) {
    // A non-empty answer here is never "ok", because ReportGameEnd returns on "ok". The league was
    // therefore reached and refused the report.
    if (!answer.empty()) return GetText(3266, "Сервер лиги ответил, но не принял итог игры. Отправить его еще раз?");
    if (outcome == LeagueOutcome::NotLeague)
        return WrongLeagueAddressText() + "\n" + GetText(3276, "Отправить итог игры еще раз?");
    // Covers an empty answer from a post that failed.
    return GetText(3175, "Ошибка соединения с Internet сервером. Повторить?");
}

}  // namespace

TLeagueReply AskLeague(std::string_view url, std::string_view text, HttpCancel* cancel) {
    return AskLeague(url, text, cancel, LeagueHttpLimits());
}

TLeagueReply AskLeague(std::string_view url, std::string_view text, HttpCancel* cancel, const HttpLimits& limits) {
    // Nothing is sent, and the reply keeps its defaults: Unreachable with empty text.
    if (text.empty()) return {};
    std::string body = Utf8ToWin1251(text);
    std::string request = RequestBody(body);
    WipeSecret(body);
    std::string reply;
    // Registered only when a cancel exists, and only for the duration of the post. Its destructor
    // unregisters it when this function returns.
    std::optional<TLeagueTransfer> abortable;  // the program's end does not wait for it
    if (cancel) abortable.emplace(*cancel);
    const bool ok = HttpPost(url, request, reply, limits, cancel);
    WipeSecret(request);
    if (!ok) return {};
    // The post succeeded but the reply has no frame, so the server answered but is not a league.
    if (!HasFrame(reply)) return {LeagueOutcome::NotLeague, {}};
    return {LeagueOutcome::Answered, std::string(FramedText(reply))};
}

std::string QueryServer(std::string_view url, std::string_view text, HttpCancel* cancel) {
    return AskLeague(url, text, cancel).text;
}

std::string LeagueLanguage() { return GetText(3179, "Russian"); }

std::string WrongLeagueAddressText() {
    return GetText(3275, "Сервер лиги не понял запрос: проверьте адрес лиги в настройках.");
}

// Gives 0 when no net game is running or the running game has ended.
int LeagueYear() { return NetGameRunning != 0 && !RunningGameHasEnded() ? Year : 0; }

bool TBreakPlayerQuestions::CanBreakPlayer(std::string_view lowerCaseName) {
    if (!OnLeagueServer()) return true;
    const std::string request = CanBreakPlayerRequest(NetGameGUID, lowerCaseName);
    // A name refused by the request builder, or a league that already failed in this menu, refuses
    // the drop without sending anything.
    if (leagueFailed_ || request.empty()) return false;
    const std::optional<std::string> answer = request_.Ask(LeagueURL, request);
    // A nullopt (cancelled, or the object was busy) or an empty answer marks the league as failed
    // for the rest of this menu. Only an answer of exactly "1" allows the drop.
    leagueFailed_ = !answer || answer->empty();
    return answer == "1";
}

void ReportGameEnd(bool closedByServer, TLeagueRequest& request,
                   const std::function<bool(const std::string&)>& askRetry) {
    if (!InternetGame || !ReportsGameEnd || closedByServer) return;
    const std::string text = GameEndRequest(mGos, StateCount, GameId);
    while (true) {
        // Waits for every announcement queued before it, so the report reaches the league after
        // the game's last update.
        const std::optional<std::string> answer = request.Ask(LeagueURL, text, LeagueOrder::AfterAnnouncements);
        // nullopt means the wait was given up or the object was busy; either ends the report
        // without asking the player.
        if (!answer || *answer == "ok") return;
        if (!askRetry(RetryQuestion(*answer, request.Outcome()))) return;
    }
}

}  // namespace mv
