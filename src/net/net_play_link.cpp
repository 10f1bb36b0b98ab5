/*
 * Adapts the session component to the peer protocol's link. Sizes are converted between
 * std::size_t and int32_t at the border, and every received block is handed straight to the
 * protocol's receive path.
 */
#include "net/net_play_link.h"

#include <limits>

#include "protocol/message_gate.h"

namespace mv {

void TNetPlayLink::SendMessage(uint32_t toID, const void* data, std::size_t size) {
    // A size beyond int32_t's range would turn negative in the cast, so it is refused before the
    // component sees it.
    if (size > std::size_t(std::numeric_limits<int32_t>::max())) throw ENetPlayError("The message is too large");
    net_.SendMessage(toID, data, static_cast<int32_t>(size));
}

uint32_t TNetPlayLink::LocalPlayerID() const { return net_.LocalPlayer() ? net_.LocalPlayer()->ID : 0; }

std::vector<TPeerInfo> TNetPlayLink::Players() const {
    std::vector<TPeerInfo> players;
    TNetPlayPlayers& list = net_.Players();
    for (int i = 0; i < list.Count(); ++i) {
        const TNetPlayPlayer& p = list.GetItem(i);
        players.push_back(TPeerInfo{p.ID, p.Name, p.RemotePlayer, net_.PlayerSecretHash(p.ID)});
    }
    return players;
}

void NetPlayMessageToProtocol(QObject*, TNetPlayPlayer* from, const void* data, int32_t dataSize) {
    if (!from || dataSize < 0) return;
    ReceiveNetBlock(from->ID, data, static_cast<std::size_t>(dataSize));
}

}  // namespace mv
