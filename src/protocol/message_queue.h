#pragma once
// The receive queue: every block a peer sent, unpacked, waits here in arrival
// order until the gate accepts its kind. Entries leave from the head only, so
// a block held back holds back everything behind it. A block of a kind no peer
// sends, or shorter than its kind word, is dropped on arrival; so is a sender's
// block past its share of the queue, so one flooding peer cannot exhaust memory.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mv {

struct TQueuedMessage {
    uint32_t SenderID = 0;
    std::vector<uint8_t> Data;  // the unpacked block, at least its kind word
};

class TMessageQueue {
public:
    // Per sender: no legal exchange queues more than a few game states at once.
    static constexpr std::size_t kMaxEntriesPerSender = 4096;
    static constexpr std::size_t kMaxBytesPerSender = std::size_t{48} << 20;
    // All senders together, whatever the session's size.
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

    // Appends a copy; on a refusal returns false and says why.
    bool Enqueue(const void* data, std::size_t size, uint32_t senderID, std::string& whyDropped);
    // The head's kind word; 255 when empty.
    uint32_t PeekKind() const;
    std::unique_ptr<TQueuedMessage> Dequeue();
    void Clear();

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

private:
    struct Share {
        std::size_t entries = 0;
        std::size_t bytes = 0;
    };
    std::deque<std::unique_ptr<TQueuedMessage>> entries_;
    std::map<uint32_t, Share> shares_;
    std::size_t bytes_ = 0;
};

extern TMessageQueue MessageQueue;

}  // namespace mv
