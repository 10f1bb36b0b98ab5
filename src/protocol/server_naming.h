#pragma once
// Whom a player who joins a session takes the server's blocks from. The
// session's host relays every block, so it is trusted already: it names the
// game's server to each player it admits. A game before the newcomer came may
// have left the role with another player, so until the name comes the
// server's blocks from anybody but the host wait in the queue.
#include <cstdint>

namespace mv {

// A joiner, as its session opens: its blocks from the server wait for the name.
void AwaitServerName();
// Names the server to a player just admitted, when this peer hosts the session.
void NameServerToNewcomer(uint32_t newcomer);
// Whether a block of `kind` from `sender` waits for the server's name.
bool WaitsForServerName(uint32_t sender, uint32_t kind);
// A name (kind 6), taken from the session's host, or from the server handing
// the lobby on; throws EBadBlock otherwise.
void ApplyServerName(uint32_t sender, uint32_t server);
// A host that leaves before naming the server leaves nobody to name him: the
// waiting blocks are taken as they come, as before any name was given.
void ServerNamerLeft(uint32_t id);

}  // namespace mv
