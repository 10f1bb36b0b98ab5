/*
 * Tests the rules behind commander orders, purchases and the small helpers of the orders screen,
 * on a year-one world from test::SetUpYearOne with commanders hired by test::Hire and placed by
 * test::Station. The fixture gives state 1 three commanders, one defending, one attacking state 2
 * and one training, plus 50 soldiers: 30 free and 20 on front 2. After an order the tests read
 * mMarvolt and mGos. Where fronts change, they also run CheckGameData and expect no Diagnostic on
 * the headless host, which ScopedHost installs for the fixture's life.
 */
#include "engine/commander_orders.h"

#include <gtest/gtest.h>

#include "computer_fixture.h"
#include "engine/consistency_check.h"
#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "engine/state_helpers.h"

namespace mv {
namespace {

// State 1 borders 2 and 3. Its commanders: 1 defends home over the 30 free
// soldiers, 21 attacks state 2 with 20 soldiers, 41 trains.
class CommanderOrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SetUpYearOne();
        test::Hire(1, 1, 30, 40, 50, 100, 3);
        test::Hire(21, 1, 30, 40, 50, 100, 3);
        test::Hire(41, 1, 30, 40, 50, 100, 3);
        test::Station(1, 1, kModeDefend);
        test::Station(21, 2, kModeAttack);
        mMarvolt[41].Mode = kModeTrain;
        // Kind 1 of front 2's army; these 20 plus the 30 free make the 50 Soldiers.
        g().Front[2].Soldiers[1] = 20;
        g().FreeSoldiers = 30;
        g().Soldiers = 50;
    }
    void TearDown() override { ResetGameData(); }

    static TGos& g() { return mGos[1]; }

    // The links and totals hold: the consistency check finds nothing.
    void ExpectConsistent() {
        CheckGameData("test");
        EXPECT_EQ(host.Count(HostCall::Diagnostic), 0);
    }

    HeadlessHost host;
    ScopedHost scoped{host};
};

// Both fields decide: morale 90 trains at skill 50 but rests at 70, and skill 50 trains at morale
// 90 but rests at 80.
TEST(AutoRestOrTrainTest, MoraleAndSkillDecide) {
    struct Case {
        uint8_t morale, skill, mode;
    };
    const Case cases[] = {
        {100, 80, kModeTrain}, {90, 50, kModeTrain}, {50, 75, kModeRest},
        {79, 71, kModeRest},   {80, 50, kModeRest},  {90, 70, kModeRest},
    };
    for (const Case& c : cases) {
        mMarvolt[5].Morale = c.morale;
        mMarvolt[5].Skill = c.skill;
        EXPECT_EQ(AutoRestOrTrain(5), c.mode) << int(c.morale) << " " << int(c.skill);
    }
    // A plain TEST has no fixture TearDown, so it clears slot 5 itself.
    ResetGameData();
}

TEST_F(CommanderOrdersTest, NewDefenderSendsTheOldOneToRestOrTraining) {
    struct Case {
        uint8_t morale, skill, oldMode;
    };
    // Each case rebuilds the world with SetUp and gives the old defender its morale and skill
    // before slot 41 takes over.
    for (const Case& c : {Case{100, 90, kModeTrain}, Case{90, 50, kModeTrain}, Case{50, 75, kModeRest}}) {
        SetUp();
        mMarvolt[1].Morale = c.morale;
        mMarvolt[1].Skill = c.skill;
        ASSERT_TRUE(GiveOrder(41, kOrderDefend));
        EXPECT_EQ(mMarvolt[1].Mode, c.oldMode);
        EXPECT_EQ(mMarvolt[1].Front, 0);
        EXPECT_EQ(mMarvolt[41].Mode, kModeDefend);
        EXPECT_EQ(mMarvolt[41].Front, 1);
        EXPECT_EQ(g().Front[1].Marvolt, 41);
        ExpectConsistent();
    }
}

TEST_F(CommanderOrdersTest, SecondAttackerOnAFrontReplacesTheFirst) {
    mMarvolt[21].Morale = 50;
    mMarvolt[21].Skill = 75;
    // kOrderAttackBase + 2 orders an attack toward state 2, which slot 21 already holds. Slot 21,
    // with morale 50 and skill 75, goes to rest, the choice AutoRestOrTrain makes for those
    // values.
    ASSERT_TRUE(GiveOrder(41, kOrderAttackBase + 2));
    EXPECT_EQ(mMarvolt[21].Mode, kModeRest);
    EXPECT_EQ(mMarvolt[21].Front, 0);
    EXPECT_EQ(mMarvolt[41].Mode, kModeAttack);
    EXPECT_EQ(mMarvolt[41].Front, 2);
    EXPECT_EQ(g().Front[2].Marvolt, 41);
    EXPECT_EQ(CommanderSoldiers(41), 20);  // the front's army stays for the newcomer
    ExpectConsistent();
}

