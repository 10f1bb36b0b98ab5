#pragma once
// Every block this peer sends, built from the running game and handed to the
// session link. Game states, extracts and maps travel packed.
#include <cstdint>
#include <string>

namespace mv {

// A chat line (UTF-8 text, colour 0x00BBGGRR) to every other player, then to this one.
void SendAllMessage(const std::string& text, uint32_t colour);
// The lobby's ready switch, to all and to self.
void SendStartNewGame(bool ready);
// The move's time limit in minutes, to all.
void SendTurnDelay(int minutes);
// The map to all: as the waiting players' map while the game loop runs, else as the lobby's.
void SendMap();
// The start signal to the owner of every living state but this peer.
void SendAllLoadGame();
// The server role to the last remote player of the session (to all when there
// is none); every other player is told his name first.
void SendServerRight();
// Player `server` is the game's server (0: none known), to player `to` (0: to all).
void SendServerName(uint32_t to, uint32_t server);
// The same to every other player but `server` himself: to him the name would
// come from a peer that no longer serves, after the role.
void SendServerNameToOthers(uint32_t server);
// The whole game: with id 0 to the owner of every living state but CurrentState;
// else to that player only, who becomes the server on applying it.
void SendFull(uint32_t playerID);
// To each owner of a state but CurrentState, that state's extract; then the
// waiting players' map (kind 16) and year text.
void SendHalf();
// This peer's own state to the server.
void SendClientInf();
void SendEndOfTurn();
void SendExit();
void SendCloseGame();
// The year and the battles to every session player without a living state.
void SendInfoForWaiting();

}  // namespace mv
