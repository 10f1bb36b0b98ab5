#include "engine/saved_game.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/game_data.h"
#include "support/win1251.h"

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
    const std::string text = "Файл содежит сохраненную игру \"Марволт\", версии 4.5f\n\rГод 3\n\r"
                             "Уровень сложности 1\n\rСтран 2 людей 1\n\rОдиночная игра\n\r";
    std::string expected = Utf8ToWin1251(text);
    expected.resize(200, '\r');
    EXPECT_EQ(SavedGameHeader(), expected);

    GameType = kNetServer;
    Year = 119;
    const std::string network = Utf8ToWin1251("Год 119\n\rУровень сложности 1\n\rСтран 2 людей 1\n\rСетевая игра\n\r\r");
    EXPECT_EQ(SavedGameHeader().find(network), 54u);
}

void SetPlayer(int s, uint32_t human, bool alive, const char* name) {
    mGos[s].HumanPlayer = human;
    mGos[s].Alive = alive;
    mGos[s].PlayerName.assignUtf8(name);
}

TEST_F(SavedGameTest, AutosaveNameListsLivingHumansInCaseBlindOrder) {
    ResetGameData();
    StateCount = 7;
    EXPECT_EQ(AutosaveName(), "autosave");
    SetPlayer(1, 11, true, "женя");
    SetPlayer(2, 0, true, "");          // computer
    SetPlayer(3, 12, false, "Аркадий");  // destroyed
    SetPlayer(4, 13, true, "Ёлка");
    SetPlayer(5, 14, true, "bob");
    SetPlayer(6, 15, true, "Ева");
    SetPlayer(7, 16, true, "Alice");
    EXPECT_EQ(AutosaveName(), "autosave_Alice_bob_Ева_Ёлка_женя");
}

TEST_F(SavedGameTest, AutosaveNameIsOneSafeFolderEntry) {
    ResetGameData();
    StateCount = 20;
    SetPlayer(1, 1, true, "../etc/pass");
    SetPlayer(2, 2, true, "a\\b\tc|d");
    EXPECT_EQ(AutosaveName(), "autosave_.._etc_pass_a_b_c_d");

    for (int s = 1; s <= 20; ++s) SetPlayer(s, uint32_t(s), true, ("Щ" + std::to_string(100 + s) + "ЩЩЩЩЩЩЩЩЩ").c_str());
    const std::string name = AutosaveName();
    EXPECT_LE(name.size() + 4, kMaxFileNameBytes);
    EXPECT_GT(name.size() + 4, kMaxFileNameBytes - 2) << "cut no shorter than a character needs";
    EXPECT_TRUE(IsValidUtf8(name));
    EXPECT_EQ(name.find('/'), std::string::npos);
}

TEST_F(SavedGameTest, ProposedNameIsTheMovingPlayerAndYear) {
    ResetGameData();
    CurrentState = 2;
    Year = 14;
    mGos[2].PlayerName.assignUtf8("Иван/Грозный");
    EXPECT_EQ(ProposedSaveName(), SavesFolder() + "Иван_Грозный_14");
}

}  // namespace
}  // namespace mv
