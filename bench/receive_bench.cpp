// What one packed block costs the peer it reaches: a year text of 16 MiB that
// packs to a few hundred KB, sent by a member who does not serve the game
// (argument 0) or by its server (argument 1). A member's is dropped unopened,
// so ten a second cost the receiver next to nothing; the server's is unpacked.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "protocol/message_blocks.h"
#include "protocol/message_gate.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "support/codecs/buffer_compression.h"

namespace mv {
namespace {

class Link : public IPeerLink {
public:
    void SendMessage(uint32_t, const void*, std::size_t) override {}
    uint32_t LocalPlayerID() const override { return 102; }
    std::vector<TPeerInfo> Players() const override {
        return {{101, "Anna", true}, {102, "Boris", false}, {103, "Vera", true}};
    }
    uint32_t SessionHostID() const override { return 101; }
};

// Only the year text reaches the windows; the refusals' log lines are thrown away.
class Windows : public IProtocolWindows {
public:
    void Log(const std::string&) override {}
};

void BM_PackedYearText(benchmark::State& state) {
    Link link;
    Windows windows;
    SetPeerLink(&link);
    SetProtocolWindows(&windows);
    ResetNetGameValues();
    GameType = kNetClient;
    ServerPlayerID = 101;
    SetAcceptedMessages(AllMessageKinds);
    const std::vector<uint8_t> text = EncodeWaitingText(std::string(16u << 20, 'x'));
    const std::vector<uint8_t> packed = CompressBuffer(text.data(), text.size());
    const uint32_t sender = state.range(0) == 0 ? 103 : 101;
    for (auto _ : state) ReceiveNetBlock(sender, packed.data(), packed.size());
    state.counters["wire_KB"] = double(packed.size()) / 1000;
    ClearMessageQueue();
    SetAcceptedMessages({});
    SetPeerLink(nullptr);
    SetProtocolWindows(nullptr);
}
BENCHMARK(BM_PackedYearText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mv
