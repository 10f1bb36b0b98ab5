#pragma once
// The league client: requests posted to the league's web script and their
// answers, the background requests, the players of a listed game, the drop
// question and the report of a finished game.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/league_announcements.h"
#include "support/wire/league_rows.h"

namespace mv {

class HttpCancel;
struct HttpLimits;
class TLeagueRequest;

// How a request ended. A server that answers without the league's frame (a
// web server's error page for a wrong path, say) is no league: its address
// is wrong, which the player is told apart from a league out of reach.
enum class LeagueOutcome { Answered, Unreachable, NotLeague };

struct TLeagueReply {
    LeagueOutcome outcome = LeagueOutcome::Unreachable;
    std::string text;  // inside the frame, empty unless Answered
};

// Posts the request text (UTF-8, sent as Windows-1251) and returns the text
// inside the answer's frame as it came (Windows-1251). An empty request (one
// a name check refused) is not sent. Blocks the calling thread for at most
// the league's request deadline: windows go through TLeagueRequest.
TLeagueReply AskLeague(std::string_view url, std::string_view text, HttpCancel* cancel = nullptr);
// The same within other limits (what is left of a request's deadline).
TLeagueReply AskLeague(std::string_view url, std::string_view text, HttpCancel* cancel, const HttpLimits& limits);
// The same, only the text: empty on any failure.
std::string QueryServer(std::string_view url, std::string_view text, HttpCancel* cancel = nullptr);

// The language field of requests: the current language's name.
std::string LeagueLanguage();
// What a player is told when a server answered without the league's frame
// (LeagueOutcome::NotLeague): the league's address is wrong.
std::string WrongLeagueAddressText();

// The year a league lists: the running game's, 0 while the game waits in its
// lobby or once its end is known here.
int LeagueYear();

// The questions of one drop-player menu. On the server of a league game the
// league decides; once it has failed to answer, or the wait was given up,
// the remaining questions are not sent, so that a dead league does not hold
// the menu for minutes.
class TBreakPlayerQuestions {
public:
    explicit TBreakPlayerQuestions(TLeagueRequest& request) : request_(request) {}
    bool CanBreakPlayer(std::string_view lowerCaseName);

private:
    TLeagueRequest& request_;
    bool leagueFailed_ = false;
};

// After a network game, on the peer that served a league game when it ended
// (ReportsGameEnd), unless its server closed it: reports the result until the league answers "ok", the player
// answers No to the retry question (which says what went wrong: no league
// reached, a wrong address, or a refusal) or the wait is given up.
void ReportGameEnd(bool closedByServer, TLeagueRequest& request,
                   const std::function<bool(const std::string&)>& askRetry);

}  // namespace mv
