#pragma once
// Who tells a player which peer is the game's server. The server himself, when
// he hands the role on: he names his successor to everyone first, and the
// session relays in order. And a newcomer's session host, once, as he lets
// her in: the host relays every block she gets, so she trusts him with that
// much; until the name comes, the server's blocks wait in her queue. Nobody
// else: a player who takes the session over later relays the blocks but
// names nobody, so a stranger who joined last cannot make himself the server.
#include <cstdint>

namespace mv {

// A joiner, as its session opens: its blocks from the server wait for the name.
void AwaitServerName();
// Names the server to a player just admitted, when this peer hosts the session.
void NameServerToNewcomer(uint32_t newcomer);
// A name (kind 6) from a sender the table of kinds lets name the server;
// throws EBadBlock for a server out of the session, or another one named to the server.
void ApplyServerName(uint32_t sender, uint32_t server);
// A host that leaves before naming the server leaves nobody to name him: the
// newcomer knows no server, and the server's blocks that waited are dropped.
void ServerNamerLeft(uint32_t id);

}  // namespace mv
