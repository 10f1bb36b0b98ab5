#include "protocol/server_naming.h"

#include "protocol/block_bytes.h"
#include "protocol/message_gate.h"
#include "protocol/message_kinds.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "protocol/protocol_senders.h"
#include "protocol/server_handover.h"

namespace mv {

void AwaitServerName() {
    ServerPlayerID = 0;
    ServerNameAwaitedFrom = PeerLink().SessionHostID();
}

void NameServerToNewcomer(uint32_t newcomer) {
    if (PeerLink().SessionHostID() == PeerLink().LocalPlayerID()) SendServerName(newcomer, KnownServer());
}

bool WaitsForServerName(uint32_t sender, uint32_t kind) {
    return ServerNameAwaitedFrom != 0 && sender != ServerNameAwaitedFrom && IsServersKind(kind);
}

void ApplyServerName(uint32_t sender, uint32_t server) {
    // With no server known (he left the session), blocks are taken from
    // anybody, and so is his successor's name; a newcomer waits for his host's.
    const uint32_t known = KnownServer();
    const bool fromWhomItTrusts = sender == PeerLink().SessionHostID() || sender == known ||
                                  (known == 0 && ServerNameAwaitedFrom == 0);
    if (!fromWhomItTrusts) throw EBadBlock("the server named by a player who neither hosts the session nor serves");
    if (server != 0 && !FindPeer(PeerLink().Players(), server)) throw EBadBlock("a server who is not in the session");
    if (GameType == kNetServer && server != PeerLink().LocalPlayerID())
        throw EBadBlock("another server named to the server");
    ServerPlayerID = server;
    ServerNameAwaitedFrom = 0;
}

void ServerNamerLeft(uint32_t id) {
    if (id == 0 || id != ServerNameAwaitedFrom) return;
    ServerNameAwaitedFrom = 0;
    ProtocolWindows().Log("the session's host left before naming the game's server");
    DrainWithCurrentSet();
}

}  // namespace mv
