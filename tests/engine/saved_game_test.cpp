/*
 * Tests saved-game files end to end: SavedGameHeader builds a 200-byte text header, SaveGame
 * writes it followed by the body packed in an LZRW1 container, and LoadGameFile checks the header,
 * unpacks and parses the body and only then replaces the running game. Name helpers are tested on
 * their own first. File tests run in a temporary folder with a HeadlessHost that records each
 * message and dialog; BodyOf and FileWith unpack and repack a body around a kept header, so a test
 * can damage body bytes and still produce a well-formed file. GameSnapshot holds everything a load
 * may change, showing a refused load left the game as it was.
 */
#include "engine/saved_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/saved_game_body.h"
#include "engine/tactics.h"
#include "saved_game_fixture.h"
#include "support/codecs/compressed_container.h"
#include "support/codecs/file_stream.h"
#include "support/codecs/memory_stream.h"
#include "support/temp_folder.h"
#include "support/text/win1251.h"

namespace mv {
namespace {

class SavedGameTest : public ::testing::Test {
protected:
    void TearDown() override { ResetGameData(); }
};

TEST_F(SavedGameTest, HeaderIsReadableTextPaddedWithCarriageReturns) {
    ResetGameData();
    Year = 3;
    DifficultyLevel = 1;
    StateCount = 2;
    HumanCount = 1;
    GameType = kLocalGame;
    // Written in Windows-1251 with "\n\r" after each line and filled to 200 bytes with "\r".
    const std::string text =
        "Файл содежит сохраненную игру \"Марволт\", версии 4.5f\n\rГод 3\n\r"
        "Уровень сложности 1\n\rСтран 2 людей 1\n\rОдиночная игра\n\r";
    std::string expected = Utf8ToWin1251(text);
    expected.resize(200, '\r');
    EXPECT_EQ(SavedGameHeader(), expected);

    GameType = kNetServer;
    Year = 119;
    const std::string network =
        Utf8ToWin1251("Год 119\n\rУровень сложности 1\n\rСтран 2 людей 1\n\rСетевая игра\n\r\r");
    // The first line, "Файл ... версии 4.5f" with its "\n\r", takes 54 bytes in Windows-1251, so
    // the year line starts there; the final "\r" is the first padding byte.
    EXPECT_EQ(SavedGameHeader().find(network), 54u);
}

// Sets the three fields the name helpers read for state s.
void SetPlayer(int s, uint32_t human, bool alive, const char* name) {
    mGos[s].HumanPlayer = human;
    mGos[s].Alive = alive;
    mGos[s].PlayerName.assignUtf8(name);
}

TEST_F(SavedGameTest, AutosaveNameListsLivingHumansInCaseBlindOrder) {
    ResetGameData();
    StateCount = 7;
    // With no living human the name is the bare prefix.
    EXPECT_EQ(AutosaveName(), "autosave");
    SetPlayer(1, 11, true, "женя");
    SetPlayer(2, 0, true, "");           // computer
    SetPlayer(3, 12, false, "Аркадий");  // destroyed
    SetPlayer(4, 13, true, "Ёлка");
    SetPlayer(5, 14, true, "bob");
    SetPlayer(6, 15, true, "Ева");
    SetPlayer(7, 16, true, "Alice");
    // Only living humans are named: state 2 is a computer and state 3 destroyed. Order ignores
    // case, so "bob" follows "Alice", and "Ёлка" comes after "Ева" and before "женя".
    EXPECT_EQ(AutosaveName(), "autosave_Alice_bob_Ева_Ёлка_женя");
}

TEST_F(SavedGameTest, AutosaveNameIsOneSafeFolderEntry) {
    ResetGameData();
    StateCount = 20;
    SetPlayer(1, 1, true, "../etc/pass");
    SetPlayer(2, 2, true, "a\\b\tc|d");
    // Slashes, backslashes, tabs and bars become underscores while dots stay, so the name holds no
    // path separator.
    EXPECT_EQ(AutosaveName(), "autosave_.._etc_pass_a_b_c_d");

    for (int s = 1; s <= 20; ++s)
        SetPlayer(s, uint32_t(s), true, ("Щ" + std::to_string(100 + s) + "ЩЩЩЩЩЩЩЩЩ").c_str());
    const std::string name = AutosaveName();
    // Twenty long names are cut so that the name plus its 4-byte extension fits kMaxFileNameBytes.
    EXPECT_LE(name.size() + 4, kMaxFileNameBytes);
    // At most one byte is left unused, as when a two-byte Cyrillic character no longer fits; the
    // cut keeps the UTF-8 valid.
    EXPECT_GT(name.size() + 4, kMaxFileNameBytes - 2) << "cut no shorter than a character needs";
    EXPECT_TRUE(IsValidUtf8(name));
    EXPECT_EQ(name.find('/'), std::string::npos);
}

TEST_F(SavedGameTest, ProposedNameIsTheMovingPlayerAndYear) {
    ResetGameData();
    CurrentState = 2;
    Year = 14;
    mGos[2].PlayerName.assignUtf8("Иван/Грозный");
    // The moving state's player name with its slash turned into an underscore, then "_" and the
    // year, inside the saves folder.
    EXPECT_EQ(ProposedSaveName(), SavesFolder() + "Иван_Грозный_14");
}

namespace SB = SavedGameBody;
namespace fs = std::filesystem;

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Skips the header and unpacks the rest into memory; the EXPECT makes a file that will not open
// fail the test.
std::vector<uint8_t> BodyOf(const std::string& path) {
    FileStream input;
    EXPECT_TRUE(input.OpenRead(path));
    input.Seek(kSavedGameHeaderBytes, SeekOrigin::Begin);
    TgMemoryStream output;
    Tlzrw1 unpacker;
    unpacker.UseStream = true;
    unpacker.InputStream = &input;
    unpacker.OutputStream = &output;
    unpacker.Decompress();
    return output.Detach();
}

// A file with the header of `model` and the body packed as a save packs it.
std::vector<uint8_t> FileWith(const std::vector<uint8_t>& model, const std::vector<uint8_t>& body) {
    TgMemoryStream input, output;
    input.AttachReadOnly(body);
    // Only the model's header bytes are kept; all after them is the new packed body, so a damaged
    // body still arrives in a well-formed container.
    output.Write(model.data(), kSavedGameHeaderBytes);
    Tlzrw1 packer;
    packer.UseStream = true;
    packer.CompressMode = TCompressMode::Fast;
    packer.InputStream = &input;
    packer.OutputStream = &output;
    packer.Compress();
    return output.Detach();
}

// Everything a load may change, to tell that a refused one changed nothing.
struct GameSnapshot {
    std::vector<uint8_t> body;  // records, values, grid and messages as a save writes them
    std::string battleList;
    std::vector<TSquareRec> squares;
    uint8_t nextHuman = 0;

