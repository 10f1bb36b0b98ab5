#include "protocol/message_queue.h"

#include <algorithm>

#include "protocol/block_bytes.h"
#include "protocol/message_blocks.h"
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
    try {
        CheckBlockLength(block);
    } catch (const EBadBlock& error) {
        whyDropped = "kind " + std::to_string(kind) + ": " + error.what();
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

std::unique_ptr<TQueuedMessage> TMessageQueue::TakeNext(const std::function<bool(uint32_t, uint32_t)>& takes) {
    std::vector<uint32_t> waiting;  // senders whose earliest block is held back
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const uint32_t sender = (*it)->SenderID;
        if (std::find(waiting.begin(), waiting.end(), sender) != waiting.end()) continue;
        if (takes(sender, BlockReader((*it)->Data).U32(0))) return Take(it);
        waiting.push_back(sender);
    }
    return nullptr;
}

std::unique_ptr<TQueuedMessage> TMessageQueue::Take(std::deque<std::unique_ptr<TQueuedMessage>>::iterator at) {
    std::unique_ptr<TQueuedMessage> entry = std::move(*at);
    entries_.erase(at);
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
