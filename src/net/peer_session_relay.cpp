// The host's relay keeps to the pace of those it relays to: a player whose
// messages wait at another player who takes what he is sent at a normal pace
// is not read until they have gone out, so TCP slows the sender down instead
// of the host holding his flood, and a player who keeps them waiting for long
// is dropped. A player who does not keep pace holds nobody back: what waits
// for him grows until he is dropped at the output limit.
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

// At the one player, among those who keep pace, where most of it waits.
size_t PeerSession::MostWaitingFrom(uint32_t sender) {
    size_t most = 0;
    for (auto& [serial, receiver] : peers_) {
        if (!receiver->keepsPace) continue;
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
    if (sender.floodingSince == 0) sender.floodingSince = Now();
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
    for (auto& [serial, sender] : peers_) {
        if (!sender->heldBack && sender->floodingSince == 0) continue;
        const size_t waiting = MostWaitingFrom(sender->player);
        if (waiting == 0) sender->floodingSince = 0;
        if (!sender->heldBack || waiting > limits_.relayHoldBytes) continue;
        sender->heldBack = false;
        sender->lastHeard = Now();  // he was not heard because the host did not read him
        if (!sender->turnPosted) Defer([this, serial = serial] { TakeFrames(serial, false); });
    }
}

// Over each window: a player keeps pace when he took the slowest rate allowed,
// or everything that waited for him when the window began. A window in which
// this peer itself was held up for long (ticks far apart) judges nobody.
void PeerSession::CheckPace(int64_t now) {
    if (timings_.paceWindowMs <= 0) return;
    const bool heldUp = lastPaceCheck_ != 0 && now - lastPaceCheck_ > timings_.paceWindowMs;
    lastPaceCheck_ = now;
    for (auto& [serial, peer] : peers_) {
        const int64_t elapsed = now - peer->paceSince;
        if (elapsed < timings_.paceWindowMs && !heldUp) continue;
        const size_t unsent = peer->link->UnsentBytes();
        const uint64_t taken = peer->handed - unsent;
        const uint64_t due = std::min<uint64_t>(
            peer->unsentAtPace, limits_.slowestFrameBytesPerSecond * static_cast<uint64_t>(elapsed) / 1000);
        if (!heldUp) peer->keepsPace = taken - peer->takenAtPace >= due;
        peer->paceSince = now;
        peer->takenAtPace = taken;
        peer->unsentAtPace = unsent;
    }
}

void PeerSession::DropFlooders(int64_t now) {
    if (timings_.floodDropMs <= 0) return;
    std::vector<uint64_t> flooders;
    for (const auto& [serial, peer] : peers_)
        if (peer->floodingSince != 0 && now - peer->floodingSince >= timings_.floodDropMs) flooders.push_back(serial);
    for (uint64_t serial : flooders) DropStalled(serial, "its messages kept waiting at the others too long");
}

}  // namespace mv
