#include "protocol/message_gate.h"

#include <cstring>
#include <string>

#include "engine/game_data.h"
#include "protocol/block_bytes.h"
#include "protocol/message_dispatch.h"
#include "protocol/message_senders.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "protocol/server_handover.h"
#include "support/codecs/buffer_compression.h"

namespace mv {

namespace {

constexpr std::size_t kPackedHeader = 8;
constexpr char kStrongMethod[4] = {'!', 'H', 'Z', 'L'};

void LogDropped(uint32_t senderID, const std::string& why) {
    LogRefusal("dropped from player " + std::to_string(senderID) + ": " + why);
}

// Noted on arrival, not when the gate lets it through: a block held back here
// has still reached the other peers. Only from whom this peer takes the
// server's blocks: another player's forgery must not end the watch.
void Receive(uint32_t senderID, const uint8_t* data, std::size_t size) {
    if (size >= 4 && senderID == KnownServer()) NoteBlockFromServer(senderID, BlockReader({data, size}).U32(0));
    EnqueueMessage(data, size, senderID);
}

}  // namespace

void EnqueueMessage(const void* data, std::size_t size, uint32_t senderID) {
    // Nothing resends these: the game would wait for them for ever.
    const bool kept = senderID == TrustedServer() ||
                      (size >= 4 && BlockReader({static_cast<const uint8_t*>(data), size}).U32(0) == dx_Game_EndOfTurn);
    MessageQueue.Enqueue(data, size, senderID, kept, LogDropped);
}

void LogRefusal(const std::string& line) {
    MessageQueue.Refusals().Note(line, SteadyMilliseconds(),
                                 [](const std::string& said) { ProtocolWindows().Log(said); });
}

void ForgetBlocksFrom(uint32_t senderID) { MessageQueue.DropFrom(senderID); }

uint32_t PeekMessageKind() { return MessageQueue.PeekKind(); }

void DrainMessageQueue(TMessageKindSet set) {
    // Taken out before it is handled, so a nested drain never sees it again.
    // One its sender may not send goes at once, to be dropped, whatever the phase.
    const auto takes = [&set](uint32_t sender, uint32_t kind) {
        switch (JudgeSender(sender, kind).verdict) {
            case TSenderVerdict::Take:
                return set.Contains(kind);
            case TSenderVerdict::Wait:
                return false;
            case TSenderVerdict::Refuse:
                return true;
        }
        return false;
    };
    // The name a newcomer waits for may follow the very blocks that wait for
    // it: the host's session can send her the year before its lobby names the
    // server to her. Held behind them, it would hold them for ever.
    const auto awaitedName = [](uint32_t sender, uint32_t kind) {
        return kind == dx_Connect_ServerName && sender != 0 && sender == ServerNameAwaitedFrom;
    };
    while (const std::unique_ptr<TQueuedMessage> entry = MessageQueue.TakeNext(takes, awaitedName))
        HandleNetMessage(*entry);
}

void DrainWithCurrentSet() { DrainMessageQueue(AcceptedMessageKinds); }

void SetAcceptedMessages(const TMessageKindSet& set) {
    AcceptedMessageKinds = set;
    DrainWithCurrentSet();
}

void ClearMessageQueue() { MessageQueue.Clear(); }

std::vector<uint8_t> UnpackBlock(const void* data, std::size_t size, std::string& whyDropped) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size < kPackedHeader + sizeof kStrongMethod ||
        std::memcmp(bytes + kPackedHeader, kStrongMethod, sizeof kStrongMethod) != 0) {
        whyDropped = "a packed block without its \"!HZL\" container";
        return {};
    }
    std::vector<uint8_t> block = DecompressBuffer(data, size, [&](const std::string& text) { whyDropped = text; });
    if (block.empty() && whyDropped.empty()) whyDropped = "a packed block that unpacks to nothing";
    return block;
}

void ReceiveNetBlock(uint32_t senderID, const void* data, std::size_t size) {
    const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), size);
    if (size >= 4 && BlockReader(bytes).U32(0) == kPackedBlockMark) {
        // Only the server sends packed kinds; anybody else's would cost every
        // peer the unpacking before the block is refused. A newcomer cannot
        // tell yet whose to keep for the server's name.
        if (ServerNameAwaitedFrom == 0 && senderID != TrustedServer()) {
            LogDropped(senderID, "a packed block from a player who does not serve the game, left unopened");
            return;
        }
        std::string why;
        std::vector<uint8_t> block = UnpackBlock(data, size, why);
        if (block.empty()) {
            LogDropped(senderID, why);
            return;
        }
        Receive(senderID, block.data(), block.size());
        FreeBuffer(block);
    } else {
        Receive(senderID, bytes.data(), size);
    }
    DrainWithCurrentSet();
}

}  // namespace mv
