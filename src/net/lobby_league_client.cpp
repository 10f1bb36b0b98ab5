#include "net/lobby_league_client.h"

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
    // The league lists a name once: it stays while another session player goes by it.
    for (const TPeerInfo& player : PeerLink().Players())
        if (player.ID != id && SameNameIgnoringCase(player.Name, name)) return;
    PostAsync(LeagueURL, GameUserDeleteRequest(NetGameGUID, name));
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
