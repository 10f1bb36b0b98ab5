// The league's report of a finished game: survivors, players who left, the
// states each destroyed, and damaged records that must not leak into it.
#include "engine/league_game_end.h"

#include <gtest/gtest.h>

namespace mv {
namespace {

const TGUID kGame = StrToGUID("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
const std::string kHead = "gameend;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3";

class LeagueGameEndTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    void TearDown() override { ResetGameData(); }

    // A state that started with a player, still at the controls unless `left`.
    static void Player(int s, const char* name, bool alive, bool left = false) {
        mGos[s].StartPlayerName.assign(name);
        mGos[s].PlayerName.assign(left ? "" : name);
        mGos[s].Alive = alive;
    }
};

TEST_F(LeagueGameEndTest, TheSoleSurvivorWins) {
    Player(1, "Anna", true);
    Player(2, "Boris", false);
    mGos[3].Alive = false;  // a computer's state
    mGos[1].DestroyedByPlayer = 2;
    mGos[1].HumanVictimCount = 1;
    mGos[1].HumanVictims[1] = 2;
    EXPECT_EQ(GameEndRequest(mGos, 3, kGame), kHead + ";Anna;2;1;Boris;Boris;0;0;");
}

TEST_F(LeagueGameEndTest, SeveralAliveMeansNoSurvivorAndTheRecordsStay) {
    Player(1, "Anna", true);
    Player(2, "Boris", true, /*left=*/true);
    Player(3, "Vera", true);
    mGos[3].DestroyedByPlayer = 1;
    EXPECT_EQ(GameEndRequest(mGos, 3, kGame), kHead + ";Anna;0;0;;Boris;1;0;;Vera;0;1;");
    // The running game's states are only read.
    EXPECT_TRUE(mGos[1].Alive && mGos[2].Alive && mGos[3].Alive);
}

TEST_F(LeagueGameEndTest, DamagedRecordsAreLeftOut) {
    Player(1, "Anna", true);
    Player(2, "Bad;name", false);  // would add a field to the request
    Player(3, "Vera", false);
    mGos[1].DestroyedByPlayer = 0;
    mGos[1].HumanVictimCount = 200;  // more than the list holds
    mGos[1].HumanVictims[1] = 3;
    mGos[1].HumanVictims[2] = 0;   // no state
    mGos[1].HumanVictims[3] = 19;  // outside this game
    mGos[1].HumanVictims[4] = 2;   // a refused name
    Player(19, "Ghost", false);
    EXPECT_EQ(GameEndRequest(mGos, 3, kGame), kHead + ";Anna;2;0;Vera;Vera;0;0;");
    EXPECT_EQ(GameEndRequest(mGos, 99, kGame).find(kHead), 0u);  // a state count beyond the table is clamped
}

}  // namespace
}  // namespace mv