    static GameSnapshot Take() {
        auto game = std::make_unique<TSavedGame>();
        CaptureSavedGame(*game);
        // The body comes from the same writer a save uses, so any record a load touched shows as
        // differing bytes; with no map the squares are empty.
        return {WriteSavedGameBody(*game), BattleList, Map ? Map->Squares : std::vector<TSquareRec>{}, NextHumanToMove};
    }
    friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

class SavedGameFileTest : public ::testing::Test {
protected:
    // KindCount is kept because the game builder sets it to 3; TearDown puts it back after
    // resetting the globals.
    void SetUp() override { kinds_ = KindCount; }
    void TearDown() override {
        ResetGameData();
        KindCount = kinds_;
    }

    std::string Path(const std::string& name) const { return folder_.File(name); }

    // A game saved as `type`, then a different game running as `loadingType`.
    std::string SaveOneGameThenRunAnother(uint8_t type, uint8_t savedLeague, uint8_t loadingType, uint8_t league) {
        test::MakeGameInProgress({});
        GameType = type;
        SavedInternetFlag = savedLeague;
        EXPECT_TRUE(SaveGame(Path("game.mvt")));
        // The second game has 3 states on a side of 60, so a test tells a load from a refusal by
        // StateCount, 4 against 3.
        test::MakeGameInProgress({.states = 3, .side = 60, .year = 30, .dead = 0, .humans = 1, .seed = 9});
        GameType = loadingType;
        InternetGame = league;
        return Path("game.mvt");
    }

