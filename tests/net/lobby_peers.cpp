/*
 * Peers pass byte blocks through a shared bus, and the bus swaps each peer's network state in and
 * out of the process-wide engine values so that code runs as one peer at a time. SendMessage
 * copies the caller's bytes and queues one delivery per addressee, except a block addressed to the
 * sender, which is handled inside the call. Enter saves the active peer's values and loads the
 * next peer's. As wraps an action in that switch and then restores whichever peer was active
 * before. Join, Leave, Pump and TickAll run every piece of peer code through As.
 */
#include "lobby_peers.h"

#include <algorithm>

namespace mv::test {

void LobbyPeer::SendMessage(uint32_t toID, const void* data, std::size_t size) {
    // The block is copied here, so the caller's buffer need not outlive the call even though
    // delivery waits for Pump.
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> block(bytes, bytes + size);
    // A block to oneself skips the queue and is received with this peer's own id as sender.
    if (toID == id) {
        ReceiveNetBlock(id, block.data(), block.size());
        return;
    }
    // A toID of 0 queues a copy for every other peer in join order, while an id that matches no
    // peer queues nothing.
    for (const auto& peer : bus.peers)
        if (peer->id != id && (toID == 0 || toID == peer->id)) bus.pending_.push_back({id, peer->id, block});
}

std::vector<TPeerInfo> LobbyPeer::Players() const {
    // The local entry is the only one marked not remote.
    std::vector<TPeerInfo> players{{id, name, false, seatKey}};
    for (const auto& peer : bus.peers)
        if (peer->id != id) players.push_back({peer->id, peer->name, true, peer->seatKey});
    return players;
}

uint32_t LobbyPeer::SessionHostID() const { return bus.hostId; }

LobbyBus::LobbyBus() = default;

LobbyBus::~LobbyBus() {
    // Entering null first saves the active peer's values back into its slot, before the engine's
    // queue, accepted kinds, network values, link and windows are reset.
    Enter(nullptr);
    ClearMessageQueue();
    AcceptedMessageKinds = {};
    ResetNetGameValues();
    SetPeerLink(nullptr);
    SetProtocolWindows(nullptr);
}

LobbyPeer* LobbyBus::Find(uint32_t id) {
    for (const auto& peer : peers)
        if (peer->id == id) return peer.get();
    return nullptr;
}

void LobbyBus::Save(LobbyPeer& p) {
    // Swapping, not copying, means the peer's slot holds the engine's previous values while it is
    // inactive, and the engine holds the peer's while it is active.
    std::swap(p.net, NetGame);
    p.gameType = GameType;
}

void LobbyBus::Load(LobbyPeer& p) {
    std::swap(p.net, NetGame);
    GameType = p.gameType;
    SetPeerLink(&p);
    SetProtocolWindows(&p.lobby);
}

void LobbyBus::Enter(LobbyPeer* peer) {
    // Re-entering the active peer is a no-op, so a nested As on the same peer does not save and
    // reload it.
    if (active_ == peer) return;
    if (active_) Save(*active_);
    active_ = peer;
    if (peer) Load(*peer);
}

void LobbyBus::As(LobbyPeer& peer, const std::function<void()>& action) {
    LobbyPeer* previous = active_;
    Enter(&peer);
    action();
    Enter(previous);
}

LobbyPeer& LobbyBus::Join(const std::string& name, uint8_t program) {
    peers.push_back(std::make_unique<LobbyPeer>(*this, nextId_++, name));
    LobbyPeer& peer = *peers.back();
    // Peers with the same nonzero program share a key, for example {1, 3}. With program 0 the
    // peer's own id stands in, so the first peer, id 101, gets {1, 101}.
    peer.seatKey = {1, program != 0 ? program : static_cast<uint8_t>(peer.id)};
    // Only the first peer to join becomes host here; Leave moves the role afterwards.
    if (peers.size() == 1) hostId = peer.id;
    // A game played to its end: its server reports it.
    peer.lobby.RunNetworkGame = [&peer] {
        ++peer.gamesPlayed;
        // GameType is read while this peer is active, so the flag reflects this peer's own role.
        ReportsGameEnd = GameType == kNetServer;
    };
    peer.lobby.DestroyPlayer = [&peer](uint32_t id) { peer.destroyed.push_back(id); };
    peer.lobby.League = league;
    // Existing peers hear of the newcomer before it opens its own session.
    for (const auto& other : peers)
        if (other.get() != &peer)
            As(*other, [&] { other->lobby.PlayerAdded({peer.id, peer.name, true, peer.seatKey}); });
    As(peer, [&] {
        if (peer.lobby.SessionOpened()) peer.lobby.Shown();
    });
    // Whatever the opening sent is delivered before Join returns.
    Pump();
    return peer;
}

void LobbyBus::Leave(LobbyPeer& peer) {
    const uint32_t id = peer.id;
    const std::string name = peer.name;
    if (active_ == &peer) Enter(nullptr);
    // Blocks still addressed to the leaver are dropped.
    std::erase_if(pending_, [&](const Delivery& d) { return d.to == id; });
    // As in the session: what it sent arrives before the news that it left,
    // and that news before any answer to what it sent.
    std::deque<Delivery> sent;
    std::deque<Delivery> others;
    // Splitting keeps the relative order inside both groups.
    for (Delivery& d : pending_) (d.from == id ? sent : others).push_back(std::move(d));
    pending_ = std::move(others);
    // The leaver's outgoing blocks are delivered now, while their recipients still list the
    // leaver, whereas replies go into pending_ for the next Pump.
    for (const Delivery& d : sent)
        if (LobbyPeer* to = Find(d.to)) As(*to, [&] { ReceiveNetBlock(d.from, d.data.data(), d.data.size()); });
    std::erase_if(peers, [&](const auto& p) { return p.get() == &peer; });
    // The last element of peers is the most recent joiner still present, and an empty bus leaves
    // hostId at 0.
    if (id == hostId) hostId = peers.empty() ? 0 : peers.back()->id;
    for (const auto& other : peers) As(*other, [&] { other->lobby.PlayerDeleted(id, name); });
}

void LobbyBus::Pump() {
    while (!pending_.empty()) {
        Delivery delivery = std::move(pending_.front());
        pending_.pop_front();
        if (LobbyPeer* peer = Find(delivery.to))
            As(*peer, [&] { ReceiveNetBlock(delivery.from, delivery.data.data(), delivery.data.size()); });
    }
}

void LobbyBus::TickAll() {
    Pump();
    // Each tick can queue blocks, and the second Pump delivers them in order.
    for (const auto& peer : peers) As(*peer, [&] { peer->lobby.TimerTick(); });
    Pump();
}

}  // namespace mv::test
