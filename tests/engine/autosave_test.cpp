/*
 * Tests which file an autosave goes to for each kind of game and difficulty, and that a second
 * copy of the game in the folder writes none. Further tests cover a server's save being written
 * and counted, a failing autosave being reported once until a save works, and professional games
 * writing nothing. Each test starts a seeded game whose human players carry a name built from this
 * process id, and removes that player's network autosave afterwards.
 */
#include "engine/autosave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "engine/saved_game.h"
#include "game_fixture.h"
#include "support/folder_lock.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

class AutosaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::StartSeededGame(7, 50, 3, 1);
        // Names of this process only: tests run side by side in one saves folder.
        player_ = std::string("t").append(std::to_string(::getpid()));
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer != 0) mGos[s].PlayerName.assign(player_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error-code overload neither throws on failure nor counts a missing file as an error.
        fs::remove(SavesFolder() + "autosave_" + player_ + ".mvt", ignored);
        ResetGameData();
    }
    std::string player_;
};

TEST_F(AutosaveTest, NameByKindOfGameAndNoneWhereNothingIsSaved) {
    const struct {
        uint8_t gameType;
        uint8_t difficulty;
        const char* name;  // nullptr: no autosave
    } cases[] = {
        {kLocalGame, kTraining, "autosave"}, {kLocalGame, kNormal, "autosave"},    {kLocalGame, kProfessional, nullptr},
        {kNetServer, kNormal, "network"},    {kNetServer, kProfessional, nullptr}, {kNetClient, kNormal, nullptr},
    };
    for (const auto& c : cases) {
        GameType = c.gameType;
        DifficultyLevel = c.difficulty;
        const auto file = AutosaveFile();
        if (!c.name) {
            EXPECT_FALSE(file) << int(c.gameType) << " " << int(c.difficulty);
            continue;
        }
        // The network file name depends on the player's name, so it is taken from AutosaveName
        // instead of being written out.
        const std::string name = std::string(c.name) == "network" ? AutosaveName() : c.name;
        ASSERT_TRUE(file);
        EXPECT_EQ(*file, SavesFolder() + name + ".mvt");
        // A second copy of the game in the same folder leaves the first one's autosave alone.
        LeaveSharedFilesAlone(true);
        EXPECT_FALSE(AutosaveFile()) << int(c.gameType) << " " << int(c.difficulty);
        LeaveSharedFilesAlone(false);
    }
}

TEST_F(AutosaveTest, ServerWritesTheNetworkNameAndCountsTheSave) {
    GameType = kNetServer;
    const uint16_t saves = SaveCount;
    ASSERT_TRUE(Autosave());
    EXPECT_TRUE(fs::is_regular_file(SavesFolder() + "autosave_" + player_ + ".mvt"));
    EXPECT_EQ(SaveCount, saves + 1);
}

// A failing autosave fails every year: the player hears of it once, and again
// only when it fails after having worked.
TEST_F(AutosaveTest, AFailingAutosaveIsToldOnceUntilOneWorks) {
    HeadlessHost host;
    const ScopedHost scoped(host);
    GameType = kNetServer;
    const std::string file = SavesFolder() + "autosave_" + player_ + ".mvt";
    // A non-empty folder at the file's path makes each write fail with is_a_directory; only
    // fs::remove_all takes it away again.
    const auto blockWithAFolder = [&] { fs::create_directories(file + "/inside"); };
    blockWithAFolder();
    for (int year = 0; year < 3; ++year) EXPECT_FALSE(Autosave());
    // Three yearly failures give a single message.
    const std::vector<std::string> once{SaveFaultText(file, std::make_error_code(std::errc::is_a_directory))};
    EXPECT_EQ(host.Texts(HostCall::Message), once);
    fs::remove_all(file);
    ASSERT_TRUE(Autosave());
    fs::remove(file);
    // After a save that worked, the next failure is reported again, bringing the count to two.
    blockWithAFolder();
    EXPECT_FALSE(Autosave());
    EXPECT_EQ(host.Count(HostCall::Message), 2);
    fs::remove_all(file);
    ASSERT_TRUE(Autosave()) << "leaves the next test untold";
}

TEST_F(AutosaveTest, ProfessionalWritesNothingButMakesTheFolder) {
    GameType = kNetServer;
    DifficultyLevel = kProfessional;
    // A professional game must leave SaveCount as it was, even though the folder is made.
    const uint16_t saves = SaveCount;
    EXPECT_FALSE(Autosave());
    EXPECT_TRUE(fs::is_directory(SavesFolder()));
    EXPECT_FALSE(fs::exists(SavesFolder() + "autosave_" + player_ + ".mvt"));
    EXPECT_EQ(SaveCount, saves);
}

}  // namespace
}  // namespace mv
