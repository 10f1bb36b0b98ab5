// Blocks from a peer on a running game: whatever arrives, the receiver never
// crashes, and a block it drops leaves the game exactly as it was. Most inputs
// patch a good block of one kind (offset, byte pairs), which reaches the checks
// behind the length; the rest are raw bytes, packed or not.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/engine/saved_game_fixture.h"
#include "engine/saved_game_body.h"
#include "protocol/game_state_blocks.h"
#include "protocol/message_gate.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "support/codecs/buffer_compression.h"

namespace {

using namespace mv;

class Link : public IPeerLink {
public:
    void SendMessage(uint32_t to, const void* data, std::size_t size) override {
        if (to == 1) ReceiveNetBlock(1, data, size);
    }
    uint32_t LocalPlayerID() const override { return 1; }
    std::vector<TPeerInfo> Players() const override { return {{1, "A", false}, {2, "B", true}, {3, "C", true}}; }
};

class Windows : public IProtocolWindows {
public:
    bool dropped = false;
    bool AllPlayersReady() override { return true; }
    void Log(const std::string&) override { dropped = true; }
};

void StartGame(bool server) {
    test::MakeGameInProgress({.states = 4, .side = 50, .year = 9, .dead = 1, .humans = 2, .messages = 5});
    ResetNetGameValues();
    ClearMessageQueue();
    AcceptedMessageKinds = AllMessageKinds;
    GameType = server ? kNetServer : kNetClient;
    CurrentState = server ? 1 : 2;
}

std::vector<uint8_t> GoodBlock(int which) {
    switch (which) {
        case 0: {
            auto full = std::make_unique<TFullStateBlock>();
            CaptureFullState(1, *full);
            return EncodeFullState(*full);
        }
        case 1: {
            auto half = std::make_unique<THalfStateBlock>();
            CaptureHalfState(2, *half);
            return EncodeHalfState(*half);
        }
        case 2: return EncodeClientState(CaptureClientState(2));
        case 3: return EncodeMap(CaptureMap(dx_Connect_SendMap));
        case 4: return EncodeMap(CaptureMap(dx_Game_SendMapForWaiting));
        case 5: return EncodeChat({0xFF, "hello"});
        default: return EncodeWaitingText("Год : 9");
    }
}

std::vector<uint8_t> Snapshot() {
    TSavedGame game;
    CaptureSavedGame(game);
    std::vector<uint8_t> bytes = WriteSavedGameBody(game);
    for (const uint32_t v : {uint32_t{AcceptFullInf}, uint32_t{AcceptHalfInf}, ServerPlayerID, uint32_t{TurnDelay},
                             uint32_t{GameStopFlag}, uint32_t{GameType}})
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static Link link;
    static Windows windows;
    SetPeerLink(&link);
    SetProtocolWindows(&windows);
    const uint8_t mode = data[0], sender = uint8_t(1 + data[1] % 4);  // 4 is no player of the session
    data += 2;
    size -= 2;
    StartGame(mode & 1);

    std::vector<uint8_t> block;
    if (mode & 2) {
        block.assign(data, data + size);
    } else {
        block = GoodBlock((mode >> 2) % 7);
        for (; size >= 4; data += 4, size -= 4) {
            const std::size_t at = std::size_t(data[0]) | std::size_t(data[1]) << 8 | std::size_t(data[2]) << 16;
            if (at < block.size()) block[at] = data[3];
        }
        if (size > 0) block.resize(block.size() - std::min<std::size_t>(block.size(), data[0]));
        if (mode & 0x80) block = CompressBuffer(block.data(), block.size());
    }

    windows.dropped = false;
    const std::vector<uint8_t> before = Snapshot();
    ReceiveNetBlock(sender, block.data(), block.size());
    if (windows.dropped && Snapshot() != before) {
        std::fprintf(stderr, "a dropped block changed the game\n");
        std::abort();
    }
    return 0;
}
