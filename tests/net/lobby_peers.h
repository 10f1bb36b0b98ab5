#pragma once
// Lobby peers in one process without sockets. Each peer has its own lobby,
// link and network values; the game data are the process's, so only the
// game's server writes them. Blocks wait on a bus until the test pumps it;
// a block to the sender itself is handled at once, as the session does.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_data.h"
#include "protocol/lobby_core.h"
#include "protocol/message_gate.h"
#include "protocol/message_queue.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"

namespace mv::test {

class LobbyBus;

// What the lobby window would show, written down.
struct RecordingLobbyView : ILobbyView {
    std::vector<std::string> events;
    std::vector<std::string> chat;
    std::vector<std::string> messages;
    std::vector<std::string> logs;
    bool confirmAnswer = true;

    void ShowChatMessage(const std::string& name, const std::string& text, uint32_t colour) override {
        chat.push_back("<" + name + "> " + text + " #" + std::to_string(colour));
    }
    void AddLobbyPaneLine(const std::string& text, uint32_t) override { events.push_back("pane " + text); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool Confirm(const std::string& text) override {
        messages.push_back("? " + text);
        return confirmAnswer;
    }
    void CloseLobby() override { events.push_back("close"); }
    void HideLobby() override { events.push_back("hide"); }
    void ShowLobby() override { events.push_back("show"); }
    void ShowTurnDelay(int minutes) override { events.push_back("delay " + std::to_string(minutes)); }
    void ShowWaitingText(const std::string& text) override {
        if (!text.empty()) events.push_back("waiting " + text);
    }
    void Log(const std::string& line) override { logs.push_back(line); }
};

struct LobbyPeer : IPeerLink {
    LobbyPeer(LobbyBus& bus, uint32_t id, std::string name) : bus(bus), id(id), name(std::move(name)) {}

    void SendMessage(uint32_t toID, const void* data, std::size_t size) override;
    uint32_t LocalPlayerID() const override { return id; }
    // The local player first, then the others in the order they came.
    std::vector<TPeerInfo> Players() const override;
    uint32_t SessionHostID() const override;

    LobbyBus& bus;
    uint32_t id;
    std::string name;
    std::array<uint8_t, 32> seatKey{};  // the same for every peer of one program
    RecordingLobbyView view;
    TLobbyCore lobby{view};
    int gamesPlayed = 0;
    std::vector<uint32_t> destroyed;

    // This peer's own network game, and its role as the engine keeps it,
    // while another peer is active.
    TNetGameState net;
    uint8_t gameType = kNoGame;
    uint8_t& turnDelay = net.TurnDelay;
    uint8_t& stopFlag = net.GameStopFlag;
    uint32_t& serverPlayer = net.ServerPlayerID;
};

class LobbyBus {
public:
    LobbyBus();
    ~LobbyBus();

    // A peer opens the session (the first creates it) and everyone else hears
    // of him. Peers of one `program` (0: a program of his own) share a seat key.
    LobbyPeer& Join(const std::string& name, uint8_t program = 0);
    // What the peer still had on its way arrives, then the others hear it left;
    // answers wait for the next Pump. The session's host moves to the last to join.
    void Leave(LobbyPeer& peer);
    // Runs `action` as `peer`: its link, its lobby, its network values.
    void As(LobbyPeer& peer, const std::function<void()>& action);
    // Delivers every waiting block, in order, also those sent meanwhile.
    void Pump();
    // Every peer's timer ticks once (blocks delivered before and after).
    void TickAll();

    std::vector<std::unique_ptr<LobbyPeer>> peers;
    uint32_t hostId = 0;  // the session's
    // Given to the lobby of every peer that joins.
    ILobbyLeague* league = nullptr;

private:
    friend struct LobbyPeer;
    struct Delivery {
        uint32_t from, to;
        std::vector<uint8_t> data;
    };
    LobbyPeer* Find(uint32_t id);
    void Enter(LobbyPeer* peer);
    void Save(LobbyPeer& peer);
    void Load(LobbyPeer& peer);

    std::deque<Delivery> pending_;
    LobbyPeer* active_ = nullptr;
    uint32_t nextId_ = 101;
};

}  // namespace mv::test
