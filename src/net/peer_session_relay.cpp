// The host's relay keeps to the pace of those it relays to: a player whose
// messages wait at another player is not read while more than a bound of them
// wait there, so TCP slows the sender down instead of the host holding his
// flood. Whoever is slow or briefly stalled, what waits at him is the
// sender's: a sender held back whose messages are still not taken by a player
// who has read meanwhile is dropped, and what of his has not gone out is
// thrown away, also when he has left meanwhile. A player is dropped as a reader only when he takes nothing at
// all for far longer than an ordinary stall.
#include <set>
#include <unordered_set>

#include "net/peer_session.h"

namespace mv {

void PeerSession::CountTaken(Peer& receiver) {
    const uint64_t taken = receiver.handed - receiver.link->UnsentBytes();
    while (!receiver.relayed.empty() && receiver.relayed.front().end <= taken) {
        const Relayed& frame = receiver.relayed.front();
        const auto it = receiver.waitingFrom.find(frame.sender);
        if ((it->second -= frame.bytes) == 0) receiver.waitingFrom.erase(it);
        receiver.relayed.pop_front();
    }
}

// At the one player where most of it waits.
size_t PeerSession::MostWaitingFrom(uint32_t sender) {
    size_t most = 0;
    for (auto& [serial, receiver] : peers_) {
        CountTaken(*receiver);
        const auto it = receiver->waitingFrom.find(sender);
        if (it != receiver->waitingFrom.end()) most = std::max(most, it->second);
    }
    return most;
}

bool PeerSession::HoldBack(Peer& sender) {
    if (role_ != Role::Host || sender.player == 0 || MostWaitingFrom(sender.player) <= limits_.relayHoldBytes)
        return false;
    sender.heldBack = true;
    floodingSince_.try_emplace(sender.player, Now());
    sender.frameSince = 0;  // a frame it is in the middle of cannot come on meanwhile
    sender.link->SetReading(false);
    return true;
}

void PeerSession::OnSent(uint64_t serial) {
    const Peer* receiver = FindPeer(serial);
    if (role_ == Role::Host && receiver && !receiver->relayed.empty()) ReleaseSenders();
}

// A sender goes on once what waits of his is back within the bound; his
// messages stop counting as a flood once the others have taken them all.
void PeerSession::ReleaseSenders() {
    std::erase_if(floodingSince_, [this](const auto& clock) { return MostWaitingFrom(clock.first) == 0; });
    for (auto& [serial, sender] : peers_) {
        if (!sender->heldBack || MostWaitingFrom(sender->player) > limits_.relayHoldBytes) continue;
        sender->heldBack = false;
        sender->lastHeard = Now();  // he was not heard because the host did not read him
        if (!sender->turnPosted) Defer([this, serial = serial] { TakeFrames(serial, false); });
    }
}

void PeerSession::CheckReaders(int64_t now) {
    // Ticks far apart: this peer itself stood still, and nobody could take anything.
    const int64_t stood = lastTick_ == 0 ? 0 : std::max<int64_t>(0, now - lastTick_ - 2 * int64_t{tick_.interval()});
    lastTick_ = now;
    for (auto& [player, since] : floodingSince_) since += stood;
    std::vector<uint64_t> deaf;
    for (auto& [serial, peer] : peers_) {
        const size_t unsent = peer->link->UnsentBytes();
        const uint64_t taken = peer->handed - unsent;
        if (unsent == 0 || taken > peer->takenWhenLastTook) {
            peer->lastTook = now;
            peer->takenWhenLastTook = taken;
        } else {
            peer->lastTook += stood;
            if (timings_.idleDropMs > 0 && now - peer->lastTook > timings_.idleDropMs) deaf.push_back(serial);
        }
    }
    for (uint64_t serial : deaf) DropStalled(serial, "it took nothing of what it was sent for too long");
}

// A flood is his when his messages still wait at a player who has read in
// its second half, slowly or after a stall of her own (not just the last of
// what the network took before she stopped); a player who stopped reading is
// dropped in his own time. One who has left meanwhile loses what of his still
// waits all the same.
void PeerSession::DropFlooders(int64_t now) {
    if (timings_.floodDropMs <= 0) return;
    std::vector<uint32_t> flooders;
    for (const auto& [player, since] : floodingSince_) {
        if (now - since < timings_.floodDropMs) continue;
        for (auto& [other, receiver] : peers_)
            if (receiver->lastTook > since + timings_.floodDropMs / 2 && receiver->waitingFrom.count(player) != 0) {
                flooders.push_back(player);
                break;
            }
    }
    for (uint32_t player : flooders) DropFlooder(player, "its messages kept waiting at the others too long");
}

uint32_t PeerSession::MostWaitingAt(Peer& receiver, const std::set<uint32_t>& passed) {
    CountTaken(receiver);
    uint32_t sender = 0;
    size_t most = 0;
    for (const auto& [player, bytes] : receiver.waitingFrom)
        if (const Peer* link = LinkOf(player); bytes > most && passed.count(player) == 0 && !(link && link->flooded)) {
            most = bytes;
            sender = player;
        }
    return sender;
}

PeerSession::Peer* PeerSession::LinkOf(uint32_t player) {
    const auto member = members_.find(player);
    return member == members_.end() ? nullptr : FindPeer(member->second.peer);
}

void PeerSession::DropFlooder(uint32_t player, const std::string& why) {
    Peer* sender = LinkOf(player);
    if (sender && sender->flooded) return;
    for (auto& [serial, receiver] : peers_) DiscardRelayedFrom(*receiver, player);
    // What of his had begun to go out goes on, and no longer counts against him.
    const bool timed = floodingSince_.erase(player) != 0;
    if (!sender) {  // gone already, but for what of his still waited
        if (timed)
            warn_("what player " + std::to_string(player) + " left waiting at the others too long is thrown away");
        return;
    }
    sender->flooded = true;
    sender->link->SetReading(false);
    Defer([this, serial = members_.at(player).peer, why] { DropStalled(serial, why); });
}

void PeerSession::RestartFloodClocks(const Peer& receiver) {
    for (const auto& [player, bytes] : receiver.waitingFrom)
        if (const auto clock = floodingSince_.find(player); clock != floodingSince_.end()) clock->second = Now();
}

void PeerSession::DiscardRelayedFrom(Peer& receiver, uint32_t sender) {
    CountTaken(receiver);
    if (receiver.waitingFrom.count(sender) == 0) return;
    std::unordered_set<uint64_t> his, gone;
    for (const Relayed& frame : receiver.relayed)
        if (frame.sender == sender) his.insert(frame.piece);
    receiver.link->Discard([&](uint64_t piece) {
        if (his.count(piece) == 0) return false;
        gone.insert(piece);
        return true;
    });
    // The frames after a discarded one now end that much earlier.
    size_t removed = 0;
    for (auto it = receiver.relayed.begin(); it != receiver.relayed.end();) {
        if (gone.count(it->piece) != 0) {
            removed += it->bytes;
            if ((receiver.waitingFrom[sender] -= it->bytes) == 0) receiver.waitingFrom.erase(sender);
            it = receiver.relayed.erase(it);
        } else {
            it->end -= removed;
            ++it;
        }
    }
    receiver.handed -= removed;  // and so many fewer are unsent: what was taken stays the same
}

}  // namespace mv
