#pragma once
// The receive queue: every block a peer sent, unpacked, waits here until the
// gate accepts its kind. Each sender's blocks are taken in the order he sent
// them, so a block held back holds back the blocks behind it from the same
// sender only: one player's block of the wrong phase never stalls the others'.
// A block of a kind no peer sends, or not of its kind's length, can never be
// taken and is dropped on arrival; so is a sender's block past his share of
// the queue, so one flooding peer cannot exhaust memory. When senders together
// fill the queue, the one holding most gives up his newest blocks: a few who
// fill it cannot crowd out the blocks the game cannot go on without.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "protocol/message_kinds.h"
#include "support/text/repeated_lines.h"

namespace mv {

struct TQueuedMessage {
    uint32_t SenderID = 0;
    std::vector<uint8_t> Data;  // the unpacked block, at least its kind word
    bool Kept = false;          // never given up to make room for others
};

class TMessageQueue {
public:
    // Per sender: no legal exchange queues more than a few game states at once.
    static constexpr std::size_t kMaxEntriesPerSender = 4096;
    static constexpr std::size_t kMaxBytesPerSender = std::size_t{48} << 20;
    // All senders together, whatever the session's size.
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

    // Told of every block dropped: a refused one, or a queued one given up for room.
    using DroppedFn = std::function<void(uint32_t senderID, const std::string& why)>;

    // Appends a copy; false when it is refused. A `kept` block (nothing would
    // resend it) is never given up, and finds room in the total at the cost
    // of whoever holds most; another block finds it only while its sender is
    // not the one who holds most.
    bool Enqueue(const void* data, std::size_t size, uint32_t senderID, bool kept, const DroppedFn& dropped);
    // The head's kind word; 255 when empty.
    uint32_t PeekKind() const;
    // The earliest block that is its sender's earliest and that `takes` (given
    // its sender and kind) accepts now, or that `overtakes` lets pass its
    // sender's earlier blocks; nullptr when there is none.
    using KindTest = std::function<bool(uint32_t senderID, uint32_t kind)>;
    std::unique_ptr<TQueuedMessage> TakeNext(const KindTest& takes, const KindTest& overtakes = nullptr);
    // Frees the blocks of a sender who has left; nobody would take them.
    void DropFrom(uint32_t senderID);
    // Empties it, and forgets which refusals it has logged.
    void Clear();
    // What this peer has logged of the blocks it refused: a sender who repeats
    // one is logged once (see RepeatedLines).
    RepeatedLines& Refusals() { return refusals_; }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    std::size_t Bytes() const { return bytes_; }
    // The most it has held since it was last emptied by Clear.
    std::size_t PeakBytes() const { return peakBytes_; }

private:
    using Entries = std::deque<std::unique_ptr<TQueuedMessage>>;
    struct Share {
        std::size_t entries = 0;
        std::size_t bytes = 0;
        std::size_t keptBytes = 0;
    };
    bool MakeRoom(std::size_t size, uint32_t senderID, bool kept, const DroppedFn& dropped);
    std::unique_ptr<TQueuedMessage> Take(Entries::iterator at);

    Entries entries_;
    std::map<uint32_t, Share> shares_;
    std::size_t bytes_ = 0;
    std::size_t peakBytes_ = 0;
    RepeatedLines refusals_;
};

extern TMessageQueue& MessageQueue;  // a part of the network game state

}  // namespace mv
