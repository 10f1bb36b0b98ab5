#pragma once
// What the protocol needs of the session and of the windows, as two small
// interfaces: the session layer installs a link (send, the players, the local
// id), the lobby and the waiting screen install the windows. Without them the
// protocol sends nowhere and its window effects are only written to the log,
// so the dispatcher runs headless in tests.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mv {

struct TPeerInfo {
    uint32_t ID = 0;
    std::string Name;  // UTF-8
    bool RemotePlayer = false;
    // The hash of the secret he joined the session with: the same from one
    // session to the next while his program runs; zero when unknown.
    std::array<uint8_t, 32> SeatKey{};
};

class IPeerLink {
public:
    virtual ~IPeerLink() = default;
    // 0 reaches every other player; the local id delivers to this peer's own
    // receive path at once.
    virtual void SendMessage(uint32_t toID, const void* data, std::size_t size) = 0;
    // 0 when no session is open.
    virtual uint32_t LocalPlayerID() const = 0;
    // The session's players in the session's order, the local one included.
    virtual std::vector<TPeerInfo> Players() const = 0;
    // Who hosts the session now (takes joiners in and relays every block); 0
    // when no session is open or the link cannot tell.
    virtual uint32_t SessionHostID() const { return 0; }
    // What this player has sent that the network has not yet taken toward
    // the session's host; 0 when the link cannot tell.
    virtual std::size_t UnsentToHost() const { return 0; }
};

// The lobby's and waiting screen's parts a received block changes. Texts are
// UTF-8. Each does nothing until overridden, so a headless peer overrides only
// what it needs; the log goes to standard error.
class IProtocolWindows {
public:
    virtual ~IProtocolWindows() = default;
    // A chat line; the name is the sender's, shown as it is and never used as a format.
    virtual void ShowChatMessage(const std::string& name, const std::string& text, uint32_t colour);
    // A line of the game's own among the chat, said by no player.
    virtual void ShowNotice(const std::string& text, uint32_t colour);
    // The lobby's player list: the entries named `name` (any case) get the ready mark.
    virtual void SetPlayerReady(const std::string& name, bool ready);
    // Every entry of the lobby's player list is checked.
    virtual bool AllPlayersReady();
    virtual void CheckAllPlayers();
    // The client page's duration label.
    virtual void ShowTurnDelay(int minutes);
    // A map arrived in the lobby: a client redraws its preview; the ready switch
    // is enabled, light blue and turned off.
    virtual void LobbyMapReceived();
    // A map arrived outside the game loop while a game runs: the preview is redrawn.
    virtual void ShowWaitingMap();
    // This peer has become the game's server: the lobby rebuilds itself for that
    // role and tells the league the game goes on.
    virtual void BecomeServer();
    // The client page's text pane shows the year's text.
    virtual void ShowWaitingText(const std::string& text);
    // The information notice while a game state is built and sent.
    virtual void ShowSendingNotice(bool shown);
    // A client's state has no server to go to: the message, and the waiting window closes.
    virtual void ServerNotFound();
    // A block dropped or a note about the session, for the log; never a message box.
    virtual void Log(const std::string& line);
};

IPeerLink& PeerLink();
IProtocolWindows& ProtocolWindows();
// nullptr puts the ones without session or windows back.
void SetPeerLink(IPeerLink* link);
void SetProtocolWindows(IProtocolWindows* windows);

// The session's player with that id, or nullptr.
const TPeerInfo* FindPeer(const std::vector<TPeerInfo>& players, uint32_t id);

}  // namespace mv
