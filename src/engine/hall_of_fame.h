#pragma once
// The hall of fame: the seven best results of one-human games and the result of
// the last such game, kept in the file "dim.rec" in the current folder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/text/short_string.h"

namespace mv {

struct TRecordEntry {
    ShortString<13> Name;  // the player's name
    uint8_t gap1[2];
    int32_t Points;
    int32_t TotalStates;      // states in that game
    int32_t DestroyedStates;  // states the player destroyed
    int32_t VictoryYear;      // the year the entry was made
    int32_t ScienceSum;       // the player's six science levels added up
    int32_t SaveCount;        // saves during the game; 0 below professional difficulty
    uint8_t Difficulty;       // 0 training, 1 normal, 2 professional
    uint8_t gap2[3];
    int32_t Reserved;  // written as 0
};
static_assert(sizeof(TRecordEntry) == 48);
static_assert(offsetof(TRecordEntry, Points) == 16 && offsetof(TRecordEntry, TotalStates) == 20 &&
              offsetof(TRecordEntry, DestroyedStates) == 24 && offsetof(TRecordEntry, VictoryYear) == 28 &&
              offsetof(TRecordEntry, ScienceSum) == 32 && offsetof(TRecordEntry, SaveCount) == 36 &&
              offsetof(TRecordEntry, Difficulty) == 40 && offsetof(TRecordEntry, Reserved) == 44);

constexpr int kRecordEntryCount = 8;
constexpr int kRankedEntries = 7;  // entries 0..6, best first
constexpr int kLastGameEntry = 7;
using TRecordEntries = std::array<TRecordEntry, kRecordEntryCount>;
static_assert(sizeof(TRecordEntries) == 384);

constexpr std::size_t kRecordFileBytes = sizeof(TRecordEntries);
constexpr const char* kRecordFileName = "dim.rec";
// The hall of fame beside the program, wherever the program was started from.
std::string RecordFilePath();
// A hall of fame that an older version left at `oldPath` (in the folder the
// program was started from) moves to `path`, when none is there yet and it
// reads well; otherwise both stay as they are.
void AdoptRecordFile(const std::string& oldPath, const std::string& path);

// The table in memory, as the window shows it.
extern TRecordEntries RecordEntries;

enum class RecordFileStatus : uint8_t {
    Read,
    Missing,
    Unreadable,  // there, but could not be opened or read
    Short,       // fewer than 384 bytes
    Damaged,     // a name longer than 13 characters, an unknown difficulty or a negative value
};

// The table in the first 384 bytes of a file's content (more bytes are ignored);
// `entries` changes only when the answer is Read.
RecordFileStatus ParseRecordFile(std::string_view content, TRecordEntries& entries);
RecordFileStatus ReadRecordFile(const std::string& path, TRecordEntries& entries);
// The whole file under a temporary name, renamed over the old one; false on failure.
bool WriteRecordFile(const std::string& path, const TRecordEntries& entries);

// One entry scored by the score rule (0 points when victoryYear is below 1).
TRecordEntry MakeRecordEntry(std::string_view nameUtf8, int32_t totalStates, int32_t destroyedStates,
                             int32_t victoryYear, int32_t scienceSum, int32_t saveCount, uint8_t difficulty);
// The table the game comes with: professional results named by texts 1180..1187.
TRecordEntries BuiltInRecordEntries();

// The finished game's entry for its human, the state with the highest index
// that has one. Points only for a human victory above training difficulty.
// Takes Year as at least 1 and, below professional difficulty, resets SaveCount
// to 0 first (both are written back to the game).
TRecordEntry LastGameEntry();
// Entry 7 enters the ranking when it has more points than the seventh place,
// and then climbs above every entry with as many points or fewer.
void RankLastGame(TRecordEntries& entries);

// RecordEntries from the file; a missing file is first written with the
// built-in table. A file that cannot be read is reported to the player and the
// built-in table is shown instead.
void LoadRecordTable(const std::string& path);
// RecordEntries to the file; a failure is reported (text 3223) and the table
// in memory stays. Returns whether the file was written: never in a second copy
// of the game that leaves the folder's shared files alone.
bool SaveRecordTable(const std::string& path);
// Loads the table, enters the finished game, ranks it and saves the table.
void EnterLastGame(const std::string& path);

}  // namespace mv