    HeadlessHost host_;
    ScopedHost scoped_{host_};

private:
    uint8_t kinds_ = 0;
    testing::TempFolder folder_;
};

TEST_F(SavedGameFileTest, SaveThenLoadRestoresTheGameAndCountsTheSave) {
    test::MakeGameInProgress({.states = 6, .side = 70, .year = 40, .dead = 2, .humans = 2, .messages = 30});
    CurrentHuman = 2;
    const GameSnapshot before = GameSnapshot::Take();
    const std::string path = Path("game.mvt");
    ASSERT_TRUE(SaveGame(path));
    // Saving counts itself: the fixture's 3 becomes 4, and the body written carries the new count.
    EXPECT_EQ(SaveCount, 4);

    const std::vector<uint8_t> file = ReadFileBytes(path);
    ASSERT_GT(file.size(), kSavedGameHeaderBytes + 8);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 200), SavedGameHeader());
    // After the 200-byte header the container opens with its tag "WRZL"; the damage tests below
    // treat the 4 bytes at 204 as its int32 size.
    EXPECT_EQ(std::string(file.begin() + 200, file.begin() + 204), "WRZL");
    const std::vector<uint8_t> body = BodyOf(path);
    EXPECT_EQ(body[SB::kSaveCount], 4);

    test::MakeGameInProgress({.states = 3, .side = 60, .year = 30, .dead = 0, .humans = 1, .seed = 9});
    // Loaded over a different game, so an equal snapshot afterwards shows every loaded part
    // replaced the running one.
    ASSERT_EQ(LoadGameFile(path), LoadResult::Loaded);
    EXPECT_EQ(host_.Count(HostCall::Message), 0);
    EXPECT_EQ(SaveCount, 4);
    // The CurrentHuman of 2 saved in the body becomes the human to move next.
    EXPECT_EQ(NextHumanToMove, 2);
    // Count and CurrentHuman are set back to their values before the save and nextHuman is copied,
    // so the comparison covers only what the body brought.
    SaveCount = 3;
    CurrentHuman = 2;
    GameSnapshot after = GameSnapshot::Take();
    after.nextHuman = before.nextHuman;
    EXPECT_TRUE(after == before);

    // Saved again, the body differs from the first only in the count and the checksum.
    SaveCount = 4;
    ASSERT_TRUE(SaveGame(path));
    std::vector<uint8_t> again = BodyOf(path);
    ASSERT_EQ(again.size(), body.size());
    EXPECT_EQ(again[SB::kSaveCount], 5);
    // The save count takes 2 bytes and the checksum 8; copied from the first body, they are the
    // only bytes allowed to differ.
    for (std::size_t i = SB::kSaveCount; i < SB::kSaveCount + 2; ++i) again[i] = body[i];
    for (std::size_t i = SB::kChecksum; i < SB::kChecksum + 8; ++i) again[i] = body[i];
    EXPECT_TRUE(again == body);
}

TEST_F(SavedGameFileTest, NetworkSaveStoresNoResumePoint) {
    test::MakeGameInProgress({});
    GameType = kNetServer;
    CurrentHuman = 2;
    ASSERT_TRUE(SaveGame(Path("net.mvt")));
    // A network save writes 0 as the resume point and leaves CurrentHuman at 0 as well.
    EXPECT_EQ(BodyOf(Path("net.mvt"))[SB::kCurrentHuman], 0);
    EXPECT_EQ(CurrentHuman, 0);
}

// A network server autosaves the state after the last year (year 120): that
// save loads like any other; a year past it is damage.
TEST_F(SavedGameFileTest, SavesUpToTheLastYearLoad) {
    const struct {
        uint8_t year;
        LoadResult expected;
    } cases[] = {{119, LoadResult::Loaded}, {120, LoadResult::Loaded}, {121, LoadResult::Damaged}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.year});
        test::MakeGameInProgress({});
        Year = c.year;
        ASSERT_TRUE(SaveGame(Path("game.mvt")));
        // Year 30 before loading shows whether a refused file left the running game alone.
        Year = 30;
        EXPECT_EQ(LoadGameFile(Path("game.mvt")), c.expected);
        EXPECT_EQ(Year, c.expected == LoadResult::Loaded ? c.year : 30);
    }
}

