#include "protocol/message_queue.h"

#include "protocol/block_bytes.h"
#include "protocol/message_kinds.h"

namespace mv {

TMessageQueue MessageQueue;

bool TMessageQueue::Enqueue(const void* data, std::size_t size, uint32_t senderID, std::string& whyDropped) {
    const std::span<const uint8_t> block(static_cast<const uint8_t*>(data), size);
    if (size < 4) {
        whyDropped = "a block shorter than its kind";
        return false;
    }
    const uint32_t kind = BlockReader(block).U32(0);
    if (!IsKnownMessageKind(kind)) {
        whyDropped = "a block of unknown kind " + std::to_string(kind);
        return false;
    }
    Share& share = shares_[senderID];
    if (share.entries >= kMaxEntriesPerSender || size > kMaxBytesPerSender - share.bytes || size > kMaxBytes - bytes_) {
        if (share.entries == 0) shares_.erase(senderID);
        whyDropped = "a block past the sender's share of the receive queue";
        return false;
    }
    auto entry = std::make_unique<TQueuedMessage>();
    entry->SenderID = senderID;
    entry->Data.assign(block.begin(), block.end());
    entries_.push_back(std::move(entry));
    ++share.entries;
    share.bytes += size;
    bytes_ += size;
    return true;
}

uint32_t TMessageQueue::PeekKind() const {
    return entries_.empty() ? kNoMessageKind : BlockReader(entries_.front()->Data).U32(0);
}

std::unique_ptr<TQueuedMessage> TMessageQueue::Dequeue() {
    if (entries_.empty()) return nullptr;
    std::unique_ptr<TQueuedMessage> entry = std::move(entries_.front());
    entries_.pop_front();
    Share& share = shares_[entry->SenderID];
    --share.entries;
    share.bytes -= entry->Data.size();
    bytes_ -= entry->Data.size();
    if (share.entries == 0) shares_.erase(entry->SenderID);
    return entry;
}

void TMessageQueue::Clear() {
    entries_.clear();
    shares_.clear();
    bytes_ = 0;
}

}  // namespace mv
