#include "engine/computer_purchases.h"

#include <gtest/gtest.h>

#include "computer_fixture.h"
#include "engine/battles.h"
#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "engine/random.h"

namespace mv {
namespace {

TEST(MarvoltPriceTest, FollowsTheRuleInExtendedPrecision) {
    struct Case {
        uint8_t mapSize;
        uint8_t states;
        int age, skill, mark, speed;
        int64_t price;
    };
    const Case cases[] = {
        {100, 2, 15, 30, 5, 100, 69750000},  // p = 50: 50 x 5000 x 7.75 x 36
        // Exactly 42187.5 on paper; 16 / 15 in extended leaves it a hair below.
        {50, 2, 16, 0, 2, 95, 42187},
        {50, 4, 30, 1, 3, 0, 1406},  // no speed: p = 1
        {50, 4, 15, 3, 1, 0, 625},   // a mark outside 2..5 is its own factor
        {50, 4, 28, 6, 3, 1, 5273},
    };
    for (const Case& c : cases) {
        MapSize = c.mapSize;
        StateCount = c.states;
        EXPECT_EQ(MarvoltPrice(c.age, c.skill, c.mark, c.speed), c.price)
            << c.age << " " << c.skill << " " << c.mark << " " << c.speed;
    }
    ResetGameData();
}

// What a commander's attack would take, as the panels show it beside his
// price: summed in single precision, which decides these two.
TEST(ConquestSizeTest, SinglePrecisionDecides) {
    EXPECT_EQ(ConquestSize(6, 335), 226);  // 226.99997 in single, 227.00002 wider
    EXPECT_EQ(ConquestSize(23, 24), 20);   // exactly 20 in single, 19.999999 wider
}

class ComputerPurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SetUpYearOne();
        test::Hire(2, 2, 40, 50, 50, 90, 4);  // the first slot of state 2 is taken
    }
    void TearDown() override { ResetGameData(); }

    HeadlessHost host;
    ScopedHost scoped{host};
    TGos& g = mGos[2];
};

// Skill, then mark, rise step by step, age falls and speed rises, while money lasts:
// (28, 6, 3, 1) costs 5273, (26, 11, 3, 2) 9736, (24, 16, 3, 3) 14941, the next 42188.
TEST_F(ComputerPurchaseTest, UrgentPurchaseImprovesWhileMoneyLasts) {
    struct Case {
        int32_t money;
        int age, skill, speed;  // mark 3 throughout
        int32_t left;
    };
    const Case cases[] = {
        {15000, 24, 16, 3, 59},
        {14941, 24, 16, 3, 0},
        {9735, 28, 6, 1, 9735 - 5273},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        SetUp();
        g.Money = c.money;
        const TMarvolt before = mMarvolt[22];
        AIBuyMarvolt(2, true);
        const TMarvolt& m = mMarvolt[22];
        EXPECT_EQ(m.Owner, 2);
        EXPECT_EQ(m.Age, c.age);
        EXPECT_EQ(m.Skill, c.skill);
        EXPECT_EQ(m.Mark, 3);
        EXPECT_EQ(m.Speed, c.speed);
        EXPECT_EQ(m.Mode, kModeRest);
        EXPECT_EQ(m.Front, 0);
        EXPECT_EQ(m.Name.str(), before.Name.str());
        EXPECT_EQ(m.Lifespan, before.Lifespan);
        EXPECT_EQ(m.Morale, before.Morale);
        EXPECT_EQ(g.Money, c.left);
        EXPECT_EQ(g.MarvoltCount, 2);
    }
}

TEST_F(ComputerPurchaseTest, UrgentPurchaseBelowTheFirstStepBuysNothing) {
    g.Money = 5272;
    AIBuyMarvolt(2, true);
    EXPECT_EQ(mMarvolt[22].Owner, 0);
    EXPECT_EQ(g.Money, 5272);
    EXPECT_EQ(g.MarvoltCount, 1);
}

TEST_F(ComputerPurchaseTest, NoFreeSlotIsReportedAndNothingBought) {
    for (int c = 22; c <= 182; c += 20) test::Hire(c, 2, 30, 1, 1, 100, 3);
    g.Money = 1000000;
    AIBuyMarvolt(2, false);
    EXPECT_EQ(g.Money, 1000000);
    EXPECT_EQ(g.MarvoltCount, 10);
    EXPECT_EQ(host.Texts(HostCall::Diagnostic), std::vector<std::string>{"Все марволты уже забиты, не могу купить"});
}

// Whatever profile and improvements the draws give, the state pays exactly
// the price of the commander it ends up with, and never more than it has.
TEST_F(ComputerPurchaseTest, PlannedPurchasePaysThePriceOfWhatItBuys) {
    for (bool advanced : {true, false}) {
        for (int32_t money : {3000, 12000, 60000, 400000, 5000000}) {
            for (uint32_t seed = 1; seed <= 15; ++seed) {
                SCOPED_TRACE(testing::Message() << advanced << " " << money << " " << seed);
                SetUp();
                Options.AdvancedAI = advanced;
                Year = static_cast<uint8_t>(seed * 7);
                g.Money = money;
                RandSeed = seed;
                AIBuyMarvolt(2, false);
                const TMarvolt& m = mMarvolt[22];
                if (m.Owner == 0) {
                    EXPECT_EQ(g.Money, money);
                    continue;
                }
                EXPECT_EQ(g.MarvoltCount, 2);
                EXPECT_EQ(money - g.Money, MarvoltPrice(m.Age, m.Skill, m.Mark, m.Speed));
                EXPECT_GE(g.Money, 0);
                EXPECT_GE(m.Age, 15);
                EXPECT_LE(m.Speed, 100);
                EXPECT_GE(m.Mark, 2);
                EXPECT_LE(m.Mark, 5);
            }
        }
    }
    EXPECT_EQ(host.Count(HostCall::Diagnostic), 0);
}

// Too poor for any profile: the candidate starts at age 30, skill 1, speed 0
// and mark 3, and one improvement (age 25, speed 1) is all 2000 buys.
TEST_F(ComputerPurchaseTest, PlannedPurchaseWithoutAProfileStartsFromTheBasicCandidate) {
    int bought = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        g.Money = 2000;
        RandSeed = seed;
        AIBuyMarvolt(2, false);
        const TMarvolt& m = mMarvolt[22];
        if (m.Owner == 0) continue;
        ++bought;
        EXPECT_EQ(m.Age, 25);
        EXPECT_EQ(m.Skill, 1);
        EXPECT_EQ(m.Mark, 3);
        EXPECT_EQ(m.Speed, 1);
    }
    EXPECT_GT(bought, 0);
}

}  // namespace
}  // namespace mv
