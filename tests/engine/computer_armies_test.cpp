/*
 * Tests the computer player's army decisions on a year-one world. They cover how many tactics a
 * commander can use, which free commander is picked for each role, when an idle commander is
 * dismissed or sent to rest or training, how an idle front is reported, and where DeployArmies
 * sends a state's soldiers under the AI flags. Each test sets its inputs directly in mMarvolt,
 * mGos and the AI globals, calls one function, and checks the resulting fields or the Diagnostic
 * texts the headless host recorded.
 */
#include "engine/computer_armies.h"

#include <gtest/gtest.h>

#include "computer_fixture.h"
#include "engine/computer_players.h"
#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "engine/random.h"
#include "engine/state_helpers.h"

namespace mv {
namespace {

class ComputerArmiesTest : public ::testing::Test {
protected:
    void SetUp() override { test::SetUpYearOne(); }
    void TearDown() override { ResetGameData(); }

    HeadlessHost host;
    ScopedHost scoped{host};
};

TEST_F(ComputerArmiesTest, UsableTacticsCountSkillAndBothMorales) {
    struct Case {
        uint8_t skill, morale;
        int count;
    };
    // Tactics need (skill, morale, battle morale): (0, 0, 0), (20, 60, 70), (60, 80, 90).
    const Case cases[] = {{60, 90, 6}, {30, 75, 4}, {30, 65, 3}, {10, 100, 2}, {19, 100, 2}, {60, 79, 4}};
    for (const Case& c : cases) {
        mMarvolt[1].Skill = c.skill;
        mMarvolt[1].Morale = c.morale;
        EXPECT_EQ(UsableTacticCount(1), c.count) << int(c.skill) << " " << int(c.morale);
    }
}

TEST_F(ComputerArmiesTest, PicksTakeFreeCommandersOfTheStateLowestSlotFirst) {
    // With no commanders hired, both picks return 0.
    EXPECT_EQ(PickAttacker(1), 0);
    EXPECT_EQ(PickWeakest(1), 0);
    test::Hire(1, 1, 30, 10, 50, 100, 3);    // attacker 15.5, marvolt 22.75, weakest -6
    test::Hire(21, 1, 60, 10, 10, 100, 3);   // attacker 14.5, marvolt 15.5, weakest 8
    test::Hire(41, 1, 30, 10, 50, 100, 3);   // the same as slot 1
    test::Hire(61, 1, 15, 90, 100, 100, 5);  // the best, but holds a front
    test::Station(61, 2, kModeAttack);
    test::Hire(2, 2, 15, 90, 100, 100, 5);  // another state's
    // Slots 1 and 41 tie and the lower slot, 1, is chosen. The weakest pick takes the highest
    // weakest score: 8 at slot 21 against -6.
    EXPECT_EQ(PickAttacker(1), 1);
    EXPECT_EQ(PickMarvolt(1), 1);
    EXPECT_EQ(PickWeakest(1), 21);
}

TEST_F(ComputerArmiesTest, OldWeakCommandersLeaveWhenTheStateHasEnough) {
    struct Case {
        const char* name;
        uint8_t age, skill, speed, morale;
        int count;  // commanders of the state, which has 2 neighbours
        uint8_t year;
        bool dismissed;
        uint8_t mode;
    };
    const Case cases[] = {
        {"old and weak", 55, 50, 50, 100, 4, 30, true, 0},
        {"one point too strong", 55, 50, 51, 100, 4, 30, false, kModeTrain},
        {"not old enough", 54, 50, 50, 100, 4, 30, false, kModeTrain},
        {"too few commanders", 60, 50, 50, 100, 3, 30, false, kModeTrain},
        {"late in the game", 60, 50, 50, 100, 4, 91, false, kModeTrain},
        {"unskilled trains", 40, 29, 50, 10, 1, 30, false, kModeTrain},
        {"low morale rests", 40, 50, 50, 79, 1, 30, false, kModeRest},
        {"fully skilled rests", 40, 100, 50, 100, 1, 30, false, kModeRest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Year = c.year;
        test::Hire(1, 1, c.age, c.skill, c.speed, c.morale, 3);
        // The extra commanders attack front 2, so only slot 1 is idle while the state's count
        // reaches c.count.
        for (int extra = 1; extra < c.count; ++extra) {
            test::Hire(1 + 20 * extra, 1, 30, 50, 50, 100, 3);
            test::Station(1 + 20 * extra, 2, kModeAttack);
        }
        SettleIdleCommanders(1);
        EXPECT_EQ(mMarvolt[1].Owner, c.dismissed ? 0 : 1);
        EXPECT_EQ(mGos[1].MarvoltCount, c.dismissed ? c.count - 1 : c.count);
        if (!c.dismissed) {
            EXPECT_EQ(mMarvolt[1].Mode, c.mode);
        }
    }
}

TEST_F(ComputerArmiesTest, IdleFrontsAreReportedThroughTheHost) {
    test::Hire(1, 1, 30, 10, 50, 100, 3);
    test::Station(1, 2, kModeAttack);
    test::Hire(21, 1, 30, 10, 50, 100, 3);
    test::Station(21, 3, kModeAttack);
    test::Garrison(1, 3, 5);
    // Slot 1 attacks state 2, where state 1 has no soldiers, while slot 21's front 3 holds a
    // garrison of 5. One diagnostic is expected, made of a fixed text and the given suffix.
    CheckIdleFronts(1, "на пробу");
    EXPECT_EQ(host.Texts(HostCall::Diagnostic), std::vector<std::string>{"Нету у меня войск на пробу"});
}

// State 1 (character 1) with 300 soldiers, no commanders, threat 2, target 3.
TEST_F(ComputerArmiesTest, SoldiersGoWhereTheSituationSends) {
    struct Case {
        const char* name;
        uint8_t danger, dominant, bigger;
        int64_t income, pay1;
        int64_t atThreat, atTarget, atHome;
    };
    const Case cases[] = {
        {"endangered and poor: all face the threat", 1, 0, 0, 0, 1, 300, 0, 0},
        {"endangered and rich: most attack", 1, 0, 0, 1000, 1, 30, 270, 0},
        {"bigger neighbour, army dear: face it", 0, 0, 1, 0, 1, 300, 0, 0},
        {"bigger neighbour, army cheap: stay home", 0, 0, 1, 100000000, 1, 0, 0, 300},
        {"thinly peopled, not dominant: stay home", 0, 0, 0, 0, 1, 0, 0, 300},
        {"dominant, army dear: part attacks", 0, 1, 0, 0, 1, 0, 210, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mGos[1].Soldiers = mGos[1].FreeSoldiers = 300;
        AIDanger = c.danger;
        AIDominant = c.dominant;
        AIBiggerNeighbour = c.bigger;
        // Worked cases: endangered and rich sends 30 of the 300 to the threat and 270 to the
        // target, while dominant with a dear army sends 210 to the target and keeps 90 home.
        DeployArmies(1, {c.income, c.pay1, 2, 3});
        EXPECT_EQ(SoldiersAt(1, 2), c.atThreat);
        EXPECT_EQ(SoldiersAt(1, 3), c.atTarget);
        EXPECT_EQ(SoldiersAt(1, 1), c.atHome);
        // In every case all 300 soldiers are placed and none stay free.
        EXPECT_EQ(mGos[1].FreeSoldiers, 0);
    }
    EXPECT_EQ(host.Count(HostCall::Diagnostic), 0);
}

}  // namespace
}  // namespace mv
