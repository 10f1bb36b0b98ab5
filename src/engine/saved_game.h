#pragma once
// Saved games: a 200-byte readable header, then the body of the whole game state
// in one compressed container. A save never leaves a half-written file behind,
// and a load changes nothing of the running game unless the file is accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace mv {

constexpr std::size_t kSavedGameHeaderBytes = 200;
// The longest name one folder entry may have, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;

// Why a load was refused, or None. Each refusal has shown one message.
enum class LoadResult : uint8_t {
    Loaded,
    Unreadable,  // the file could not be read
    Damaged,     // not a saved game, a header or container that fails, a value out of range, or a checksum that differs
    OldVersion,  // the header names an older version of the game
    NetworkGame,   // a network save where a local game is wanted, or a local one in a league game
    LocalGame,     // a local save in the lobby
    InternetGame,  // a league save outside a league game
};

// The folder saved games live in: "save/" in the program's folder.
std::string SavesFolder();
// The same, created when missing.
std::string PrepareSavesFolder();

// The header text for the running game, Windows-1251, padded to 200 bytes.
std::string SavedGameHeader();

// Writes the running game to `fileName` (the whole file under a temporary name,
// then renamed over the old one). Counts the save in SaveCount. A failure keeps
// any old file and is shown to the player with the system's reason; the result
// says whether it was written. Does nothing while another save runs.
bool SaveGame(const std::string& fileName);
// The same without telling the player: the reason it failed, or no error.
std::error_code WriteSavedGame(const std::string& fileName);
// What the player is told when a save to `fileName` failed for `reason`.
std::string SaveFaultText(const std::string& fileName, const std::error_code& reason);

// Asks the host for a file in the saves folder and loads it; false when cancelled or refused.
bool LoadGame();
// Loads a saved game into the running one, or shows why it is refused and leaves
// everything as it was.
LoadResult LoadGameFile(const std::string& fileName);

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
