#pragma once
// A peer without a session: the link writes down what is sent (and delivers
// what goes to the local player at once, as the session does), the windows
// write down what they are told, and the game is a seeded one whose states
// belong to players 101, 102 and 103 (this peer is 101).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_data.h"
#include "engine/saved_game_body.h"
#include "protocol/message_gate.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"

namespace mv::test {

struct SentBlock {
    uint32_t to;
    std::vector<uint8_t> data;
};

class RecordingLink : public IPeerLink {
public:
    std::vector<SentBlock> sent;
    std::vector<TPeerInfo> players{{101, "Anna", false}, {102, "Boris", true}, {103, "Vera", true}};
    uint32_t localId = 101;
    uint32_t hostId = 101;  // the session's

    void SendMessage(uint32_t to, const void* data, std::size_t size) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        sent.push_back({to, std::vector<uint8_t>(bytes, bytes + size)});
        if (to == localId) ReceiveNetBlock(localId, data, size);
    }
    uint32_t LocalPlayerID() const override { return localId; }
    std::vector<TPeerInfo> Players() const override { return players; }
    uint32_t SessionHostID() const override { return hostId; }
};

class RecordingWindows : public IProtocolWindows {
public:
    std::vector<std::string> events;
    std::vector<std::string> logs;
    bool allReady = false;  // the lobby's whole list is checked

    void ShowChatMessage(const std::string& name, const std::string& text, uint32_t colour) override {
        events.push_back("chat " + name + ": " + text + " #" + std::to_string(colour));
    }
    void SetPlayerReady(const std::string& name, bool ready) override {
        events.push_back("ready " + name + " " + std::to_string(ready));
    }
    bool AllPlayersReady() override { return allReady; }
    void CheckAllPlayers() override { events.push_back("all checked"); }
    void ShowTurnDelay(int minutes) override { events.push_back("delay " + std::to_string(minutes)); }
    void LobbyMapReceived() override { events.push_back("lobby map"); }
    void ShowWaitingMap() override { events.push_back("waiting map"); }
    void BecomeServer() override { events.push_back("server"); }
    void ShowWaitingText(const std::string& text) override { events.push_back("text " + text); }
    void ShowSendingNotice(bool shown) override { events.push_back(shown ? "notice on" : "notice off"); }
    void ServerNotFound() override { events.push_back("no server"); }
    void Log(const std::string& line) override { logs.push_back(line); }
};

// The game as bytes (records, values, map, messages) with the network values,
// to show that a refused block changed nothing.
std::vector<uint8_t> GameSnapshot();

class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A seeded 3-state game, one state per player, this peer the server on state 1.
    void StartGame(uint32_t seed = 7);

    RecordingLink link;
    RecordingWindows windows;
};

}  // namespace mv::test
