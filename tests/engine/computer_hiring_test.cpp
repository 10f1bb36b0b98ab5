#include "engine/computer_hiring.h"

#include <gtest/gtest.h>

#include "computer_fixture.h"
#include "engine/computer_players.h"
#include "engine/game_data.h"
#include "engine/random.h"

namespace mv {
namespace {

class ComputerHiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SetUpYearOne();
        Year = 10;
        AIDanger = AIDominant = AISafe = AIBiggerNeighbour = 0;
        TGos& g = mGos[2];  // Personality 2
        g.Territory = 500;
        g.Peasants = 1000;
        g.FieldsSown = 100;  // income 100 x 1 x 10 = 1000
    }
    void TearDown() override { ResetGameData(); }

    TGos& g = mGos[2];
};

// Each pass trains a scientist and two more (the character's habit), then a
// soldier, while money lasts above 100.
TEST_F(ComputerHiringTest, HiresScientistsInThreesAndSoldiersUntilMoneyRunsOut) {
    int32_t money = 1050;
    HirePeople(2, money, 0.3, 0.3);
    EXPECT_EQ(money, 50);
    EXPECT_EQ(g.Scientists, 8);
    EXPECT_EQ(g.FreeScientists, 8);
    EXPECT_EQ(g.Soldiers, 2);
    EXPECT_EQ(g.FreeSoldiers, 2);
    EXPECT_EQ(g.Peasants, 990);
}

TEST_F(ComputerHiringTest, HiringStopsAtItsLimits) {
    struct Case {
        const char* name;
        int32_t money;
        int32_t peasants;
        uint16_t territory;
        int32_t scientists;  // all free
        int32_t scienceCost;
        double soldierShare;
        double scientistShare;
        int32_t hiredScientists;
        int32_t hiredSoldiers;
    };
    const Case cases[] = {
        {"exactly 100 buys nobody", 100, 1000, 500, 0, 141, 0.3, 0.3, 0, 0},
        {"no peasants", 5000, 0, 500, 0, 141, 0.3, 0.3, 0, 0},
        // Peasants x 1.5 below the land ends the hiring after the first pass.
        {"too few peasants for the land", 5000, 400, 700, 0, 141, 0.3, 0.3, 3, 1},
        // Scientists enough to reach every next level in a year: soldiers only.
        // 11 of 1100 people is a hair below the double 0.01, so a 12th is hired.
        {"science needs nobody more", 5000, 1000, 500, 100, 10, 0.01, 0.3, 0, 12},
        {"shares reached", 5000, 1000, 500, 0, 141, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g.Peasants = c.peasants;
        g.Territory = c.territory;
        g.Scientists = g.FreeScientists = c.scientists;
        for (TScience& science : g.Science) science.Cost = c.scienceCost;
        int32_t money = c.money;
        HirePeople(2, money, c.soldierShare, c.scientistShare);
        EXPECT_EQ(g.Scientists - c.scientists, c.hiredScientists);
        EXPECT_EQ(g.Soldiers, c.hiredSoldiers);
        EXPECT_EQ(money, c.money - 100 * (c.hiredScientists + c.hiredSoldiers));
    }
}

TEST_F(ComputerHiringTest, AssignScientistsGivesWhatTheNextLevelNeeds) {
    struct Case {
        const char* name;
        int32_t progress;
        int32_t already;  // scientists the science has
        int32_t freeScientists;
        int32_t given;
    };
    // Cost 141, science value 1.5: need = Trunc((141 - progress) / 1.5) + 1.
    const Case cases[] = {
        {"from nothing", 0, 0, 200, 95},
        {"part done", 100, 0, 200, 28},
        {"cut to the free ones", 0, 0, 40, 40},
        {"already served", 0, 5, 200, 5},
        {"nobody free", 0, 0, 0, 0},
        {"at its cost", 141, 0, 200, 1},
        {"just past its cost", 142, 0, 200, 1},
        {"a year's work past its cost", 143, 0, 200, 0},
        {"far past its cost", 1000, 0, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.Science[kScienceLevel].Value = 1.5f;
        TScience& science = g.Science[kPopulationGrowth];
        science.Progress = c.progress;
        science.Scientists = c.already;
        g.FreeScientists = c.freeScientists;
        AssignScientists(2, kPopulationGrowth);
        EXPECT_EQ(science.Scientists, c.given);
        EXPECT_EQ(g.FreeScientists, c.freeScientists - (c.given - c.already));
    }
}

TEST_F(ComputerHiringTest, AllocationKeepsEveryScientistAndNeverGoesNegative) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        Year = static_cast<uint8_t>(5 + seed * 3);
        g.Personality = static_cast<int32_t>(seed % 4);  // 0: no character step
        AIDanger = seed % 5 == 0;
        AISafe = seed % 3 == 0;
        for (int k = 0; k < kScienceCount; ++k) {
            g.Science[k].Level = static_cast<int32_t>((seed + k * 7) % 9);
            g.Science[k].Progress = static_cast<int32_t>((seed * 37 + k * 61) % 400);  // some past the cost
            g.Science[k].Scientists = k;
        }
        g.Scientists = 300;
        g.FreeScientists = 300 - 15;
        RandSeed = seed;
        AllocateScientists(2, {20, 40, 60, 80, 1, 100});
        int32_t assigned = 0;
        for (const TScience& science : g.Science) {
            EXPECT_GE(science.Scientists, 0);
            assigned += science.Scientists;
        }
        EXPECT_GE(g.FreeScientists, 0);
        EXPECT_EQ(assigned + g.FreeScientists, 300);
    }
}

// When every science is served and scientists are left over, the lottery
// gives up after its 1000 draws and the rest stay free.
TEST_F(ComputerHiringTest, LotteryGivesUpWhenEveryScienceIsServed) {
    g.Personality = 0;
    Year = 10;
    g.Scientists = 2000;
    g.FreeScientists = 2000;
    RandSeed = 99;
    AllocateScientists(2, {20, 40, 60, 80, 1, 100});
    int32_t assigned = 0;
    for (const TScience& science : g.Science) {
        EXPECT_EQ(science.Scientists, 142);
        assigned += science.Scientists;
    }
    EXPECT_EQ(g.FreeScientists, 2000 - assigned);
}

}  // namespace
}  // namespace mv
