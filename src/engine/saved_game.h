#pragma once
// Saved games: a 200-byte readable header, then the body of the whole game state
// in one compressed container.
#include <cstddef>
#include <cstdint>
#include <string>

namespace mv {

constexpr std::size_t kSavedGameHeaderBytes = 200;
// The longest name one folder entry may have, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;

// The folder saved games live in: "save/" in the program's folder.
std::string SavesFolder();
// The same, created when missing.
std::string PrepareSavesFolder();

// The header text for the running game, Windows-1251, padded to 200 bytes.
std::string SavedGameHeader();

// The checksum of the running game, as a save would store it.
int64_t SaveChecksum();
// The sciences' part of it for state s.
int64_t ScienceChecksum(int s);

// The network autosave's name without folder or extension: "autosave" and, for
// each living human state, "_" and its player name, in case-blind order. Names
// come from the players, so anything a file name cannot hold becomes "_", and the
// result leaves room for ".mvt" in one folder entry.
std::string AutosaveName();
// The name the save dialog proposes: saves folder, the moving player's name, "_", the year.
std::string ProposedSaveName();

}  // namespace mv
