/*
 * Checks three helpers run at the start of a move against the shared game globals: MarkNeighbours
 * rewrites NeighbourFlags for one state, BringSoldiersHome moves soldiers from fronts into
 * FreeSoldiers, and two counters tally living states. The fixture resets the globals before and
 * after each test and sets 4 states and 3 soldier kinds, which bound the helpers' loops, so
 * records past state 4 serve as untouched witnesses.
 */
#include "engine/move_start.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/tactics.h"
#include "map_fixtures.h"

namespace mv {
namespace {

class MoveStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        StateCount = 4;
        KindCount = 3;
    }
    void TearDown() override {
        ResetGameData();
        Map.reset();
    }
};

TEST_F(MoveStartTest, NeighbourFlagsMarkTheMoverAndTheStatesBorderingIt) {
    // 1 borders 2 and 3; 4 touches 1 only at a corner, which is no border.
    Map = std::make_unique<TSquares>(test::MakeMap({"1122", "1122", "3334", "3334"}, 4));
    // A stale flag set before the call; the expected vector shows it reads 0 afterwards, so the
    // call rewrites flags rather than only setting them.
    NeighbourFlags[4] = 1;  // left from another move
    MarkNeighbours(1);
    // A state's flag sits at index state - 1: {1, 1, 1, 0, 0} is states 1, 2 and 3 marked and
    // state 4, touching 1 only at a corner, not.
    EXPECT_EQ(std::vector<uint8_t>(NeighbourFlags.begin(), NeighbourFlags.begin() + 5),
              (std::vector<uint8_t>{1, 1, 1, 0, 0}));
    // State 4 shares an edge with 2 above it and 3 to its left, and the flag set for state 1 by
    // the previous call is cleared.
    MarkNeighbours(4);
    EXPECT_EQ(std::vector<uint8_t>(NeighbourFlags.begin(), NeighbourFlags.begin() + 5),
              (std::vector<uint8_t>{0, 1, 1, 1, 0}));
}

TEST_F(MoveStartTest, SoldiersStayOnlyWhereACommanderAttacks) {
    TGos& g = mGos[2];
    g.FreeSoldiers = 5;
    const struct {
        int front;
        uint8_t marvolt;
        uint8_t mode;
        bool stays;
    } fronts[] = {
        {1, 22, kModeAttack, true},   // attacking: the army stays
        {2, 0, kModeDefend, false},   // the reserve without commander
        {3, 42, kModeDefend, false},  // a defender's army comes home
        {4, 0, kModeAttack, false},   // no commander at all
    };
    for (const auto& f : fronts) {
        g.Front[f.front].Marvolt = f.marvolt;
        if (f.marvolt) mMarvolt[f.marvolt].Mode = f.mode;
        // Kind 1 holds ten times the front number, so the 20 + 30 + 40 coming home and the three
        // single kind-3 soldiers show separately in the sum checked below.
        g.Front[f.front].Soldiers[1] = 10 * f.front;
        g.Front[f.front].Soldiers[3] = 1;
    }
    g.Front[5].Soldiers[1] = 1000;  // past StateCount: not a front of this game
    BringSoldiersHome(2);
    for (const auto& f : fronts) {
        EXPECT_EQ(g.Front[f.front].Soldiers[1], f.stays ? 10 * f.front : 0) << f.front;
        EXPECT_EQ(g.Front[f.front].Soldiers[3], f.stays ? 1 : 0) << f.front;
    }
    EXPECT_EQ(g.FreeSoldiers, 5 + 20 + 30 + 40 + 3);
    EXPECT_EQ(g.Front[5].Soldiers[1], 1000);
}

TEST_F(MoveStartTest, SoldiersComingHomeStayAtTheLimit) {
    TGos& g = mGos[1];
    // Adding 50 to one below the int32 maximum would overflow; the total is held at the maximum
    // while the front is still emptied.
    g.FreeSoldiers = std::numeric_limits<int32_t>::max() - 1;
    g.Front[2].Soldiers[1] = 50;
    BringSoldiersHome(1);
    EXPECT_EQ(g.FreeSoldiers, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(g.Front[2].Soldiers[1], 0);
}

TEST_F(MoveStartTest, AliveCountsLeaveOutDeadStatesAndComputers) {
    const struct {
        uint8_t alive;
        uint32_t human;
    } states[] = {{1, 0}, {1, 7}, {0, 9}, {1, 3}};
    for (int s = 1; s <= 4; ++s) {
        mGos[s].Alive = states[s - 1].alive;
        mGos[s].HumanPlayer = states[s - 1].human;
    }
    mGos[5].Alive = 1;  // past StateCount
    mGos[5].HumanPlayer = 1;
    // States 1, 2 and 4 are alive, and of them 2 and 4 have a nonzero HumanPlayer; dead state 3's
    // human and state 5, past StateCount, are not counted.
    EXPECT_EQ(AliveStateCount(), 3);
    EXPECT_EQ(AliveHumanStateCount(), 2);
}

}  // namespace
}  // namespace mv
