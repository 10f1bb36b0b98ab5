/*
 * Keeps the protocol's current session link and windows, each defaulting to a do-nothing object,
 * so callers never test for null. The default windows do nothing except write the server-not-found
 * error and log lines to standard error.
 */
#include "protocol/peer_link.h"

#include <iostream>

namespace mv {

namespace {

// The link without a session drops every send, reports local id 0 and an empty player list.
class NoPeerLink : public IPeerLink {
public:
    void SendMessage(uint32_t, const void*, std::size_t) override {}
    uint32_t LocalPlayerID() const override { return 0; }
    std::vector<TPeerInfo> Players() const override { return {}; }
};

NoPeerLink noLink;
IProtocolWindows noWindows;
IPeerLink* currentLink = &noLink;
IProtocolWindows* currentWindows = &noWindows;

}  // namespace

void IProtocolWindows::ShowChatMessage(const std::string&, const std::string&, uint32_t) {}
void IProtocolWindows::ShowNotice(const std::string&, uint32_t) {}
void IProtocolWindows::SetPlayerReady(const std::string&, bool) {}
bool IProtocolWindows::AllPlayersReady() { return false; }
void IProtocolWindows::CheckAllPlayers() {}
void IProtocolWindows::ShowTurnDelay(int) {}
void IProtocolWindows::LobbyMapReceived() {}
void IProtocolWindows::ShowWaitingMap() {}
void IProtocolWindows::BecomeServer() {}
void IProtocolWindows::ShowWaitingText(const std::string&) {}
void IProtocolWindows::ShowSendingNotice(bool) {}
void IProtocolWindows::ServerNotFound() { Log("Error. Server not found."); }
void IProtocolWindows::Log(const std::string& line) { std::clog << "marvolt: " << line << '\n'; }

IPeerLink& PeerLink() { return *currentLink; }
IProtocolWindows& ProtocolWindows() { return *currentWindows; }
// Passing nullptr restores the default instead of storing null, so PeerLink() and
// ProtocolWindows() can always dereference.
void SetPeerLink(IPeerLink* link) { currentLink = link ? link : &noLink; }
void SetProtocolWindows(IProtocolWindows* windows) { currentWindows = windows ? windows : &noWindows; }

// This is a linear search by id. The pointer points into the given vector, so with
// PeerLink().Players(), which returns by value, it is only good within the same full expression.
const TPeerInfo* FindPeer(const std::vector<TPeerInfo>& players, uint32_t id) {
    for (const TPeerInfo& p : players)
        if (p.ID == id) return &p;
    return nullptr;
}

}  // namespace mv
