/*
 * Tracks who serves the game and whose naming of him is awaited. A joiner clears the known server
 * and waits on its session host, and the host names the server to each newcomer. ApplyServerName
 * stores a checked name and ends the wait, and ServerNamerLeft ends it when that host leaves
 * first.
 */
#include "protocol/server_naming.h"

#include "protocol/block_bytes.h"
#include "protocol/message_gate.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "protocol/protocol_senders.h"
#include "protocol/server_handover.h"

namespace mv {

void AwaitServerName() {
    ServerPlayerID = 0;
    ServerNaming = {};
    // A nonzero value means the name is still awaited from this host; ApplyServerName and
    // ServerNamerLeft both reset it to 0.
    ServerNameAwaitedFrom = PeerLink().SessionHostID();
}

void NameServerToNewcomer(uint32_t newcomer) {
    if (PeerLink().SessionHostID() == PeerLink().LocalPlayerID()) SendServerName(newcomer, KnownServer());
}

void ApplyServerName(uint32_t sender, uint32_t server) {
    if (server != 0 && !FindPeer(PeerLink().Players(), server)) throw EBadBlock("a server who is not in the session");
    if (GameType == kNetServer && server != PeerLink().LocalPlayerID())
        throw EBadBlock("another server named to the server");
    // The server's successor, until he serves: should he leave before, the
    // server's blocks come from the one who named him.
    const bool successor = ServerNameAwaitedFrom == 0 && server != 0 && server != sender;
    ServerNaming = successor ? TServerNaming{server, sender} : TServerNaming{};
    ServerPlayerID = server;
    ServerNameAwaitedFrom = 0;
}

void ServerNamerLeft(uint32_t id) {
    // With no name awaited the field is 0, so only the awaited host's leaving counts.
    if (id == 0 || id != ServerNameAwaitedFrom) return;
    ServerNameAwaitedFrom = 0;
    ProtocolWindows().Log("the session's host left before naming the game's server");
    DrainWithCurrentSet();
}

}  // namespace mv
