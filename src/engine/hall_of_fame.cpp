/*
 * Keeps the hall of fame, a table of eight 48-byte entries: seven ranked places and the last
 * game's row. The entries are copied raw to and from a 384-byte file. LoadRecordTable fills the
 * global RecordEntries from the file, first writing the built-in table when no file exists, and
 * shows a message and the built-in table when the read fails. EnterLastGame then builds the
 * finished game's row, ranks it and saves the table. ReadRecordFile checks the path and hands the
 * bytes to ParseRecordFile, which validates a staged copy before it touches the caller's table.
 */
#include "engine/hall_of_fame.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/score.h"
#include "support/app_paths.h"
#include "support/atomic_file.h"
#include "support/folder_lock.h"
#include "support/numeric.h"
#include "support/text/format.h"
#include "support/text/language_file.h"

namespace mv {

// Zero-initialised until LoadRecordTable fills it; LastGameEntry's row, RankLastGame and
// SaveRecordTable all work on this same table.
TRecordEntries RecordEntries{};

namespace {

// Catches values a raw copy of a foreign or damaged file would produce: a name length past the 13
// characters the name field holds, a difficulty above kProfessional, or any negative count.
bool Plausible(const TRecordEntry& e) {
    return e.Name.length <= 13 && e.Difficulty <= kProfessional && e.Points >= 0 && e.TotalStates >= 0 &&
           e.DestroyedStates >= 0 && e.VictoryYear >= 0 && e.ScienceSum >= 0 && e.SaveCount >= 0;
}

// Missing and Unreadable both fall through to the generic could-not-read text; only Short also
// shows the expected byte count.
std::string ReadFailureText(RecordFileStatus status, const std::string& path) {
    if (status == RecordFileStatus::Short)
        return Format(GetText(3248, "Файл рекордов %s короче %d байт.|Показана таблица рекордов по умолчанию."),
                      {path, int64_t{kRecordFileBytes}});
    if (status == RecordFileStatus::Damaged)
        return Format(GetText(3247, "Файл рекордов %s повреждён.|Показана таблица рекордов по умолчанию."), {path});
    return Format(GetText(3249, "Не удалось прочитать файл рекордов %s.|Показана таблица рекордов по умолчанию."),
                  {path});
}

}  // namespace

RecordFileStatus ParseRecordFile(std::string_view content, TRecordEntries& entries) {
    // Only the first 384 bytes are parsed; extra bytes are ignored.
    if (content.size() < kRecordFileBytes) return RecordFileStatus::Short;
    TRecordEntries staged;
    // A raw byte copy works because the file layout is exactly the struct layout the header's
    // static_asserts pin down, padding gaps included.
    std::memcpy(&staged, content.data(), kRecordFileBytes);
    for (const TRecordEntry& e : staged)
        if (!Plausible(e)) return RecordFileStatus::Damaged;
    // Only after all eight staged entries pass does the caller's table change, so a Damaged file
    // leaves it as it was.
    entries = staged;
    return RecordFileStatus::Read;
}

RecordFileStatus ReadRecordFile(const std::string& path, TRecordEntries& entries) {
    std::error_code error;
    // An error from exists means the path could not be examined, so that case counts as
    // Unreadable, not Missing.
    if (!std::filesystem::exists(path, error)) return error ? RecordFileStatus::Unreadable : RecordFileStatus::Missing;
    if (!std::filesystem::is_regular_file(path, error)) return RecordFileStatus::Unreadable;
    std::ifstream file(path, std::ios::binary);
    if (!file) return RecordFileStatus::Unreadable;
    // Reads at most 384 bytes. A shorter file sets eof and fail but not bad, so gcount trims the
    // buffer and ParseRecordFile answers Short.
    std::string content(kRecordFileBytes, '\0');
    file.read(content.data(), std::streamsize(content.size()));
    if (file.bad()) return RecordFileStatus::Unreadable;
    content.resize(std::size_t(file.gcount()));
    return ParseRecordFile(content, entries);
}

std::string RecordFilePath() { return ProgramFolder() + "/" + kRecordFileName; }

void AdoptRecordFile(const std::string& oldPath, const std::string& path) {
    // A second copy of the game neither creates the new file nor removes the old one.
    if (SharedFilesLeftAlone()) return;
    std::error_code error;
    // Started from the program's folder, the two names are one file, which is there already.
    if (std::filesystem::exists(path, error) || error) return;
    TRecordEntries entries;
    // The old file is removed only after it parsed and the copy was written, so a failed move
    // leaves the old hall in place.
    if (ReadRecordFile(oldPath, entries) != RecordFileStatus::Read || !WriteRecordFile(path, entries)) return;
    std::filesystem::remove(oldPath, error);  // one hall, not two
}

bool WriteRecordFile(const std::string& path, const TRecordEntries& entries) {
    return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(&entries), sizeof entries));
}