TEST_F(SavedGameFileTest, SaveCountStaysAtItsTop) {
    test::MakeGameInProgress({});
    // The body holds the count in 2 bytes; at 65535 a save leaves it there, and the file still
    // loads.
    SaveCount = 65535;
    ASSERT_TRUE(SaveGame(Path("game.mvt")));
    EXPECT_EQ(SaveCount, 65535);
    GameType = kLocalGame;
    EXPECT_EQ(LoadGameFile(Path("game.mvt")), LoadResult::Loaded);
}

TEST_F(SavedGameFileTest, EachKindOfGameTakesOnlyItsOwnSaves) {
    struct Case {
        const char* what;
        uint8_t savedType, savedLeague, loadingType, league;
        LoadResult expected;
        const char* message;
    };
    // A save loads only into a game of the same type with the same league flag; otherwise the
    // result names the save's own kind, the host shows one message and the running game stays as
    // it was.
    const Case cases[] = {
        // clang-format off
        {"local save, title screen", kLocalGame, 0, kLocalGame, 0, LoadResult::Loaded, nullptr},
        {"network save, lobby", kNetServer, 0, kNetServer, 0, LoadResult::Loaded, nullptr},
        {"league save, league lobby", kNetServer, 1, kNetServer, 1, LoadResult::Loaded, nullptr},
        {"network save, title screen", kNetServer, 0, kLocalGame, 0, LoadResult::NetworkGame, "Это сетевая игра. Попробуйте загрузить другую игру"},
        {"local save, lobby", kLocalGame, 0, kNetServer, 0, LoadResult::LocalGame, "Это одиночная игра. Попробуйте загрузить другую игру"},
        {"league save, plain lobby", kNetServer, 1, kNetServer, 0, LoadResult::InternetGame, "Это Internet игра. Попробуйте загрузить другую игру"},
        {"plain network save, league lobby", kNetServer, 0, kNetServer, 1, LoadResult::NetworkGame, "Это сетевая игра. Попробуйте загрузить другую игру"},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::string path = SaveOneGameThenRunAnother(c.savedType, c.savedLeague, c.loadingType, c.league);
        const GameSnapshot running = GameSnapshot::Take();
        host_.events.clear();
        EXPECT_EQ(LoadGameFile(path), c.expected) << c.what;
        if (c.message) {
            EXPECT_EQ(host_.Texts(HostCall::Message), std::vector<std::string>{c.message}) << c.what;
            EXPECT_TRUE(GameSnapshot::Take() == running) << c.what;
        } else {
            EXPECT_EQ(host_.Count(HostCall::Message), 0) << c.what;
            // 4 states is the saved game's count; the running one had 3.
            EXPECT_EQ(StateCount, 4) << c.what;
        }
    }
}

