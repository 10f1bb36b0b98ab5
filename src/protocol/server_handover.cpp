#include "protocol/server_handover.h"

#include "engine/game_data.h"
#include "engine/lobby_rules.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "protocol/protocol_senders.h"

namespace mv {

namespace {

bool OwnedAndAlive(int s) { return mGos[s].HumanPlayer != 0 && mGos[s].Alive == 1; }

}  // namespace

uint32_t NextServer(int except) {
    for (int s = 1; s <= StateCount; ++s)
        if (s != except && OwnedAndAlive(s)) return mGos[s].HumanPlayer;
    return 0;
}

bool OwnsLivingState(uint32_t id) {
    for (int s = 1; s <= StateCount; ++s)
        if (id != 0 && mGos[s].HumanPlayer == id && mGos[s].Alive == 1) return true;
    return false;
}

bool PlaysInNetworkGame() { return NetGameRunning != 0 && OwnsLivingState(PeerLink().LocalPlayerID()); }

void LeaveNetworkGame() {
    SendExit();
    ReleaseStatesOf(PeerLink().LocalPlayerID());
}

void PassServerRoleOn(uint32_t from) {
    ReleaseStatesOf(PeerLink().LocalPlayerID());
    // A server hands over with a living state only when its player leaves; his
    // exit follows the block and may reach the next server after ours.
    if (OwnsLivingState(from)) ReleaseStatesOf(from);
    GameType = kNetClient;
    AcceptFullInf = 0;  // the block starts no turn here
    ServerPlayerID = NextServer(0);
    if (ServerPlayerID != 0)
        SendFull(ServerPlayerID);
    else
        SendHalf();
}

}  // namespace mv
