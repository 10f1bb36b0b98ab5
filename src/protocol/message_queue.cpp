/*
 * Holds received blocks in arrival order and accounts for them per sender. Enqueue refuses a block
 * that is too short, of an unknown kind or of the wrong length, or that is past its sender's
 * share. Otherwise it asks MakeRoom to fit the block into the total, then appends it and adds it
 * to the totals. TakeNext scans in arrival order but serves each sender's blocks in his own order.
 * Take is the one way a single block leaves the queue and keeps each Share and bytes_ equal to
 * what the queue holds.
 */
#include "protocol/message_queue.h"

#include <algorithm>

#include "protocol/block_bytes.h"
#include "protocol/message_blocks.h"
#include "protocol/message_kinds.h"

namespace mv {

bool TMessageQueue::Enqueue(const void* data, std::size_t size, uint32_t senderID, bool kept,
                            const DroppedFn& dropped) {
    const std::span<const uint8_t> block(static_cast<const uint8_t*>(data), size);
    const auto refuse = [&](const std::string& why) {
        dropped(senderID, why);
        return false;
    };
    if (size < 4) return refuse("a block shorter than its kind");
    const uint32_t kind = BlockReader(block).U32(0);
    if (!IsKnownMessageKind(kind)) return refuse("a block of unknown kind " + std::to_string(kind));
    try {
        CheckBlockLength(block);
    } catch (const EBadBlock& error) {
        return refuse("kind " + std::to_string(kind) + ": " + error.what());
    }
    const auto held = shares_.find(senderID);
    const Share own = held == shares_.end() ? Share{} : held->second;
    // Written as a subtraction, which cannot overflow: a sender already holding the full 48 MiB
    // has every further block refused.
    if (own.entries >= kMaxEntriesPerSender || size > kMaxBytesPerSender - own.bytes)
        return refuse("a block past the sender's share of the receive queue");
    // MakeRoom may give up other senders' queued blocks before this one is appended.
    if (!MakeRoom(size, senderID, kept, dropped)) return refuse("a block past the room left in the full receive queue");
    auto entry = std::make_unique<TQueuedMessage>();
    entry->SenderID = senderID;
    entry->Data.assign(block.begin(), block.end());
    entry->Kept = kept;
    entries_.push_back(std::move(entry));
    Share& share = shares_[senderID];
    ++share.entries;
    share.bytes += size;
    if (kept) share.keptBytes += size;
    bytes_ += size;
    peakBytes_ = std::max(peakBytes_, bytes_);
    return true;
}

bool TMessageQueue::MakeRoom(std::size_t size, uint32_t senderID, bool kept, const DroppedFn& dropped) {
    // Written as a subtraction, which cannot overflow, since bytes_ never exceeds kMaxBytes.
    while (size > kMaxBytes - bytes_) {
        // The block counts for its sender: one who fills the queue loses his own newest first.
        const auto held = shares_.find(senderID);
        // Only blocks that are not kept can be given up, so kept bytes are not counted.
        std::size_t most = held == shares_.end() ? 0 : held->second.bytes - held->second.keptBytes;
        // If sender A holds 10 MB of blocks that are not kept and sends another 1 MB, most becomes
        // 11 MB. Another sender holding exactly 11 MB is not above that, so A stays the victim and
        // his block is refused.
        if (!kept) most += size;
        uint32_t victim = senderID;
        for (const auto& [id, share] : shares_)
            if (share.bytes - share.keptBytes > most) {
                most = share.bytes - share.keptBytes;
                victim = id;
            }
        // When most is 0, no block anywhere can be given up, so even a kept block is refused.
        if (most == 0 || (victim == senderID && !kept)) return false;
        auto newest = entries_.end();
        // most > 0 means the victim has a block that is not kept, so this backward walk stops
        // before passing the front.
        do --newest;
        while ((*newest)->SenderID != victim || (*newest)->Kept);
        Take(newest);
        // The loop repeats, giving up one newest block at a time, until the block fits.
        dropped(victim, "a queued block given up for room in the full receive queue");
    }
    return true;
}

uint32_t TMessageQueue::PeekKind() const {
    // The head is the earliest block overall, whatever its sender.
    return entries_.empty() ? kNoMessageKind : BlockReader(entries_.front()->Data).U32(0);
}

std::unique_ptr<TQueuedMessage> TMessageQueue::TakeNext(const KindTest& takes, const KindTest& overtakes) {
    std::vector<uint32_t> waiting;  // senders whose earliest block is held back
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const uint32_t sender = (*it)->SenderID;
        const uint32_t kind = BlockReader((*it)->Data).U32(0);
        // A later block from a sender whose earliest one waits is taken only if `overtakes` lets
        // it pass.
        if (std::find(waiting.begin(), waiting.end(), sender) != waiting.end()) {
            if (overtakes && overtakes(sender, kind)) return Take(it);
            continue;
        }
        if (takes(sender, kind)) return Take(it);
        // Once a sender's earliest block is held back, the rest of his blocks are checked only
        // against `overtakes`.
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
    if (entry->Kept) share.keptBytes -= entry->Data.size();
    bytes_ -= entry->Data.size();
    // A share is erased when it holds no blocks, so MakeRoom's scan sees only senders with queued
    // blocks.
    if (share.entries == 0) shares_.erase(entry->SenderID);
    return entry;
}

void TMessageQueue::DropFrom(uint32_t senderID) {
    // Bypasses Take and removes the sender's whole share from bytes_ in one step below.
    for (auto it = entries_.begin(); it != entries_.end();)
        if ((*it)->SenderID == senderID)
            it = entries_.erase(it);
        else
            ++it;
    if (const auto share = shares_.find(senderID); share != shares_.end()) {
        bytes_ -= share->second.bytes;
        shares_.erase(share);
    }
}

void TMessageQueue::Clear() {
    entries_.clear();
    shares_.clear();
    bytes_ = 0;
    // Clear also resets the peak that PeakBytes reports.
    peakBytes_ = 0;
    refusals_.Clear();
}

}  // namespace mv
