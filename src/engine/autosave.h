#pragma once
// The save made whenever a human ends or passes a move: "autosave" in a local
// game, the players' autosave name in a network game, none at professional
// difficulty (where saving costs score) and none on a network client (the
// server keeps the game).
#include <optional>
#include <string>

namespace mv {

// The autosave's full file name for the running game, or none when no autosave is made.
std::optional<std::string> AutosaveFile();

// Makes the saves folder (also when nothing is written), then writes the
// autosave if the game has one. False when none was written.
bool Autosave();

}  // namespace mv
