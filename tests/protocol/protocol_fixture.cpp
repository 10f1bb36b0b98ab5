/*
 * Each protocol test starts from fresh game data, network values and an empty receive queue, with
 * the recording link and windows hooked in and unhooked again on teardown. StartGame builds the
 * seeded three-state game owned by players 101 to 103, and GameSnapshot turns the game plus the
 * network values into bytes for comparison.
 */
#include "protocol_fixture.h"

#include "engine/game_fixture.h"

namespace mv::test {

std::vector<uint8_t> GameSnapshot() {
    TSavedGame game;
    CaptureSavedGame(game);
    std::vector<uint8_t> bytes = WriteSavedGameBody(game);
    // Each value goes in as four little-endian bytes (TurnDelay 5 gives 05 00 00 00), so a change
    // to any of them changes the snapshot.
    for (const uint32_t value : {uint32_t{AcceptFullInf}, uint32_t{AcceptHalfInf}, ServerPlayerID, uint32_t{TurnDelay},
                                 uint32_t{GameStopFlag}, uint32_t{GameType}, uint32_t{CurrentState}})
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

void ProtocolTest::SetUp() {
    ResetGameData();
    ResetNetGameValues();
    ClearMessageQueue();
    AcceptedMessageKinds = AllMessageKinds;
    SetPeerLink(&link);
    SetProtocolWindows(&windows);
}

void ProtocolTest::TearDown() {
    SetPeerLink(nullptr);
    SetProtocolWindows(nullptr);
    ClearMessageQueue();
    AcceptedMessageKinds = {};
}

void ProtocolTest::StartGame(uint32_t seed) {
    ClearMessageQueue();  // a peer of its own for each game: refusals it logged before are said again
    testing::StartSeededGame(seed, 50, 3, 0);
    for (int s = 1; s <= 3; ++s) {
        mGos[s].HumanPlayer = 100 + static_cast<uint32_t>(s);
        // State s takes the name of link.players[s - 1], so the link must list at least three
        // players by then.
        mGos[s].PlayerName.assignUtf8(link.players[s - 1].Name);
    }
    testing::PlayComputerYear();
    GameType = kNetServer;
    CurrentState = 1;
    ServerPlayerID = 101;
}

}  // namespace mv::test
