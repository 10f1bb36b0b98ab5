#pragma once
// The server's role changing hands inside a network game: whom a server that
// falls or leaves names, and what a peer that no longer plays does with a role
// handed to it, so that nobody waits for a state that will never come.
#include <cstdint>

namespace mv {

// The owner of the lowest living owned state other than state `except`, but
// not player `passedOver`; 0 when none.
uint32_t NextServer(int except, uint32_t passedOver = 0);

// Player `id` owns a living state.
bool OwnsLivingState(uint32_t id);

// The player whose game blocks this peer takes: itself while it serves, else
// the one that last sent it a game state, was handed the role by it or was
// named to it; 0 while none is known (before the session's host has named
// one, or once he has left the session).
uint32_t KnownServer();

// This peer is inside the game loop with a living state of its own, so a role
// handed to it is taken up at the top of its next turn.
bool PlaysInNetworkGame();

// Hands the server's role to player `id` with the year this peer holds, and
// remembers him until he is seen serving: should he leave the session before,
// the role would go with him and every client would wait for ever. Every other
// player is told first that he serves: they take the game's blocks from him
// alone, and the session relays in order, so the name reaches each of them
// before anything the new server sends.
void HandServerRoleTo(uint32_t id);

// A game state, extract, waiting map or year text came from `sender`: some
// other peer serves, so a role this peer handed over has been taken up (or
// passed on by its addressee) and needs no more watching.
void NoteBlockFromServer(uint32_t sender, uint32_t kind);

// Player `id` left the session. When he was named the server by this peer and
// was not yet seen serving, the role goes on from the year this peer holds.
void NamedServerLeftSession(uint32_t id);

// A new game starts: a hand-over of an earlier one is no longer watched.
void ForgetHandOver();

// The lobby's server role, handed on by the peer that had it. A server hands
// it on only after its game has ended: a peer whose loop still shows that
// end takes it once the loop is over (TakeLobbyServerRoleKeptForTheGame), so
// that the game's end stays the old server's and this peer's screens show it
// as it was.
void TakeLobbyServerRole();
void TakeLobbyServerRoleKeptForTheGame();

// The player leaves the game: the others hear of it, and his states are the
// computer's here too, so a role handed to him afterwards is passed on.
void LeaveNetworkGame();

// A full state from `from` named this peer the server after it left the game.
// The block still shows the states of this peer (and of a server that left as
// it handed over) as played, so they become the computer's first; then the
// role goes to the next player, or with nobody left every client gets the
// final state of the year the block carries.
void PassServerRoleOn(uint32_t from);

}  // namespace mv
