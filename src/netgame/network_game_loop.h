#pragma once
// The network game: every peer runs this loop at once. The server computes
// each year and sends it; the clients receive their state, play their move and
// send it back; everybody waits for the others' end-of-move marks. The gate of
// the receive queue keeps each phase's blocks apart.
#include <cstdint>
#include <string>

namespace mv {

// Plays until the game is over for this peer. Does nothing when called again
// while it runs (blocks handled during its message boxes must not start a second game).
void RunNetworkGame();

// A player left the session: his states lose their owner (the computer plays
// them) and a living one its player's name. When he was the server of a running
// game, the game ends for this peer as closed by the server: nobody else can
// compute the years; unless he had been named and had not served yet, when
// the one who named him holds the year. When this peer had handed him the role
// and he left before serving, the role goes on from here.
void PlayerLeftSession(uint32_t id, const std::string& name);

}  // namespace mv