TEST_F(CommanderOrdersTest, AttackerMovingToAnotherFrontLeavesTheOldOneEmpty) {
    ASSERT_TRUE(GiveOrder(21, kOrderAttackBase + 3));
    EXPECT_EQ(g().Front[2].Marvolt, 0);
    EXPECT_EQ(g().Front[3].Marvolt, 21);
    // State 1 has no soldiers on front 3, so the moved attacker leads none.
    EXPECT_EQ(CommanderSoldiers(21), 0);
    ASSERT_TRUE(GiveOrder(1, kOrderRest));  // the defender leaves home
    EXPECT_EQ(g().Front[1].Marvolt, 0);
    EXPECT_EQ(mMarvolt[1].Mode, kModeRest);
    ASSERT_TRUE(GiveOrder(1, kOrderTrain));
    EXPECT_EQ(mMarvolt[1].Mode, kModeTrain);
    ExpectConsistent();
}

TEST_F(CommanderOrdersTest, OrdersThatMakeNoSenseChangeNothing) {
    const TMarvolt before = mMarvolt[21];
    // Tag 0 and attacks toward states 1, 5 and 30 all return false.
    for (const int tag : {0, kOrderAttackBase + 1, kOrderAttackBase + 5, kOrderAttackBase + 30}) {
        EXPECT_FALSE(GiveOrder(21, tag)) << tag;
    }
    EXPECT_FALSE(GiveOrder(0, kOrderRest));
    EXPECT_FALSE(GiveOrder(202, kOrderRest));
    EXPECT_FALSE(GiveOrder(61, kOrderRest));  // nobody's slot
    // None of the refused orders moved slot 21 or emptied front 2.
    EXPECT_EQ(mMarvolt[21].Front, before.Front);
    EXPECT_EQ(mMarvolt[21].Mode, before.Mode);
    EXPECT_EQ(g().Front[2].Marvolt, 21);
}

TEST_F(CommanderOrdersTest, DismissalFreesTheSlotAndTheFront) {
    ASSERT_TRUE(GiveOrder(21, kOrderDismiss));
    EXPECT_EQ(mMarvolt[21].Owner, 0);
    EXPECT_EQ(mMarvolt[21].Mode, kModeRest);
    EXPECT_EQ(g().Front[2].Marvolt, 0);
    EXPECT_EQ(g().MarvoltCount, 2);
    // The state's remaining slots are listed in ascending order.
    EXPECT_EQ(CommanderSlotsOf(1), (std::vector<int>{1, 41}));
    ExpectConsistent();

    g().MarvoltCount = 0;  // a count that was already wrong does not wrap
    ASSERT_TRUE(GiveOrder(41, kOrderDismiss));
    EXPECT_EQ(g().MarvoltCount, 0);
}

TEST_F(CommanderOrdersTest, RestAllEmptiesEveryFront) {
    RestAll(1);
    for (int c : {1, 21, 41}) {
        EXPECT_EQ(mMarvolt[c].Mode, kModeRest);
        EXPECT_EQ(mMarvolt[c].Front, 0);
    }
    // Front indices run from 1 to StateCount.
    for (int j = 1; j <= StateCount; ++j) EXPECT_EQ(g().Front[j].Marvolt, 0);
    ExpectConsistent();
}

TEST_F(CommanderOrdersTest, CommanderSoldiersByMode) {
    EXPECT_EQ(CommanderSoldiers(1), 30);   // the defender leads the free soldiers
    EXPECT_EQ(CommanderSoldiers(21), 20);  // the attacker his front's army
    EXPECT_EQ(CommanderSoldiers(41), 0);
    g().Front[2].Marvolt = 0;  // an attacker whose front names nobody leads none
    EXPECT_EQ(CommanderSoldiers(21), 0);
}

TEST_F(CommanderOrdersTest, FrontSplitKeepsTheTotalOrGoesBack) {
    // Of the total 50, position 45 puts 45 on front 2 and leaves 5 free; position 0 sends all 50
    // back.
    EXPECT_TRUE(SplitFrontSoldiers(1, 2, 50, 45));
    EXPECT_EQ(g().FreeSoldiers, 5);
    EXPECT_EQ(SoldiersAt(1, 2), 45);
    EXPECT_TRUE(SplitFrontSoldiers(1, 2, 50, 0));
    EXPECT_EQ(g().FreeSoldiers, 50);

    // A total that no longer matches the state's soldiers, or a position past
    // it, leaves the old split.
    EXPECT_FALSE(SplitFrontSoldiers(1, 2, 60, 10));
    EXPECT_FALSE(SplitFrontSoldiers(1, 2, 50, 51));
    g().Front[2].Soldiers[2] = 4;  // soldiers of a second kind on the front
    EXPECT_FALSE(SplitFrontSoldiers(1, 2, 50, 20));
    // The split left by the second call, 50 free and none on front 2, stands after all three
    // refusals.
    EXPECT_EQ(g().FreeSoldiers, 50);
    EXPECT_EQ(g().Front[2].Soldiers[1], 0);
}

