/*
 * Builds each outgoing block from the engine's game data with the message encoders and hands it to
 * the current peer link, addressed to 0 for every other player or to one id. Full states, extracts
 * and maps are packed before sending, and a scoped notice is shown while a full or half state is
 * built. SendServerRight and SendFull(0) also record in ServerPlayerID who serves once their
 * blocks are sent.
 */
#include "protocol/protocol_senders.h"

#include <memory>
#include <vector>

#include "engine/game_data.h"
#include "protocol/game_state_blocks.h"
#include "protocol/message_blocks.h"
#include "protocol/message_kinds.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "support/codecs/buffer_compression.h"
#include "support/codecs/parallel_compression.h"
#include "support/text/language_file.h"
#include "support/text/win1251.h"

namespace mv {

namespace {

void Send(uint32_t to, const std::vector<uint8_t>& block) { PeerLink().SendMessage(to, block.data(), block.size()); }

// Through the link's local delivery, this peer handles its own chat, ready switch or end of turn
// on the same receive path as everyone else.
void SendToAllAndSelf(const std::vector<uint8_t>& block) {
    Send(0, block);
    Send(PeerLink().LocalPlayerID(), block);
}

void SendSimple(uint32_t to, uint32_t kind, uint32_t value) { Send(to, EncodeSimple(TSimpleBlock{kind, value})); }

std::vector<uint8_t> Packed(const std::vector<uint8_t>& block) { return CompressBuffer(block.data(), block.size()); }

void SendMapAs(uint32_t kind) { Send(0, Packed(EncodeMap(CaptureMap(kind)))); }

// A state counts only when a player holds it and its Alive is exactly 1.
bool OwnedAndAlive(int s) { return mGos[s].HumanPlayer != 0 && mGos[s].Alive == 1; }

// The notice stays up while a game state is built and sent, whatever happens.
class SendingNotice {
public:
    // The destructor hides the notice on every way out of the scope, whether by return or by
    // exception.
    SendingNotice() { ProtocolWindows().ShowSendingNotice(true); }
    ~SendingNotice() { ProtocolWindows().ShowSendingNotice(false); }
    SendingNotice(const SendingNotice&) = delete;
    SendingNotice& operator=(const SendingNotice&) = delete;
};

}  // namespace

void SendAllMessage(const std::string& text, uint32_t colour) {
    SendToAllAndSelf(EncodeChat(TChatBlock{colour, Utf8ToWin1251(text)}));
}

void SendStartNewGame(bool ready) { SendToAllAndSelf(EncodeSimple(TSimpleBlock{dx_Connect_Flag, ready ? 1u : 0u})); }

void SendTurnDelay(int minutes) { SendSimple(0, dx_Connect_TurnDelay, static_cast<uint32_t>(minutes)); }

// NetGameRunning picks the kind: 1 means the game loop runs and gives the waiting players' map
// kind; anything else gives the lobby's.
void SendMap() { SendMapAs(NetGameRunning == 1 ? dx_Game_SendMapForWaiting : dx_Connect_SendMap); }

void SendAllLoadGame() {
    const uint32_t self = PeerLink().LocalPlayerID();
    // Comparing against the local id keeps this peer from sending itself the start signal; a
    // player owning several living states gets one signal per state.
    for (int s = 1; s <= StateCount; ++s)
        if (OwnedAndAlive(s) && mGos[s].HumanPlayer != self) SendSimple(mGos[s].HumanPlayer, dx_Connect_LoadGame, 1);
}

void SendServerRight() {
    // The last remote player in session order wins; with none, `to` stays 0 and the role goes to
    // every other player.
    uint32_t to = 0;
    for (const TPeerInfo& player : PeerLink().Players())
        if (player.RemotePlayer) to = player.ID;
    // The other players learn the name before the new server gets the role, and the role's id is
    // recorded last.
    SendServerNameToOthers(to);
    SendSimple(to, dx_Connect_ServerRight, 1);
    ServerPlayerID = to;
}

void SendServerName(uint32_t to, uint32_t server) { SendSimple(to, dx_Connect_ServerName, server); }

void SendServerNameToOthers(uint32_t server) {
    const uint32_t self = PeerLink().LocalPlayerID();
    for (const TPeerInfo& player : PeerLink().Players())
        if (player.ID != self && player.ID != server) SendServerName(player.ID, server);
}

void SendFull(uint32_t playerID) {
    const SendingNotice notice;
    const auto full = std::make_unique<TFullStateBlock>();
    // The state is captured for the receiver's id, or for this peer's own id when the id is 0.
    CaptureFullState(playerID != 0 ? playerID : PeerLink().LocalPlayerID(), *full);
    const std::vector<uint8_t> block = Packed(EncodeFullState(*full));
    if (playerID != 0) {
        Send(playerID, block);
        return;
    }
    // With id 0 this peer records itself as server, and each owner of a living state other than
    // CurrentState gets the same packed block, once per such state.
    ServerPlayerID = PeerLink().LocalPlayerID();
    for (int s = 1; s <= StateCount; ++s)
        if (OwnedAndAlive(s) && s != CurrentState) Send(mGos[s].HumanPlayer, block);
}

void SendHalf() {
    std::vector<std::vector<uint8_t>> packed;
    {
        const SendingNotice notice;
        // Every peer's block and the waiting players' map are put together
        // first and all are packed at once: the map packed alone afterwards
        // held the peers' blocks back, as they leave when the loop runs again.
        const auto half = std::make_unique<THalfStateBlock>();
        std::vector<uint32_t> players;
        std::vector<std::vector<uint8_t>> blocks;
        for (int s = 1; s <= StateCount; ++s) {
            // Every held state except CurrentState gets an extract, dead or alive, unlike
            // SendFull; one block is reused for each capture and encoding.
            if (mGos[s].HumanPlayer == 0 || s == CurrentState) continue;
            CaptureHalfState(s, *half);
            players.push_back(mGos[s].HumanPlayer);
            blocks.push_back(EncodeHalfState(*half));
        }
        // Always the waiting players' map: a peer that gives out the final
        // state from the lobby must not reset everybody's lobby.
        blocks.push_back(EncodeMap(CaptureMap(dx_Game_SendMapForWaiting)));
        // The packed blocks are used one per input in order, so packed[i] belongs to players[i]
        // and the last one is the map.
        packed = CompressBuffers(blocks);
        for (size_t i = 0; i < players.size(); ++i) Send(players[i], packed[i]);
    }
    // The map goes to everyone after the notice's scope has closed, so the notice is already
    // hidden; the year text follows.
    Send(0, packed.back());
    SendInfoForWaiting();
}

void SendClientInf() {
    if (CurrentState < 1 || CurrentState > StateCount) {
        ProtocolWindows().Log("no own state to send to the server");
        return;
    }
    // Without a known server, the flag is set and the window told before the send below.
    if (ServerPlayerID == 0) {
        ServerNotFound = 1;
        ProtocolWindows().ServerNotFound();
    }
    Send(ServerPlayerID, EncodeClientState(CaptureClientState(CurrentState)));
}

void SendEndOfTurn() { SendToAllAndSelf(EncodeSimple(TSimpleBlock{dx_Game_EndOfTurn, 1})); }

void SendExit() { SendSimple(0, dx_Game_Exit, 1); }

void SendCloseGame() { SendSimple(0, dx_Game_CloseAll, 1); }

void SendInfoForWaiting() {
    // The text is built in UTF-8 from the language file's entries 1509 and 1508, with built-in
    // defaults, and converted to Windows-1251 for the block. The battles line appears only when
    // BattleList is non-empty.
    std::string text = GetText(1509, "Год") + " : " + std::to_string(Year) + "\r\n";
    if (!BattleList.empty()) text += GetText(1508, "Битвы :") + "\r\n" + BattleList;
    const std::vector<uint8_t> block = EncodeWaitingText(Utf8ToWin1251(text));
    // Each session player who owns no living state gets the text, this peer included, through
    // local delivery.
    for (const TPeerInfo& player : PeerLink().Players()) {
        bool ownsLivingState = false;
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer == player.ID && mGos[s].Alive == 1) ownsLivingState = true;
        if (!ownsLivingState) Send(player.ID, block);
    }
}

}  // namespace mv
