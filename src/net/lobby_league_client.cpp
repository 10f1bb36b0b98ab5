#include "net/lobby_league_client.h"

#include <QObject>

#include <memory>

#include "engine/game_data.h"
#include "net/league_client.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "support/league_address.h"
#include "support/league_commands.h"
#include "support/league_values.h"
#include "support/win1251.h"

namespace mv {
namespace {

bool InLeague() { return InternetGame != 0; }
bool LeagueServer() { return InLeague() && GameType == kNetServer; }

}  // namespace

void TLobbyLeagueClient::SessionOpened(const std::string& localName) {
    if (InLeague()) PostAsync(LeagueURL, GameUserUpdateRequest(NetGameGUID, localName));
}

void TLobbyLeagueClient::LobbyShown() {
    if (LeagueServer()) PostGameUpdate(0);
}

void TLobbyLeagueClient::ServerRoleArrived() {
    if (LeagueServer()) PostGameUpdate(LeagueYear());
}

void TLobbyLeagueClient::PlayerLeft(uint32_t id, const std::string& name) {
    if (!InLeague()) return;
    if (id != 0 && id == ServerPlayerID && GameType != kNetServer) ServerGone();
    // The league lists a name once: it stays while another session player goes by it.
    for (const TPeerInfo& player : PeerLink().Players())
        if (player.ID != id && SameNameIgnoringCase(player.Name, name)) return;
    PostAsync(LeagueURL, GameUserDeleteRequest(NetGameGUID, name));
}

// The game's server left the session without handing its role on: its process
// died, and its game with it (it can only be resumed from its autosave, as a
// new game). Nobody would tell the league, which would list it for ever at
// its last year and dead address: the session's host does, once. The host may
// be the one the session is handing itself to right now, so it is asked once
// the session's events in hand are through.
void TLobbyLeagueClient::ServerGone() {
    QMetaObject::invokeMethod(
        &context_,
        [this, url = LeagueURL, request = GameDestroyRequest(NetGameGUID)] {
            if (HostsSession && HostsSession()) PostAsync(url, request);
        },
        Qt::QueuedConnection);
}

void TLobbyLeagueClient::SessionClosed() {
    if (LeagueServer()) PostAsync(LeagueURL, GameDestroyRequest(NetGameGUID));
}

void TLobbyLeagueClient::GameEnded(const std::function<bool(const std::string&)>& askRetry) {
    ReportGameEnd(GameStopFlag == kClosedByServer, request_, askRetry);
}

std::function<bool(const std::string&)> TLobbyLeagueClient::DropQuestions() {
    auto questions = std::make_shared<TBreakPlayerQuestions>(request_);
    return [questions](const std::string& lowerCaseName) {
        return questions->CanBreakPlayer(lowerCaseName);
    };
}

}  // namespace mv
