#pragma once
// The receive path: a block from the session is unpacked, queued and handed to
// the dispatcher as soon as the gate accepts its kind. The game's phases are
// kept apart by the gate alone: the loop installs the set of kinds each phase
// may see, and everything else waits in the queue, each sender's blocks in the
// order he sent them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/message_kinds.h"
#include "protocol/message_queue.h"

namespace mv {

extern TMessageKindSet& AcceptedMessageKinds;  // a part of the network game state

// A copy goes to the queue's tail; a refused block is dropped with a log line.
// The known server's blocks and the end-of-move marks always find room.
void EnqueueMessage(const void* data, std::size_t size, uint32_t senderID);
// A player who left the session: his waiting blocks would only be dropped.
void ForgetBlocksFrom(uint32_t senderID);
uint32_t PeekMessageKind();
// Handles queued blocks while some sender's earliest one has its kind in `set`
// (copied first, so a handler that installs another set does not change the
// running drain), or is one its sender may not send, which is dropped.
void DrainMessageQueue(TMessageKindSet set);
void DrainWithCurrentSet();
void SetAcceptedMessages(const TMessageKindSet& set);
void ClearMessageQueue();
// Logs why a block was refused: a line repeated, as a sender can make it be,
// is logged once, then at most every 10 s with how many went unlogged.
void LogRefusal(const std::string& line);

// Everything a peer sends arrives here (on the main thread): a packed block is
// unpacked first (left unopened and dropped when anybody but the known server
// sent it); then it is queued and the queue drained with the current set.
void ReceiveNetBlock(uint32_t senderID, const void* data, std::size_t size);

// A packed block's "!HZL" container unpacked, or an empty buffer with the reason.
std::vector<uint8_t> UnpackBlock(const void* data, std::size_t size, std::string& whyDropped);

}  // namespace mv
