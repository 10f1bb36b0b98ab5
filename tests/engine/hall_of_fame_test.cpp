/*
 * Tests the hall of fame: its file of eight 48-byte entries, and how reading refuses short or
 * damaged files without touching the table passed in. It also covers the built-in entries and how
 * the last game is scored from global game data and ranked among the first seven. Further tests
 * check how loading, saving and entering the last game act on RecordEntries, on the file and
 * through host messages. A second copy, set with LeaveSharedFilesAlone, still ranks on screen but
 * writes nothing, and AdoptRecordFile moves an older hall beside the program.
 */
#include "engine/hall_of_fame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "../support/temp_folder.h"
#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "support/app_paths.h"
#include "support/folder_lock.h"

namespace mv {
namespace {

using testing::TempFolder;

// Gives the table as raw bytes, so comparisons cover every byte of every entry.
std::string Bytes(const TRecordEntries& entries) {
    return std::string(reinterpret_cast<const char*>(&entries), sizeof entries);
}

// Eight distinct entries, every field set.
TRecordEntries SampleEntries() {
    TRecordEntries entries{};
    // Entry i is given 20 − i, i, 30 + i, 100 + i, i % 3 and i % 3 after its name. The file test
    // finds these at offsets 20 to 40, while the points at 16 come from the entry itself.
    for (int i = 0; i < kRecordEntryCount; ++i)
        entries[std::size_t(i)] =
            MakeRecordEntry("Игрок " + std::to_string(i), 20 - i, i, 30 + i, 100 + i, i % 3, uint8_t(i % 3));
    return entries;
}

// Copies four bytes from any offset, which needs no alignment, in the machine's own byte order.
int32_t Int32At(const std::string& bytes, std::size_t offset) {
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// ResetGameData runs before and after each test and RecordEntries is emptied after, since the
// functions under test read and write these globals; host collects the messages they show.
class HallOfFameTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    void TearDown() override {
        ResetGameData();
        RecordEntries = {};
    }
    HeadlessHost host;
    ScopedHost scope{host};
    TempFolder folder;
};

TEST_F(HallOfFameTest, FileIsEightEntriesOf48BytesAndReadsBackUnchanged) {
    const TRecordEntries written = SampleEntries();
    const std::string path = folder.File("dim.rec");
    ASSERT_TRUE(WriteRecordFile(path, written));
    const std::string bytes = folder.Read("dim.rec");
    // Eight entries of 48 bytes, with nothing around them.
    ASSERT_EQ(bytes.size(), 384u);
    // Entry 2: "Игрок 2" in Windows-1251 behind its length byte, then the numbers.
    const std::size_t e = 2 * 48;
    EXPECT_EQ(uint8_t(bytes[e]), 7);
    EXPECT_EQ(bytes.substr(e + 1, 7), "\xC8\xE3\xF0\xEE\xEA 2");
    EXPECT_EQ(Int32At(bytes, e + 16), written[2].Points);
    // Entry 2's arguments appear in the order given: 20 − 2 = 18, then 2, 30 + 2 = 32, 100 + 2 =
    // 102 and 2, with the last one stored as a single byte at 40.
    EXPECT_EQ(Int32At(bytes, e + 20), 18);
    EXPECT_EQ(Int32At(bytes, e + 24), 2);
    EXPECT_EQ(Int32At(bytes, e + 28), 32);
    EXPECT_EQ(Int32At(bytes, e + 32), 102);
    EXPECT_EQ(Int32At(bytes, e + 36), 2);
    EXPECT_EQ(uint8_t(bytes[e + 40]), 2);
    EXPECT_EQ(Int32At(bytes, e + 44), 0);

    TRecordEntries read{};
    ASSERT_EQ(ReadRecordFile(path, read), RecordFileStatus::Read);
    EXPECT_EQ(Bytes(read), Bytes(written));
}

TEST_F(HallOfFameTest, FilesThatAreNoTableAreRefusedAndChangeNothing) {
    const std::string good = Bytes(SampleEntries());
    // Builds a copy of the good table with the given bytes written over it from offset.
    auto patched = [&](std::size_t offset, std::string_view bytes) {
        std::string copy = good;
        copy.replace(offset, bytes.size(), bytes);
        return copy;
    };
    // A name length of 14, a difficulty byte of 3, a negative int at offset 36 or negative points
    // each make the file Damaged. Under 384 bytes is Short, and bytes past the table are ignored.
    const struct {
        const char* what;
        std::string content;
        RecordFileStatus status;
    } cases[] = {
        {"empty", "", RecordFileStatus::Short},
        {"one byte short", good.substr(0, 383), RecordFileStatus::Short},
        {"name of 14", patched(5 * 48, "\x0E"), RecordFileStatus::Damaged},
        {"difficulty 3", patched(7 * 48 + 40, "\x03"), RecordFileStatus::Damaged},
        {"negative saves", patched(36, "\xFF\xFF\xFF\xFF"), RecordFileStatus::Damaged},
        {"negative points", patched(48 + 16, std::string("\0\0\0\x80", 4)), RecordFileStatus::Damaged},
        {"bytes after the table", good + "tail", RecordFileStatus::Read},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Write("dim.rec", c.content);
        // Starting from the built-in table shows that a refused file leaves it as it was.
        TRecordEntries entries = BuiltInRecordEntries();
        const std::string before = Bytes(entries);
        EXPECT_EQ(ReadRecordFile(path, entries), c.status) << c.what;
        EXPECT_EQ(Bytes(entries), c.status == RecordFileStatus::Read ? good : before) << c.what;
    }
    TRecordEntries entries{};
    EXPECT_EQ(ReadRecordFile(folder.File("none.rec"), entries), RecordFileStatus::Missing);
    // A folder with the file's name exists but cannot be read as a file, so it is Unreadable
    // rather than Missing.
    std::filesystem::create_directory(folder.File("folder.rec"));
    EXPECT_EQ(ReadRecordFile(folder.File("folder.rec"), entries), RecordFileStatus::Unreadable);
}

TEST_F(HallOfFameTest, BuiltInEntriesAreScoredProfessionalResults) {
    // The built-in points in rank order, with the last slot holding 0.
    const int32_t points[kRecordEntryCount] = {81070, 77010, 65700, 43850, 18580, 5491, 1543, 0};
    const TRecordEntries entries = BuiltInRecordEntries();
    for (int i = 0; i < kRecordEntryCount; ++i) {
        const TRecordEntry& e = entries[std::size_t(i)];
        EXPECT_EQ(e.Points, points[i]) << i;
        EXPECT_EQ(e.Difficulty, kProfessional) << i;
        EXPECT_EQ(e.Reserved, 0) << i;
        EXPECT_EQ(e.Name.length, 0) << i;  // texts 1180..1187 have no default
    }
    EXPECT_EQ(entries[5].SaveCount, 2);
    EXPECT_EQ(entries[6].VictoryYear, 115);
}

// A finished one-human game: human state 3 of 12, destroyed 5, sciences 40 in all.
void FinishGame(int year, int difficulty, bool won, int saves) {
    StateCount = 12;
    Year = uint8_t(year);
    DifficultyLevel = uint8_t(difficulty);
    HumanWon = won;
    SaveCount = uint16_t(saves);
    mGos[3].HumanPlayer = 1;
    // Sixteen characters; the scored entry keeps only the first 13.
    mGos[3].PlayerName.assignUtf8("Ярослав Мудрый!!");
    mGos[3].Destroyed = 5;
    // Sets 15 for the first science and 5 for each other one, which the tests take to add up to
    // 40.
    for (int i = 0; i < kScienceCount; ++i) mGos[3].Science[std::size_t(i)].Level = i == 0 ? 15 : 5;
}

// The expected points follow (12 + 5)² × (150 − Year) + 40. Year 50 gives 289 × 100 + 40 = 28940;
// professional divides that by saves + 1 = 3, giving 9646; a training or lost game scores 0.
TEST_F(HallOfFameTest, LastGameIsScoredOnlyForAWinAboveTraining) {
    const struct {
        const char* what;
        int year, difficulty;
        bool won;
        int saves;
        int32_t points, storedSaves, storedYear;
    } cases[] = {
        // clang-format off
        {"won, normal", 50, kNormal, true, 0, 17 * 17 * 100 + 40, 0, 50},
        {"won, normal, saves forgotten", 50, kNormal, true, 3, 17 * 17 * 100 + 40, 0, 50},
        {"won, professional, two saves", 50, kProfessional, true, 2, (17 * 17 * 100 + 40) / 3, 2, 50},
        {"won, training", 50, kTraining, true, 0, 0, 0, 50},
        {"lost or left", 50, kNormal, false, 0, 0, 0, 50},
        {"year 0 counts as 1", 0, kNormal, true, 0, 17 * 17 * 149 + 40, 0, 1},
        // clang-format on
    };
    for (const auto& c : cases) {
        FinishGame(c.year, c.difficulty, c.won, c.saves);
        // Making the entry also changes the globals: the normal game's 3 saves are cleared while
        // the professional one's 2 are kept, and Year 0 becomes 1, scored as 149.
        const TRecordEntry e = LastGameEntry();
        EXPECT_EQ(e.Points, c.points) << c.what;
        EXPECT_EQ(e.SaveCount, c.storedSaves) << c.what;
        EXPECT_EQ(SaveCount, c.storedSaves) << c.what;
        EXPECT_EQ(e.VictoryYear, c.storedYear) << c.what;
        EXPECT_EQ(Year, c.storedYear) << c.what;
        EXPECT_EQ(e.Name.utf8(), "Ярослав Мудры") << c.what;
        EXPECT_EQ(e.TotalStates, 12) << c.what;
        EXPECT_EQ(e.DestroyedStates, 5) << c.what;
        EXPECT_EQ(e.ScienceSum, 40) << c.what;
        EXPECT_EQ(e.Difficulty, c.difficulty) << c.what;
    }
}

TEST_F(HallOfFameTest, TheHumanIsTheHighestStateWithOneAndAGameWithoutHumansGivesABlankRow) {
    FinishGame(50, kNormal, true, 0);
    mGos[1].HumanPlayer = 1;
    mGos[1].Destroyed = 9;
    // States 1 and 3 are both human; state 3's 5 destroyed is expected, not state 1's 9, and state
    // 13 lies past StateCount so it is not considered.
    mGos[13].HumanPlayer = 1;  // beyond StateCount
    EXPECT_EQ(LastGameEntry().DestroyedStates, 5);

    mGos[1].HumanPlayer = mGos[3].HumanPlayer = 0;
    const TRecordEntry blank = LastGameEntry();
    EXPECT_EQ(blank.Name.length, 0);
    EXPECT_EQ(blank.DestroyedStates, 0);
    EXPECT_EQ(blank.ScienceSum, 0);
    // The row has no name, counts or sciences, yet is still scored: 12² × (150 − 50) = 14400.
    EXPECT_EQ(blank.Points, 12 * 12 * 100);
}

TEST_F(HallOfFameTest, ANewResultEntersAboveEveryEqualScoreOnlyWhenItBeatsTheSeventh) {
    // Ranked points: 900 700 700 500 500 300 100.
    const int32_t ranked[kRankedEntries] = {900, 700, 700, 500, 500, 300, 100};
    const struct {
        int32_t points;
        std::array<int32_t, kRankedEntries> order;  // the ranking afterwards; -1 marks the new entry
    } cases[] = {
        {0, {900, 700, 700, 500, 500, 300, 100}},  {100, {900, 700, 700, 500, 500, 300, 100}},
        {101, {900, 700, 700, 500, 500, 300, -1}}, {500, {900, 700, 700, -1, 500, 500, 300}},
        {700, {900, -1, 700, 700, 500, 500, 300}}, {5000, {-1, 900, 700, 700, 500, 500, 300}},
    };
    for (const auto& c : cases) {
        TRecordEntries entries{};
        for (int i = 0; i < kRankedEntries; ++i) {
            entries[std::size_t(i)].Points = ranked[i];
            entries[std::size_t(i)].VictoryYear = i + 1;  // tells equal scores apart
        }
        entries[kLastGameEntry].Points = c.points;
        entries[kLastGameEntry].VictoryYear = 99;
        // A score of 100 equals the seventh and stays out, and 101 takes seventh place. Scores of
        // 500 and 700 go above the equal scores already there as the last entry drops, and 5000
        // goes first.
        RankLastGame(entries);
        for (int i = 0; i < kRankedEntries; ++i) {
            const TRecordEntry& e = entries[std::size_t(i)];
            if (c.order[std::size_t(i)] == -1) {
                EXPECT_EQ(e.VictoryYear, 99) << c.points << " at " << i;
            } else {
                EXPECT_EQ(e.Points, c.order[std::size_t(i)]) << c.points << " at " << i;
                EXPECT_NE(e.VictoryYear, 99) << c.points << " at " << i;
            }
        }
        // Equal scores keep their order among themselves.
        EXPECT_EQ(entries[kLastGameEntry].VictoryYear, 99);
        EXPECT_EQ(entries[kLastGameEntry].Points, c.points);
    }
}

TEST_F(HallOfFameTest, LoadingWritesTheBuiltInTableWhenThereIsNoFile) {
    const std::string path = folder.File("dim.rec");
    LoadRecordTable(path);
    // With no file, the built-in table is shown and written out, and nothing is reported.
    EXPECT_EQ(host.Count(HostCall::Message), 0);
    EXPECT_EQ(Bytes(RecordEntries), Bytes(BuiltInRecordEntries()));
    EXPECT_EQ(folder.Read("dim.rec"), Bytes(BuiltInRecordEntries()));
}

TEST_F(HallOfFameTest, AFileThatCannotBeReadIsReportedAndLeftAloneWhileTheBuiltInTableShows) {
    const std::string path = folder.Write("dim.rec", "short");
    RecordEntries = SampleEntries();
    LoadRecordTable(path);
    ASSERT_EQ(host.Count(HostCall::Message), 1);
    // The one message mentions the expected size of 384 bytes, and the short file is kept as it
    // was.
    EXPECT_NE(host.Texts(HostCall::Message)[0].find("384"), std::string::npos);
    EXPECT_EQ(Bytes(RecordEntries), Bytes(BuiltInRecordEntries()));
    EXPECT_EQ(folder.Read("dim.rec"), "short");
}

TEST_F(HallOfFameTest, AFailedSaveIsReportedAndKeepsTheTable) {
    RecordEntries = SampleEntries();
    // The folder does not exist, so writing fails, one message is shown and RecordEntries stays as
    // it was.
    EXPECT_FALSE(SaveRecordTable(folder.File("no such folder/dim.rec")));
    EXPECT_EQ(host.Count(HostCall::Message), 1);
    EXPECT_EQ(Bytes(RecordEntries), Bytes(SampleEntries()));
    // Without a folder to write in, loading shows the built-in table after the one report.
    LoadRecordTable(folder.File("no such folder/dim.rec"));
    EXPECT_EQ(host.Count(HostCall::Message), 2);
    EXPECT_EQ(Bytes(RecordEntries), Bytes(BuiltInRecordEntries()));
}

TEST_F(HallOfFameTest, EnteringTheLastGameRanksItAndSavesTheTable) {
    const std::string path = folder.File("dim.rec");
    FinishGame(20, kNormal, true, 0);  // 17^2 x 130 + 40 = 37610 points: fifth place
    EnterLastGame(path);
    TRecordEntries saved{};
    ASSERT_EQ(ReadRecordFile(path, saved), RecordFileStatus::Read);
    EXPECT_EQ(Bytes(saved), Bytes(RecordEntries));
    // 37610 lies between 43850 and 18580, so it takes index 4 and the entries below move down one.
    EXPECT_EQ(saved[3].Points, 43850);
    EXPECT_EQ(saved[4].Points, 37610);
    EXPECT_EQ(saved[5].Points, 18580);
    EXPECT_EQ(saved[6].Points, 5491);  // 1543 dropped out
    EXPECT_EQ(saved[kLastGameEntry].Points, 37610);
}

// A second copy of the game in the same folder shows the table but never
// writes the first one's file, and has nothing to report about it.
TEST_F(HallOfFameTest, ASecondCopyThatGoesOnWritesNoTable) {
    const std::string path = folder.File("dim.rec");
    // From here on, this copy counts as a second one.
    LeaveSharedFilesAlone(true);
    LoadRecordTable(path);
    EXPECT_EQ(Bytes(RecordEntries), Bytes(BuiltInRecordEntries()));
    EXPECT_FALSE(std::filesystem::exists(path)) << "the built-in table is not written for the first copy";

    const std::string old = Bytes(SampleEntries());
    folder.Write("dim.rec", old);
    FinishGame(20, kNormal, true, 0);
    EnterLastGame(path);
    EXPECT_EQ(RecordEntries[kLastGameEntry].Points, 37610) << "the game is still ranked on screen";
    // In this mode saving is refused and, unlike a real failure, nothing is reported.
    EXPECT_FALSE(SaveRecordTable(path));
    // Switched off before the checks so this global mode cannot reach later tests.
    LeaveSharedFilesAlone(false);
    EXPECT_EQ(folder.Read("dim.rec"), old);
    EXPECT_EQ(host.Count(HostCall::Message), 0);
}

// Started from another folder, the program keeps one hall beside itself.
TEST_F(HallOfFameTest, TheHallIsBesideTheProgramAndAnOldOneMovesThereOnce) {
    // The hall is dim.rec in ProgramFolder(), whatever the current folder.
    EXPECT_EQ(RecordFilePath(), ProgramFolder() + "/dim.rec");

    const std::string sample = Bytes(SampleEntries()), builtIn = Bytes(BuiltInRecordEntries());
    const std::string old = folder.File("old/dim.rec"), kept = folder.File("program/dim.rec");
    std::filesystem::create_directories(folder.File("old"));
    std::filesystem::create_directories(folder.File("program"));
    // The old hall is moved only when it reads as a valid table, no hall is beside the program yet
    // and this is no second copy; otherwise both files stay as they were.
    const struct {
        const char* what;
        std::string oldContent;  // empty: no old file
        std::string keptContent;
        bool secondCopy;
        bool moved;
    } cases[] = {
        {"an old hall moves", sample, "", false, true},
        {"a damaged one stays where it is", "short", "", false, false},
        {"the program's own hall wins", sample, builtIn, false, false},
        {"nothing to move", "", "", false, false},
        {"a second copy moves nothing", sample, "", true, false},
    };
    for (const auto& c : cases) {
        // Both files are removed first, so each case sees only its own contents.
        std::filesystem::remove(old);
        std::filesystem::remove(kept);
        if (!c.oldContent.empty()) folder.Write("old/dim.rec", c.oldContent);
        if (!c.keptContent.empty()) folder.Write("program/dim.rec", c.keptContent);
        LeaveSharedFilesAlone(c.secondCopy);
        AdoptRecordFile(old, kept);
        LeaveSharedFilesAlone(false);
        EXPECT_EQ(std::filesystem::exists(old), !c.oldContent.empty() && !c.moved) << c.what;
        const std::string expected = c.moved ? c.oldContent : c.keptContent;
        // A missing kept file counts as empty, which is what the cases with nothing there expect.
        EXPECT_EQ(std::filesystem::exists(kept) ? folder.Read("program/dim.rec") : "", expected) << c.what;
    }
}

}  // namespace
}  // namespace mv
