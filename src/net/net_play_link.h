#pragma once
// The peer protocol's link to the game's session component: sends go through
// `TCustomNetPlay::SendMessage`, the players are the component's, and every
// block the component receives goes to the protocol's receive path.
#include "net/net_play.h"
#include "protocol/peer_link.h"

namespace mv {

class TNetPlayLink : public IPeerLink {
public:
    explicit TNetPlayLink(TCustomNetPlay& net) : net_(net) {}

    void SendMessage(uint32_t toID, const void* data, std::size_t size) override;
    uint32_t LocalPlayerID() const override;
    std::vector<TPeerInfo> Players() const override;
    uint32_t SessionHostID() const override { return net_.SessionHostID(); }
    std::size_t UnsentToHost() const override { return net_.UnsentToHost(); }

private:
    TCustomNetPlay& net_;
};

// The component's receive event: the block into the protocol's queue.
void NetPlayMessageToProtocol(QObject* sender, TNetPlayPlayer* from, const void* data, int32_t dataSize);

}  // namespace mv
