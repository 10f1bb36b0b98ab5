#include "protocol/message_senders.h"

#include "protocol/message_kinds.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "protocol/server_handover.h"

namespace mv {

namespace {

bool InSession(uint32_t id) { return id != 0 && FindPeer(PeerLink().Players(), id) != nullptr; }

TSenderJudgement Take() { return {TSenderVerdict::Take, ""}; }
TSenderJudgement Refuse(const char* why) { return {TSenderVerdict::Refuse, why}; }

}  // namespace

uint32_t TrustedServer() {
    if (const uint32_t known = KnownServer(); known != 0) return known;
    const bool namedOneLeft = ServerNaming.Named != 0 && ServerNaming.Named == ServerPlayerID;
    return namedOneLeft && InSession(ServerNaming.By) ? ServerNaming.By : 0;
}

bool NamedServerLeavesBeforeServing(uint32_t id) {
    return id != 0 && id == ServerNaming.Named && id == ServerPlayerID && ServerNaming.By != id &&
           InSession(ServerNaming.By);
}

void ServerSeenServing(uint32_t sender) {
    if (sender == ServerPlayerID) ServerNaming = {};
}

TSenderJudgement JudgeSender(uint32_t sender, uint32_t kind) {
    const TKindRule* rule = KindRule(kind);
    if (!rule) return Refuse("unknown kind");
    switch (rule->sender) {
        case TKindSender::Player:
            return Take();
        case TKindSender::Server:
            // Until its host has named the server, a newcomer cannot tell him from a forger.
            if (ServerNameAwaitedFrom != 0) return {TSenderVerdict::Wait, "sent before the server was named"};
            if (TrustedServer() == 0) return Refuse("no server is known");
            return sender == TrustedServer() ? Take() : Refuse("only the game's server sends it");
        case TKindSender::ServerNamer:
            // A newcomer takes it once, from the host that let it in; everybody
            // else from the server alone: a player who takes the session over
            // later relays the blocks, but names nobody.
            if (ServerNameAwaitedFrom != 0)
                return sender == ServerNameAwaitedFrom
                           ? Take()
                           : Refuse("the server named by another than the host that let this player in");
            return sender != 0 && sender == TrustedServer() ? Take()
                                                            : Refuse("the server named by a player who does not serve");
    }
    return Refuse("unknown kind");
}

}  // namespace mv
