/*
 * Handles one queued block: HandleNetMessage finds its sender among the session's current players
 * and drops it when he is gone. Apply then asks JudgeSender whether that sender may send the kind,
 * and refuses a lobby map while the game runs. ApplyAllowed decodes the block by kind and hands it
 * to the game or the windows. Any EBadBlock raised while judging, decoding or applying is caught
 * in HandleNetMessage and logged through LogRefusal with the block's kind and sender. Only a block
 * of a server's kind that was applied without an error reports its sender to ServerSeenServing.
 */
#include "protocol/message_dispatch.h"

#include <functional>
#include <memory>

#include "engine/game_data.h"
#include "engine/messages.h"
#include "engine/new_game.h"
#include "protocol/game_state_blocks.h"
#include "protocol/message_gate.h"
#include "protocol/message_kinds.h"
#include "protocol/message_senders.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "protocol/protocol_senders.h"
#include "protocol/server_handover.h"
#include "protocol/server_naming.h"
#include "support/text/language_file.h"
#include "support/text/win1251.h"

namespace mv {

namespace {

// Kind 1: the sender's ready mark; the server starts loading once all are ready.
void ApplyReadyFlag(const TPeerInfo& sender, const TSimpleBlock& block) {
    // Only the low byte of Value is the mark: a Value of 0x100 reads as not ready.
    ProtocolWindows().SetPlayerReady(sender.Name, (block.Value & 0xFF) != 0);
    // Checked after every mark, so the mark that makes the last player ready is the one that
    // starts the load.
    if (GameType == kNetServer && ProtocolWindows().AllPlayersReady()) SendAllLoadGame();
}

void ApplyTurnDelay(const TSimpleBlock& block) {
    // The value is cut to its low byte: 300 becomes 44.
    TurnDelay = static_cast<uint8_t>(block.Value);
    ProtocolWindows().ShowTurnDelay(TurnDelay);
}

void ApplyEndOfTurn(uint32_t sender) {
    // Only the lowest-numbered state the sender plays is marked, since the loop returns at the
    // first match.
    for (int s = 1; s <= StateCount; ++s) {
        if (mGos[s].HumanPlayer == sender) {
            MarkTurnEnded(s);
            return;
        }
    }
}

// Kind 14: the player's states are the computer's from now on; a living one
// forgets its player's name.
void ApplyExit(const TPeerInfo& sender) {
    // Unlike the end-of-move mark, every state the sender plays is handed over, with one chat line
    // shown for each.
    for (int s = 1; s <= StateCount; ++s) {
        TGos& g = mGos[s];
        if (g.HumanPlayer != sender.ID) continue;
        ProtocolWindows().ShowChatMessage(sender.Name, GetText(3130, ""), MessageColour::Red);
        g.HumanPlayer = 0;
        // A dead state keeps its player's name.
        if (g.Alive != 0) g.PlayerName.clear();
    }
}

void ApplyCloseAll(const TPeerInfo& sender) {
    GameStopFlag = kClosedByServer;
    ProtocolWindows().ShowChatMessage(sender.Name, GetText(3131, ""), MessageColour::Red);
}

// Blocks carry the sender's names, in his language; every window of this
// program names a state in its own. The server keeps its names for the state
// a client sends back.
void NameStatesInThisLanguage() {
    // Bounded by kMaxStates as well, so a StateCount above it never indexes past mGos.
    for (int s = 1; s <= StateCount && s <= kMaxStates; ++s) mGos[s].Name.assignUtf8(NewStateName(s));
}

// A block its sender may send.
void ApplyAllowed(const TPeerInfo& sender, std::span<const uint8_t> block) {
    // Each decoder checks its kind's exact length and throws before its case applies anything.
    switch (BlockKind(block)) {
        case dx_Connect_Msg: {
            const TChatBlock chat = DecodeChat(block);
            ProtocolWindows().ShowChatMessage(sender.Name, Win1251ToUtf8(chat.Text), chat.Colour);
            break;
        }
        case dx_Connect_Flag:
            ApplyReadyFlag(sender, DecodeSimple(block));
            break;
        case dx_Connect_TurnDelay:
            ApplyTurnDelay(DecodeSimple(block));
            break;
        case dx_Connect_SendMap:
            ApplyMap(DecodeMap(block));
            // The block carries no names: the last game's are not this map's.
            NameStatesInThisLanguage();
            ProtocolWindows().LobbyMapReceived();
            break;
        case dx_Connect_LoadGame:
            // Decoded only to enforce its length; the value is not used.
            DecodeSimple(block);
            ProtocolWindows().CheckAllPlayers();
            break;
        case dx_Connect_ServerRight:
            DecodeSimple(block);
            TakeLobbyServerRole();
            break;
        case dx_Connect_ServerName:
            ApplyServerName(sender.ID, DecodeSimple(block).Value);
            break;
        case dx_Game_SendFull: {
            // Kept on the heap because the block's fixed part alone is 91448 bytes.
            const auto full = std::make_unique<TFullStateBlock>();
            DecodeFullState(block, *full);
            const uint32_t self = PeerLink().LocalPlayerID();
            // A server names itself, or the addressee it hands the role to.
            if (full->ServerPlayer != sender.ID && full->ServerPlayer != self)
                throw EBadBlock("a full state naming another player the server");
            // Asked before the block gives this peer its state back.
            const bool handedToAnOutsider = full->ServerPlayer == self && self != 0 && !PlaysInNetworkGame();
            ApplyFullState(*full, self);
            NameStatesInThisLanguage();
            if (handedToAnOutsider) PassServerRoleOn(sender.ID);
            break;
        }
        case dx_Game_SendHalf: {
            const auto half = std::make_unique<THalfStateBlock>();
            // Read with this peer's StateCount, so only history records and entries 1..StateCount
            // are taken.
            DecodeHalfState(block, StateCount, *half);
            ApplyHalfState(*half, sender.ID);
            NameStatesInThisLanguage();
            break;
        }
        case dx_Game_SendClientInf:
            ApplyClientState(DecodeClientState(block), sender.ID);
            break;
        case dx_Game_EndOfTurn:
            DecodeSimple(block);
            ApplyEndOfTurn(sender.ID);
            break;
        case dx_Game_Exit:
            DecodeSimple(block);
            ApplyExit(sender);
            break;
        case dx_Game_CloseAll:
            DecodeSimple(block);
            ApplyCloseAll(sender);
            break;
        case dx_Game_SendMapForWaiting: {
            const TMapBlock map = DecodeMap(block);
            // Decoded before the running check, so a block of the wrong length is still refused
            // when the map is ignored.
            if (NetGameRunning != 0) break;  // the loop has the map from the state blocks
            ApplyMap(map);
            ProtocolWindows().ShowWaitingMap();
            break;
        }
        case dx_Game_SendInfoForWaiting: {
            const std::string text = Win1251ToUtf8(DecodeWaitingText(block));
            ProtocolWindows().ShowWaitingText(text);
            break;
        }
        default:
            // A kind with no case here is refused like a malformed block.
            throw EBadBlock("unknown kind");
    }
}

void Apply(const TPeerInfo& sender, std::span<const uint8_t> block) {
    // BlockKind throws EBadBlock for a block shorter than 4 bytes.
    const uint32_t kind = BlockKind(block);
    const TSenderJudgement judgement = JudgeSender(sender.ID, kind);
    // The drain hands over blocks judged Refuse so they can be dropped; the judgement's reason
    // becomes the logged line.
    if (judgement.verdict != TSenderVerdict::Take) throw EBadBlock(judgement.why);
    // The kind rules let a lobby map through in every phase, so this extra check keeps it out of a
    // running game.
    if (kind == dx_Connect_SendMap && NetGameRunning != 0) throw EBadBlock("a lobby map while the game runs");
    ApplyAllowed(sender, block);
    // Skipped when applying throws, so only a block that was applied reports its sender to
    // ServerSeenServing.
    if (IsServersKind(kind)) ServerSeenServing(sender.ID);
}

}  // namespace

void HandleNetMessage(const TQueuedMessage& entry) {
    // A copy of the player list; `sender` points into it and stays valid for this call.
    const std::vector<TPeerInfo> players = PeerLink().Players();
    const TPeerInfo* sender = FindPeer(players, entry.SenderID);
    // A short block is logged as kind 255 only; Apply refuses it anyway.
    const uint32_t kind = entry.Data.size() >= 4 ? BlockKind(entry.Data) : kNoMessageKind;
    const std::string from = "kind " + std::to_string(kind) + " from player " + std::to_string(entry.SenderID);
    if (!sender) {
        LogRefusal("dropped " + from + ": not in the session");
        return;
    }
    try {
        Apply(*sender, entry.Data);
    } catch (const EBadBlock& error) {
        LogRefusal("dropped " + from + ": " + error.what());
    }
}

}  // namespace mv
