#pragma once
// The lobby's league requests of a league game, through the league client:
// a player's arrival and departure, the server's announcements of the game,
// its end report and the drop menu's questions. Outside a league game it
// sends nothing and lets the server drop anybody. The report and the
// questions wait for their answers while the program's events go on.
#include <chrono>

#include "net/league_request.h"
#include "protocol/lobby_league.h"

namespace mv {

class TLobbyLeagueClient : public ILobbyLeague {
public:
    // The waits of the report and the drop menu, for the window to show them and to end them.
    TLeagueRequest& Waits() { return request_; }
    // Whether this peer hosts the session, asked once the session has settled
    // after the game's server left it (the new host may be this peer).
    std::function<bool()> HostsSession;
    // How long a departure's consequences get to settle before that question (tests shorten it).
    std::chrono::milliseconds SettleTime{1000};

    void SessionOpened(const std::string& localName) override;
    void LobbyShown() override;
    void ServerRoleArrived() override;
    void PlayerLeft(uint32_t id, const std::string& name) override;
    void SessionClosed() override;
    void GameEnded(const std::function<bool(const std::string& question)>& askRetry) override;
    std::function<bool(const std::string& lowerCaseName)> DropQuestions() override;

private:
    void MaybeServerGone(uint32_t leavingId);

    TLeagueRequest request_;
    QObject context_;  // the settled session's question goes through the event loop
};

}  // namespace mv
