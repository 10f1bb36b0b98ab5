#pragma once
// The server's role changing hands inside a network game: whom a server that
// falls or leaves names, and what a peer that no longer plays does with a role
// handed to it, so that nobody waits for a state that will never come.
#include <cstdint>

namespace mv {

// The owner of the lowest living owned state other than state `except`; 0 when none.
uint32_t NextServer(int except);

// Player `id` owns a living state.
bool OwnsLivingState(uint32_t id);

// This peer is inside the game loop with a living state of its own, so a role
// handed to it is taken up at the top of its next turn.
bool PlaysInNetworkGame();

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