class CommanderPurchaseTest : public CommanderOrdersTest {
protected:
    // Price 625 in this world: age 15, skill 3, mark 1, speed 0.
    static CommanderPurchase Cheap() { return {15, 3, 1, 0, std::nullopt}; }
};

TEST_F(CommanderPurchaseTest, RefusalsChangeNothing) {
    struct Case {
        uint8_t count;
        uint8_t neighbours;
        int32_t money;
        bool slotsTaken;
        PurchaseRefusal refusal;
    };
    // Each case trips one check: 10 commanders held; 5 commanders with 3 neighbours; money 624,
    // one below the price of 625; or every slot 1 + 20 * i, for i from 0 to 9, taken.
    const Case cases[] = {
        {10, 9, 100000, false, PurchaseRefusal::TooMany},
        {5, 3, 100000, false, PurchaseRefusal::TooFewFronts},
        {3, 2, 624, false, PurchaseRefusal::TooExpensive},
        {3, 2, 100000, true, PurchaseRefusal::NoFreeSlot},
    };
    for (const Case& c : cases) {
        SetUp();
        g().MarvoltCount = c.count;
        g().NeighbourCount = c.neighbours;
        g().Money = c.money;
        if (c.slotsTaken)
            for (int i = 0; i < 10; ++i) mMarvolt[1 + 20 * i].Owner = 1;
        // A refusal returns slot 0 and leaves money and the commander count as they were.
        const PurchaseResult result = BuyCommander(1, Cheap());
        EXPECT_EQ(result.refusal, c.refusal) << int(c.count);
        EXPECT_EQ(result.slot, 0);
        EXPECT_EQ(g().Money, c.money);
        EXPECT_EQ(g().MarvoltCount, c.count);
    }
}

TEST_F(CommanderPurchaseTest, BuysIntoTheFirstFreeSlotAndStartsTraining) {
    g().Money = 1000;
    const std::string oldName = mMarvolt[61].Name.utf8();
    // The fixture holds slots 1, 21 and 41, so 61 is the first free slot, and 1000 - 625 leaves
    // 375.
    const PurchaseResult kept = BuyCommander(1, Cheap());
    ASSERT_EQ(kept.refusal, PurchaseRefusal::None);
    EXPECT_EQ(kept.slot, 61);
    EXPECT_EQ(g().Money, 375);
    EXPECT_EQ(g().MarvoltCount, 4);
    const TMarvolt& m = mMarvolt[61];
    EXPECT_EQ(m.Owner, 1);
    // Without a given name the slot keeps the name it already had.
    EXPECT_EQ(m.Name.utf8(), oldName);
    EXPECT_EQ(m.Mode, kModeTrain);
    EXPECT_EQ(m.Front, 0);
    EXPECT_EQ(m.Morale, 100);
    EXPECT_EQ(std::vector<int>({m.Age, m.Skill, m.Mark, m.Speed}), std::vector<int>({15, 3, 1, 0}));

    g().Money = 1000;
    // With 4 commanders held and NeighbourCount 3, the purchase goes through into the next free
    // slot, 81.
    g().NeighbourCount = 3;
    CommanderPurchase named = Cheap();
    named.name = "Святослав Игоревич";
    const PurchaseResult result = BuyCommander(1, named);
    EXPECT_EQ(result.slot, 81);
    EXPECT_EQ(mMarvolt[81].Name.utf8(), "Святослав Иго");  // thirteen letters, not bytes
    ExpectConsistent();
}

TEST_F(CommanderOrdersTest, CountriesListMoverThenNeighboursThenTheRest) {
    StateCount = 6;
    for (int s = 5; s <= 6; ++s) mGos[s].Alive = 1;
    mGos[3].Alive = 0;
    const auto borders = [](int s) { return s == 3 || s == 4 || s == 6; };
    // State 2 leads and its living neighbours 4 and 6 follow; 3 borders it but is dead. The other
    // living states, 1 and 5, come last.
    EXPECT_EQ(CountryRowOrder(2, borders), (std::vector<int>{2, 4, 6, 1, 5}));
}

TEST(AttitudeIconTest, TrustBands) {
    // Bands of 20 trust: 80 to 100 gives icon 0, 60 to 79 gives icon 1, and so on down to 0 to 19,
    // which gives icon 4.
    const std::pair<int, int> cases[] = {{100, 0}, {80, 0}, {79, 1}, {60, 1}, {59, 2},
                                         {40, 2},  {39, 3}, {20, 3}, {19, 4}, {0, 4}};
    for (const auto& [trust, icon] : cases) EXPECT_EQ(AttitudeIcon(trust), icon) << trust;
}

}  // namespace
}  // namespace mv