template <class T>
void Poke(std::vector<uint8_t>& bytes, std::size_t at, T value) {
    // Writes value's raw bytes at offset at with no bounds check.
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Every damage is refused with the one message, and the running game stays exactly as it was.
TEST_F(SavedGameFileTest, DamagedFilesAreRefusedWithTheRunningGameUnchanged) {
    using Damage = std::function<void(std::vector<uint8_t> & file, std::vector<uint8_t> & body)>;
    struct Case {
        const char* what;
        Damage damage;
    };
    // Cuts the file to the given length, never growing a shorter file.
    auto cut = [](std::size_t size) { return [size](auto& file, auto&) { file.resize(std::min(size, file.size())); }; };
    const std::size_t grid = SB::kGrid, states = SB::kStates;
    // The header text of the saved game (year 7, two humans) with one part written otherwise.
    auto inHeader = [](const std::string& from, const std::string& to) {
        return [from = Utf8ToWin1251(from), to = Utf8ToWin1251(to)](auto& file, auto&) {
            std::string header(file.begin(), file.begin() + kSavedGameHeaderBytes);
            const auto at = header.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            // Each replacement has the byte length of what it replaces, so the header stays 200
            // bytes and only its text disagrees with the body.
            std::copy(to.begin(), to.end(), file.begin() + std::ptrdiff_t(at));
        };
    };
    // File damages cut the file or change its header, the container tag at 200 or the size at 204;
    // body damages edit unpacked bytes, repacked below. "checksum off by one" and "a byte of
    // Money" change only numbers the checksum covers, and flipping bit 0x40 of the last padding
    // byte shows the padding is checked.
    const Case cases[] = {
        // clang-format off
        {"empty", cut(0)},
        {"cut in the header", cut(100)},
        {"header alone", cut(200)},
        {"cut in the container's head", cut(206)},
        {"cut in the first block", cut(3000)},
        {"cut before the end", [](auto& file, auto&) { file.pop_back(); }},
        {"wrong tag", [](auto& file, auto&) { file[200] = 'X'; }},
        {"huge size", [](auto& file, auto&) { Poke<int32_t>(file, 204, 0x7FFFFFF0); }},
        {"size one past the cap", [](auto& file, auto&) { Poke<int32_t>(file, 204, int32_t(SB::kMaxBodyBytes + 1)); }},
        {"owner 21", [grid](auto&, auto& body) { body[grid + 20 * 102 + 20] = 21; }},
        {"year 200", [](auto&, auto& body) { body[SB::kYear] = 200; }},
        {"front commander 250", [states](auto&, auto& body) { body[states + offsetof(TGos, Front) + offsetof(TFront, Marvolt)] = 250; }},
        {"NaN", [states](auto&, auto& body) { Poke(body, states + offsetof(TGos, Science) + offsetof(TScience, Increment), std::numeric_limits<float>::quiet_NaN()); }},
        {"checksum off by one", [](auto&, auto& body) { body[SB::kChecksum] ^= 1; }},
        {"a byte of Money", [states](auto&, auto& body) { body[states + sizeof(TGos) + offsetof(TGos, Money) + 2] ^= 0x10; }},
        {"not a saved game", [](auto& file, auto&) { file[0] = 'X'; }},
        {"another year in the header", inHeader("Год 7", "Год 6")},
        {"another human count in the header", inHeader("людей 2", "людей 3")},
        {"a bit of the padding", [](auto& file, auto&) { file[199] ^= 0x40; }},
        // clang-format on
    };
    test::MakeGameInProgress({});
    ASSERT_TRUE(SaveGame(Path("good.mvt")));
    const std::vector<uint8_t> goodFile = ReadFileBytes(Path("good.mvt"));
    const std::vector<uint8_t> goodBody = BodyOf(Path("good.mvt"));

    test::MakeGameInProgress({.states = 3, .side = 60, .year = 30, .dead = 0, .humans = 1, .seed = 9});
    const GameSnapshot running = GameSnapshot::Take();
    for (const Case& c : cases) {
        std::vector<uint8_t> file = goodFile, body = goodBody;
        c.damage(file, body);
        // Body damages are repacked behind the good header; file damages leave the body equal and
        // use the edited file as it is.
        if (body != goodBody) file = FileWith(goodFile, body);
        WriteFileBytes(Path("bad.mvt"), file);
        host_.events.clear();
        // Each case gives Damaged and one message naming the file, and the snapshot shows the
        // 3-state running game untouched.
        EXPECT_EQ(LoadGameFile(Path("bad.mvt")), LoadResult::Damaged) << c.what;
        EXPECT_EQ(host_.Texts(HostCall::Message),
                  std::vector<std::string>{"Сохранённая игра " + Path("bad.mvt") + " повреждена, загрузить её нельзя."})
            << c.what;
        EXPECT_TRUE(GameSnapshot::Take() == running) << c.what;
    }
}

// Only a header that names another version is an old save; its body is not looked at.
TEST_F(SavedGameFileTest, OlderVersionIsToldApartFromDamage) {
    test::MakeGameInProgress({});
    ASSERT_TRUE(SaveGame(Path("good.mvt")));
    std::vector<uint8_t> file = ReadFileBytes(Path("good.mvt"));
    const std::string current = Utf8ToWin1251("версии 4.5f\n"), older = Utf8ToWin1251("версии 4.1\n");
    std::string header(file.begin(), file.begin() + kSavedGameHeaderBytes);
    header.replace(header.find(current), current.size(), older);
    // "4.1" is one byte shorter than "4.5f", so the header is padded back to 200 bytes with "\r".
    header.resize(kSavedGameHeaderBytes, '\r');
    std::copy(header.begin(), header.end(), file.begin());
    WriteFileBytes(Path("old.mvt"), file);
    const GameSnapshot running = GameSnapshot::Take();
    // The body is the good one, so the different result comes from the header's version text
    // alone.
    EXPECT_EQ(LoadGameFile(Path("old.mvt")), LoadResult::OldVersion);
    EXPECT_EQ(
        host_.Texts(HostCall::Message),
        std::vector<std::string>{"Эта сохраненная игра старой версии.\n\rС новой версией она работать не будет."});
    EXPECT_TRUE(GameSnapshot::Take() == running);
}

// A pipe named like a save would wait for a writer forever if it were opened as a file.
TEST_F(SavedGameFileTest, OnlyRegularFilesAreOpened) {
    test::MakeGameInProgress({});
    // A named pipe and a folder, both with a save's name, must each be reported unreadable rather
    // than read.
    ASSERT_EQ(::mkfifo(Path("pipe.mvt").c_str(), 0644), 0);
    fs::create_directories(Path("folder.mvt"));
    for (const std::string name : {"pipe.mvt", "folder.mvt"}) {
        host_.events.clear();
        EXPECT_EQ(LoadGameFile(Path(name)), LoadResult::Unreadable) << name;
        EXPECT_EQ(host_.Texts(HostCall::Message), std::vector<std::string>{"Не удалось прочитать файл " + Path(name)});
    }
    FileStream out;
    EXPECT_FALSE(out.Create(Path("pipe.mvt"))) << "nobody reads the pipe";
}

TEST_F(SavedGameFileTest, NamesAreNotCoveredByTheChecksum) {
    test::MakeGameInProgress({});
    ASSERT_TRUE(SaveGame(Path("good.mvt")));
    // The name record starts with its length byte, so byte 1 is the first character of state 2's
    // name.
    std::vector<uint8_t> body = BodyOf(Path("good.mvt"));
    body[SB::kStates + sizeof(TGos) + offsetof(TGos, Name) + 1] = 0xC0;  // "А"
    WriteFileBytes(Path("renamed.mvt"), FileWith(ReadFileBytes(Path("good.mvt")), body));
    ASSERT_EQ(LoadGameFile(Path("renamed.mvt")), LoadResult::Loaded);
    // "А" takes 2 bytes in UTF-8, hence the substring of 2.
    EXPECT_EQ(mGos[2].Name.utf8().substr(0, 2), "А");
}

TEST_F(SavedGameFileTest, MissingFileIsReportedAndChangesNothing) {
    test::MakeGameInProgress({});
    const GameSnapshot running = GameSnapshot::Take();
    // A missing file gets the same result and message as a pipe or a folder, with the file's path
    // in it.
    EXPECT_EQ(LoadGameFile(Path("none.mvt")), LoadResult::Unreadable);
    EXPECT_EQ(host_.Texts(HostCall::Message),
              std::vector<std::string>{"Не удалось прочитать файл " + Path("none.mvt")});
    EXPECT_TRUE(GameSnapshot::Take() == running);
}

// The player is told why, in the system's words: each fault has its own.
TEST_F(SavedGameFileTest, FailedSaveSaysWhyAndLeavesNoFileBehind) {
    test::MakeGameInProgress({});
    fs::create_directories(Path("taken/game.mvt/inside"));  // a folder where the file should go
    WriteFileBytes(Path("save"), {1});                      // a file where the saves folder should be
    fs::create_directories(Path("locked"));
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = ::geteuid() == 0;  // root writes into a read-only folder all the same
    const struct {
        std::string file;
        std::errc reason;
    } cases[] = {
        {Path("no/such/folder/game.mvt"), std::errc::no_such_file_or_directory},
        {Path("save/game.mvt"), std::errc::not_a_directory},
        {Path("taken/game.mvt"), std::errc::is_a_directory},
        {Path("locked/game.mvt"), std::errc::permission_denied},
    };
    for (const auto& c : cases) {
        if (root && c.reason == std::errc::permission_denied) continue;
        host_.events.clear();
        EXPECT_FALSE(SaveGame(c.file)) << c.file;
        // The message ends with the system's text for the error, taken from std::make_error_code
        // so the test matches the local wording.
        const std::string why = std::make_error_code(c.reason).message();
        EXPECT_EQ(host_.Texts(HostCall::Message),
                  std::vector<std::string>{"Не удалось сохранить игру в файл " + c.file + ": " + why});
    }
    // Owner permissions are given back before the folder is checked below and removed with the
    // rest.
    fs::permissions(Path("locked"), fs::perms::owner_all);
    EXPECT_EQ(SaveCount, 3) << "a save that failed is not counted";
    // The folder in the way is still the only entry, so no part-written file stays beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("taken")), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(Path("locked")));
}

TEST_F(SavedGameFileTest, SaveReplacesTheOldFileAndTakesAFullLengthName) {
    test::MakeGameInProgress({});
    // The name with its ".mvt" takes exactly kMaxFileNameBytes; a 3-byte file is already there to
    // be replaced.
    const std::string longName = Path(std::string(kMaxFileNameBytes - 4, 'x') + ".mvt");
    WriteFileBytes(longName, {1, 2, 3});
    ASSERT_TRUE(SaveGame(longName));
    GameType = kLocalGame;
    EXPECT_EQ(LoadGameFile(longName), LoadResult::Loaded);
    // One entry in the folder: the save replaced the old file and left nothing beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("")), fs::directory_iterator()), 1);
}

TEST_F(SavedGameFileTest, LoadGameAsksForAFileInTheSavesFolder) {
    test::MakeGameInProgress({});
    ASSERT_TRUE(SaveGame(Path("game.mvt")));
    // No file is queued in the host, which answers as a cancelled dialog, so LoadGame returns
    // false.
    EXPECT_FALSE(LoadGame()) << "cancelled";
    host_.savedGameFiles.push_back(Path("game.mvt"));
    EXPECT_TRUE(LoadGame());
    // Both dialogs were opened on the saves folder, and that folder exists afterwards.
    EXPECT_EQ(host_.Texts(HostCall::SavedGameDialog), (std::vector<std::string>{SavesFolder(), SavesFolder()}));
    EXPECT_TRUE(fs::is_directory(SavesFolder()));
}

}  // namespace
}  // namespace mv
