#include "protocol/server_handover.h"

#include "engine/game_data.h"
#include "engine/lobby_rules.h"
#include "protocol/message_kinds.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "protocol/protocol_senders.h"

namespace mv {

namespace {

bool OwnedAndAlive(int s) { return mGos[s].HumanPlayer != 0 && mGos[s].Alive == 1; }

// This peer no longer plays but holds the year: the next player serves it,
// or with nobody left every client gets it as the final state. Then this peer
// serves the lobby, as a server whose game ended does: else nobody in the
// session could start the next game. Player `gone` is leaving the session:
// an ended game keeps his states as they ended, so he is passed over by id.
void HandOnTheHeldYear(uint32_t gone = 0) {
    SetNetRole(NetRole::Client);
    ServerPlayerID = NextServer(0, gone);
    if (ServerPlayerID != 0) {
        HandServerRoleTo(ServerPlayerID);
        return;
    }
    const uint32_t self = PeerLink().LocalPlayerID();
    SendServerNameToOthers(self);
    SendHalf();
    SetNetRole(NetRole::Server);
    ServerPlayerID = self;
    // A game whose end is known here is reported by the peer that serves it.
    if (GameResultFixed) ReportsGameEnd = true;
    ProtocolWindows().BecomeServer();
}

}  // namespace

uint32_t NextServer(int except, uint32_t passedOver) {
    for (int s = 1; s <= StateCount; ++s)
        if (s != except && OwnedAndAlive(s) && mGos[s].HumanPlayer != passedOver) return mGos[s].HumanPlayer;
    return 0;
}

bool OwnsLivingState(uint32_t id) {
    for (int s = 1; s <= StateCount; ++s)
        if (id != 0 && mGos[s].HumanPlayer == id && mGos[s].Alive == 1) return true;
    return false;
}

uint32_t KnownServer() {
    if (GameType == kNetServer) return PeerLink().LocalPlayerID();
    if (ServerPlayerID == 0 || !FindPeer(PeerLink().Players(), ServerPlayerID)) return 0;
    return ServerPlayerID;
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
    AcceptFullInf = 0;  // the block starts no turn here
    HandOnTheHeldYear();
}

void HandServerRoleTo(uint32_t id) {
    SendServerNameToOthers(id);
    SendFull(id);
    NetGame.NamedServer = id;
    ServerPlayerID = id;
}

void NoteBlockFromServer(uint32_t sender, uint32_t kind) {
    const bool serversBlock = kind == dx_Game_SendFull || kind == dx_Game_SendHalf ||
                              kind == dx_Game_SendMapForWaiting || kind == dx_Game_SendInfoForWaiting;
    if (serversBlock && sender != PeerLink().LocalPlayerID()) NetGame.NamedServer = 0;
}

void NamedServerLeftSession(uint32_t id) {
    if (id == 0 || id != NetGame.NamedServer) return;
    NetGame.NamedServer = 0;
    // His states are the computer's already, or kept as an ended game left
    // them; this peer left the loop for good when it handed over, so it passes
    // the role on rather than taking it back.
    HandOnTheHeldYear(id);
}

void ForgetHandOver() { NetGame.NamedServer = 0; }

void TakeLobbyServerRole() {
    if (NetGameRunning != 0) {
        LobbyServerRoleKept = true;
        return;
    }
    SetNetRole(NetRole::Server);
    ServerPlayerID = PeerLink().LocalPlayerID();
    ProtocolWindows().BecomeServer();
}

void TakeLobbyServerRoleKeptForTheGame() {
    if (!LobbyServerRoleKept || NetGameRunning != 0) return;
    LobbyServerRoleKept = false;
    TakeLobbyServerRole();
}

}  // namespace mv
