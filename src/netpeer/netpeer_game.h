#pragma once
// The test peer's game: the host's start (a seeded map, one drawn state for
// each session player), a scripted conquest, and the line every peer prints at
// the end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netpeer/netpeer_options.h"
#include "protocol/peer_link.h"
#include "protocol/resumed_seats.h"

namespace mv {

// Makes the map and every starting value from the seed and gives each player,
// in session order, a drawn free state. With `years`, the game starts that many
// years before the last, so it ends by a draw at the latest then.
void StartHostedGame(const NetPeerOptions& options, const std::vector<TPeerInfo>& players);

// Loads a saved network game and gives the players here their states back.
// None, with `error`, when the file is refused or the host has no state in it.
std::optional<TResumedSeats> ResumeHostedGame(const std::string& file, std::string& error);

// State s falls as it would to its neighbours' victories: each living
// neighbour in turn takes all the land it can reach, until s is destroyed.
// False when no neighbour can take any more.
bool ConquerState(int s);

// "year Y hash H" (YearHashLine) at the game's end.
std::string FinalLine();

// "server" or "client", then "alive" or "fallen" ("none" without a state):
// this peer's role and own state at the end, which differ from peer to peer.
std::string RoleLine();

}  // namespace mv