TRecordEntry MakeRecordEntry(std::string_view nameUtf8, int32_t totalStates, int32_t destroyedStates,
                             int32_t victoryYear, int32_t scienceSum, int32_t saveCount, uint8_t difficulty) {
    TRecordEntry e{};
    e.Name.assignUtf8(nameUtf8);
    e.TotalStates = totalStates;
    e.DestroyedStates = destroyedStates;
    e.VictoryYear = victoryYear;
    e.ScienceSum = scienceSum;
    e.SaveCount = saveCount;
    e.Difficulty = difficulty;
    // A row without a victory year, like the eighth built-in row, scores 0 without calling
    // ScoreFormula.
    e.Points = victoryYear >= 1 ? ScoreFormula(totalStates, destroyedStates, victoryYear, scienceSum, saveCount) : 0;
    return e;
}

TRecordEntries BuiltInRecordEntries() {
    struct Row {
        int32_t total, destroyed, year, sciences, saves;
    };
    // Seven ranked rows and a blank eighth for the last-game slot; with k starting at 1, the names
    // are texts 1180 to 1187.
    static constexpr Row kRows[kRecordEntryCount] = {
        {20, 14, 80, 150, 0}, {20, 11, 70, 130, 0}, {18, 9, 60, 90, 0},   {20, 13, 110, 290, 0},
        {15, 8, 80, 130, 1},  {15, 4, 105, 230, 2}, {10, 3, 115, 260, 3}, {0, 0, 0, 0, 0},
    };
    TRecordEntries entries{};
    for (int k = 1; k <= kRecordEntryCount; ++k) {
        const Row& r = kRows[k - 1];
        entries[std::size_t(k - 1)] =
            MakeRecordEntry(GetText(1179 + k, ""), r.total, r.destroyed, r.year, r.sciences, r.saves, kProfessional);
    }
    return entries;
}

TRecordEntry LastGameEntry() {
    int human = 0;
    // Later matches overwrite earlier ones, so with several humans the highest-numbered state is
    // taken.
    for (int s = 1; s <= StateCount; ++s)
        if (mGos[s].HumanPlayer != 0) human = s;
    // Without a human state (never after a one-human game) the row stays blank.
    const int64_t sciences = human != 0 ? ScienceLevelSum(human) : 0;
    const int destroyed = human != 0 ? mGos[human].Destroyed : 0;
    // These write back to the game's own values, so the row and the running game agree on Year and
    // SaveCount.
    if (Year < 1) Year = 1;
    if (DifficultyLevel != kProfessional) SaveCount = 0;

    TRecordEntry e{};
    if (human != 0) e.Name.assign(mGos[human].PlayerName.str());
    e.TotalStates = StateCount;
    e.DestroyedStates = destroyed;
    e.VictoryYear = Year;
    // The 64-bit science sum is saturated to fit the 32-bit field, while ScoreFormula below still
    // gets the full value.
    e.ScienceSum = SaturateToI32(sciences);
    e.SaveCount = SaveCount;
    e.Difficulty = DifficultyLevel;
    // Otherwise Points keeps its zero from e{}.
    if (HumanWon != 0 && DifficultyLevel > kTraining)
        e.Points = ScoreFormula(StateCount, destroyed, Year, sciences, SaveCount);
    return e;
}

void RankLastGame(TRecordEntries& entries) {
    constexpr std::size_t last = kLastGameEntry, seventh = kRankedEntries - 1;
    // Enters only on strictly more points than the seventh place and replaces that place. One
    // upward pass then suffices when places 0 to 6 were already in order. Example: places
    // 90,80,80,70,60,50,40 and a last game of 80. It replaces the 40, swaps past 50, 60 and 70,
    // and because of <= also past both 80s, stopping below 90 at index 1.
    if (entries[last].Points <= entries[seventh].Points) return;
    entries[seventh] = entries[last];
    for (std::size_t i = seventh; i-- > 0;)
        if (entries[i].Points <= entries[i + 1].Points) std::swap(entries[i], entries[i + 1]);
}

void LoadRecordTable(const std::string& path) {
    std::error_code error;
    // Only a definite absence writes the built-in table; an error from exists goes on to
    // ReadRecordFile, which reports it.
    if (!std::filesystem::exists(path, error) && !error) {
        RecordEntries = BuiltInRecordEntries();
        // When the save fails, RecordEntries already holds the built-in table, so returning here
        // still shows it.
        if (!SaveRecordTable(path)) return;
    }
    // Read back even after writing, so the table in memory is what the file holds.
    const RecordFileStatus status = ReadRecordFile(path, RecordEntries);
    if (status == RecordFileStatus::Read) return;
    Host().ShowMessage(ReadFailureText(status, path));
    // ReadRecordFile may leave the table untouched on failure, so it is replaced here in every
    // failing case.
    RecordEntries = BuiltInRecordEntries();
}

bool SaveRecordTable(const std::string& path) {
    if (SharedFilesLeftAlone()) return false;  // another copy of the game owns the file; the player was told
    if (WriteRecordFile(path, RecordEntries)) return true;
    Host().ShowMessage(GetText(3223, ""));
    return false;
}

void EnterLastGame(const std::string& path) {
    // LoadRecordTable replaces all of RecordEntries, so it must come before entry 7 is filled;
    // ranking must come before the save.
    LoadRecordTable(path);
    RecordEntries[kLastGameEntry] = LastGameEntry();
    RankLastGame(RecordEntries);
    SaveRecordTable(path);
}

}  // namespace mv
