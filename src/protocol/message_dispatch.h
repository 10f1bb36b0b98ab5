#pragma once
// Applies one received block to the game and to the lobby's and waiting
// screen's windows. A block from a player no longer in the session, one that
// only the game's server sends from another player, or one that fails any
// check, is dropped with a log line and changes nothing.
#include "protocol/message_queue.h"

namespace mv {

void HandleNetMessage(const TQueuedMessage& entry);

}  // namespace mv
