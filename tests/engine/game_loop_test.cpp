/*
 * Drives PlayGame and IsGameOver through a HeadlessHost. The host answers each human move from
 * moveAnswers, supplies clock readings from clockReadings, runs giveOrders when a state gets
 * orders, and records every host call as an event that Count and Texts read back. Each test seeds
 * a fresh game with StartSeededGame, sets globals such as Year or HumanPlayer directly, and checks
 * the globals and events afterwards.
 */
#include "engine/game_loop.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/game_data.h"
#include "engine/game_fixture.h"
#include "engine/headless_host.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "support/temp_folder.h"
#include "support/text/language_file.h"

namespace mv {
namespace {

using testing::StartSeededGame;

// Scans states 1 to StateCount for the one whose HumanPlayer is the given number, and returns 0
// when there is none.
int StateOfHuman(int human) {
    for (int s = 1; s <= StateCount; ++s)
        if (mGos[s].HumanPlayer == static_cast<uint32_t>(human)) return s;
    return 0;
}

// How the default of each end-of-game text begins.
const std::map<int, std::string> kTextStarts = {
    {3102, "Игра окончена.\rГосударство"}, {3104, "Все люди погибли"}, {3105, "Игра затянулась."}};

class GameLoopTest : public ::testing::Test {
protected:
    HeadlessHost host;
    // Declared after host, so it is built after it and torn down before it.
    ScopedHost scope{host};
};

TEST_F(GameLoopTest, AResumedHotSeatYearKeepsTheEarlierHumansPass) {
    StartSeededGame(5, 50, 4, 2);
    const int first = StateOfHuman(1), second = StateOfHuman(2);
    mGos[first].Autopilot = 1;  // human 1 passed before the game was saved
    // Play resumes at human 2, so human 2 moves first while human 1's pass is still in force; then
    // human 1 moves and leaves.
    NextHumanToMove = 2;
    host.moveAnswers = {MoveResult::EndMove, MoveResult::Leave};
    std::vector<std::pair<int, int>> moves;  // (state, human 1's Autopilot during the move)
    host.giveOrders = [&](int state, int) { moves.emplace_back(state, mGos[first].Autopilot); };
    PlayGame();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], std::make_pair(second, 1));
    EXPECT_EQ(moves[1].first, first);
    EXPECT_EQ(Year, 2);  // leaving skips the rest of the year
    EXPECT_EQ(host.Count(HostCall::HallOfFame), 0);
    EXPECT_EQ(host.Count(HostCall::YourMoveScreen), 2);
}

TEST_F(GameLoopTest, MoveTimeAddsTheClocksDifferenceAndNeverShrinks) {
    StartSeededGame(5, 50, 3, 1);
    host.moveAnswers = {MoveResult::EndMove, MoveResult::Leave};
    // Read as the start and end of each move, the first move adds 0.5 − 0.25 = 0.25, and the
    // second's 0.1 − 0.9 is negative, so the total stays 0.25.
    host.clockReadings = {0.25, 0.5, 0.9, 0.1};
    PlayGame();
    EXPECT_DOUBLE_EQ(mGos[StateOfHuman(1)].TotalMoveTime, 0.25);
    EXPECT_EQ(host.Count(HostCall::HallOfFame), 1);  // one human: entered also when he leaves
}

TEST_F(GameLoopTest, SinglePlayerSkipsTheYourMoveScreen) {
    StartSeededGame(5, 50, 3, 1);
    Options.SinglePlayer = true;
    host.moveAnswers = {MoveResult::Leave};
    PlayGame();
    // Options is global, so the flag is put back before the checks.
    Options.SinglePlayer = false;
    EXPECT_EQ(host.Count(HostCall::YourMoveScreen), 0);
    EXPECT_EQ(host.Count(HostCall::HumanMove), 1);
}

TEST_F(GameLoopTest, EndOfGameTexts) {
    struct Case {
        bool conquered;   // state 1 owns the whole map
        bool humanOwner;  // state 1 is human
        int year;
        std::vector<int> texts;  // language ids shown, in order, before the closing notice
        bool won;
    };
    const std::vector<Case> cases = {
        {true, true, 10, {3102}, true},
        {true, false, 10, {3102, 3104}, false},  // a computer's victory is a defeat too
        {false, true, 120, {3105}, false},
        {false, true, 200, {3105}, false},  // a damaged year still ends the game
        {true, true, 120, {3102}, true},    // victory in the last year is no draw
        {false, false, 30, {3104}, false},
    };
    for (const Case& c : cases) {
        StartSeededGame(3, 50, 2, 1);
        const int human = StateOfHuman(1);
        // The seeded human is cleared so that only state 1's flag says whether a human owns the
        // map.
        mGos[human].HumanPlayer = 0;
        mGos[1].HumanPlayer = c.humanOwner ? 1 : 0;
        // Moving all of state 2's squares to state 1 leaves state 1 owning the whole map.
        if (c.conquered) Map->Transfer(2, 1, Map->RegionSize(2));
        Year = static_cast<uint8_t>(c.year);
        HumanWon = 0;
        host.events.clear();
        EXPECT_TRUE(IsGameOver());
        const auto messages = host.Texts(HostCall::Message);
        // There is one more message than listed: the closing notice.
        ASSERT_EQ(messages.size(), c.texts.size() + 1) << c.year;
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_NE(messages[i].find(kTextStarts.at(c.texts[i])), std::string::npos) << messages[i];
        EXPECT_EQ(HumanWon, c.won ? 1 : 0);
        EXPECT_EQ(host.Count(HostCall::WinScreen), c.won ? 1 : 0);
        // A win also names state 1 as BattleDefender and its player as the current player.
        if (c.won) {
            EXPECT_EQ(BattleDefender, 1);
            EXPECT_EQ(CurrentPlayerName, mGos[1].PlayerName.utf8());
        }
        EXPECT_EQ(host.Count(HostCall::Charts), 1);
        if (c.conquered) {
            EXPECT_NE(messages[0].find(mGos[1].Name.utf8()), std::string::npos);
        }
    }
}

TEST_F(GameLoopTest, TheClosingNoticeNamesTheGamesSiteOnlyWhenTheSettingsGiveOne) {
    const struct {
        const char* site;
        const char* notice;
    } cases[] = {
        {"", "Thanks"},
        {"   ", "Thanks"},
        {"https://marvolt.example.org/", "Thanks\rSite: https://marvolt.example.org/"},
    };
    for (const auto& c : cases) {
        testing::TempFolder folder;
        // This is a one-language file whose Site is empty, blank or set; the expected notices show
        // text 3109 added after 3106 only for a site with content.
        CreateLanguage(folder.Write("m.INI", std::string("[Languages]\nCount=1\nDefault=0\n0=Test\n[Urls]\nSite=") +
                                                 c.site + "\n[Test]\n3106=Thanks\n3109=Site: %s\n"));
        StartSeededGame(3, 50, 2, 1);
        // Year 120 ends the game without any state owning the map.
        Year = 120;
        host.events.clear();
        EXPECT_TRUE(IsGameOver());
        EXPECT_EQ(host.Texts(HostCall::Message).back(), c.notice) << c.site;
        // Freed each round so the next round loads its own file.
        FreeLanguage();
    }
}

TEST_F(GameLoopTest, AGameInProgressIsNotOver) {
    StartSeededGame(3, 50, 3, 1);
    Year = 50;
    host.events.clear();
    // A game still running makes no host call at all.
    EXPECT_FALSE(IsGameOver());
    EXPECT_EQ(host.events.size(), 0u);
}

}  // namespace
}  // namespace mv
