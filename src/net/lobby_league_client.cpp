#include "net/lobby_league_client.h"

#include <QObject>
#include <QTimer>
#include <memory>

#include "engine/game_data.h"
#include "net/league_client.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "support/text/win1251.h"
#include "support/wire/league_address.h"
#include "support/wire/league_commands.h"
#include "support/wire/league_values.h"

namespace mv {
namespace {

bool InLeague() { return InternetGame != 0; }
bool LeagueServer() { return InLeague() && GameType == kNetServer; }

}  // namespace

void TLobbyLeagueClient::SessionOpened(const std::string& localName) {
    if (!InLeague()) return;
    LeagueGameOpened(NetGameGUID);
    PostAsync(LeagueURL, GameUserUpdateRequest(NetGameGUID, localName));
}

void TLobbyLeagueClient::LobbyShown() {
    if (LeagueServer()) PostGameUpdate(0);
}

void TLobbyLeagueClient::ServerRoleArrived() {
    if (LeagueServer()) PostGameUpdate(LeagueYear());
}

void TLobbyLeagueClient::PlayerLeft(uint32_t id, const std::string& name) {
    if (!InLeague()) return;
    if (GameType != kNetServer) MaybeServerGone(id);
    // The league lists a name once: it stays while another session player goes by it.
    for (const TPeerInfo& player : PeerLink().Players())
        if (player.ID != id && SameNameIgnoringCase(player.Name, name)) return;
    PostAsync(LeagueURL, GameUserDeleteRequest(NetGameGUID, name));
}

// The game's server left the session without handing its role on: its process
// died, and its game with it (it can only be resumed from its autosave, as a
// new game). Nobody would tell the league, which would list it for ever at
// its last year and dead address: the session's host does, once. A client
// knows the server from the game's states; before the first game it knows
// only that the session's creator serves, so the player who takes the session
// over from him, without the server's role, takes him for gone. The session
// hands itself over, and a role handed on reaches the protocol, just after
// the departure: the question waits for them to settle.
void TLobbyLeagueClient::MaybeServerGone(uint32_t id) {
    if (!HostsSession) return;
    const bool knownServerLeft = id != 0 && id == ServerPlayerID;
    const bool serverUnknown = ServerPlayerID == 0;
    if (!knownServerLeft && !serverUnknown) return;
    const bool hostedBefore = HostsSession();
    QTimer::singleShot(SettleTime, &context_,
                       [this, knownServerLeft, hostedBefore, url = LeagueURL, game = NetGameGUID] {
                           const bool tookTheSessionOver = !hostedBefore && HostsSession();
                           if (GameType == kNetServer || !HostsSession()) return;
                           if (knownServerLeft || tookTheSessionOver) PostGameDestroy(url, game);
                       });
}

void TLobbyLeagueClient::SessionClosed() {
    if (LeagueServer()) PostGameDestroy(LeagueURL, NetGameGUID);
}

void TLobbyLeagueClient::GameEnded(const std::function<bool(const std::string&)>& askRetry) {
    ReportGameEnd(GameStopFlag == kClosedByServer, request_, askRetry);
}

std::function<bool(const std::string&)> TLobbyLeagueClient::DropQuestions() {
    auto questions = std::make_shared<TBreakPlayerQuestions>(request_);
    return [questions](const std::string& lowerCaseName) { return questions->CanBreakPlayer(lowerCaseName); };
}

}  // namespace mv
