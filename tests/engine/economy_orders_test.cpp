/*
 * Tests the order helpers used between turns: the economy forecast, buying, selling and sowing
 * grain, and training or dismissing scientists and soldiers. Each test starts from
 * ResetToOnePlainState and works on its state 1 through g. The numbers follow from that state's
 * starting figures, which the tests show as 1000 $, 300 tons of grain and 50 peasants. Train and
 * Dismiss move people between Peasants and the Free counts, which the later assertions read back.
 */
#include "engine/economy_orders.h"

#include <gtest/gtest.h>

#include "engine/economy.h"
#include "engine/game_data.h"
#include "engine/plain_state_fixture.h"
#include "engine/state_helpers.h"

namespace mv {
namespace {

class EconomyOrders : public ::testing::Test {
protected:
    void SetUp() override { testing::ResetToOnePlainState(); }
    // A reference into the global table, bound once at construction; SetUp resets what it refers
    // to, not the reference.
    TGos& g = mGos[1];
};

TEST_F(EconomyOrders, ForecastOfNextYear) {
    g.Scientists = 10;
    g.Soldiers = 30;
    g.FieldsSown = 7;
    g.Science[kAgrarianLevel].Value = 2.5f;
    const EconomyForecast f = ForecastEconomy(1);
    // 50 peasants plus 10 scientists plus 30 soldiers.
    EXPECT_EQ(f.population, 90);
    EXPECT_EQ(f.maxPopulation, 500);
    EXPECT_EQ(f.nextGrain, 2 * 17);  // the whole tons of 17.5, as the harvest gives them
    EXPECT_EQ(f.growth, 3);          // 90 x 2 / 100 + 1 = 2.8
    EXPECT_EQ(f.scienceCost, 39);
    EXPECT_EQ(f.armyCost, 455);
    // The balance is the income less the science and army costs, with no rounding beyond theirs.
    EXPECT_EQ(f.balance, 175 - 39 - 455);
}

TEST_F(EconomyOrders, TheForecastIsWhatTheHarvestBrings) {
    const struct {
        float perField;
        int fields;
        int territory;
        int64_t grain;
    } cases[] = {
        {1.06f, 10, 100, 20},  // 10.6 tons: a rounded forecast said 22
        {2.5f, 7, 100, 34},
        {3.0f, 40, 30, 180},  // land lost in battle is lost with its crop
    };
    // Each case checks the forecast before Harvest and the grain store after it, so the two must
    // agree; Grain is zeroed so the store after Harvest holds the crop alone.
    for (const auto& c : cases) {
        g.Science[kAgrarianLevel].Value = c.perField;
        g.FieldsSown = static_cast<uint16_t>(c.fields);
        // In the third case only 30 of the 40 sown fields lie on held land: 30 x 3.0 x 2 = 180
        // tons.
        g.Territory = static_cast<uint16_t>(c.territory);
        g.Grain = 0;
        EXPECT_EQ(ForecastEconomy(1).nextGrain, c.grain) << c.perField;
        Harvest(1);
        EXPECT_EQ(g.Grain, c.grain) << c.perField;
    }
}

TEST_F(EconomyOrders, GrainTradeAndSowing) {
    EXPECT_EQ(PurchaseMaximum(1), 50);  // 1000 $ at 20 $ a ton
    BuyGrain(1, 50);
    EXPECT_EQ(g.Money, 0);
    EXPECT_EQ(g.Grain, 350);

    // Selling 35 tons brings 350 $, 10 $ a ton, half of what buying costs.
    SellGrain(1, 35);
    EXPECT_EQ(g.Money, 350);
    EXPECT_EQ(g.Grain, 315);

    // A rounded price above the money leaves none, never a debt.
    g.Science[kFinancialLevel].Value = 10.3f;
    BuyGrain(1, 17);
    EXPECT_EQ(g.Money, 0);
    EXPECT_EQ(g.Grain, 332);

    // Sowing zero fields touches neither the grain nor the sown count.
    Sow(1, 0);
    EXPECT_EQ(g.Grain, 332);
    EXPECT_EQ(g.FieldsSown, 0);
    Sow(1, SowableFields(1));
    EXPECT_EQ(g.FieldsSown, 50);
    // SowableFields gives 50 here, and sowing takes 3 tons a field: 332 - 150.
    EXPECT_EQ(g.Grain, 332 - 150);
    EXPECT_EQ(SowableFields(1), 0);
}

TEST_F(EconomyOrders, WorthlessGrainOffersNoPurchase) {
    g.Science[kFinancialLevel].Value = 0;
    // With a price of zero, no purchase at all is offered.
    EXPECT_EQ(PurchaseMaximum(1), 0);
}

TEST_F(EconomyOrders, TrainingMaximumByMoneyCapSalariesAndPeasants) {
    const struct {
        int32_t money, scientists, soldiers, peasants, fieldsSown;
        TrainedRole role;
        int32_t expected;
    } cases[] = {
        // 10 would cost 1000 and leave nothing for the 39 of salaries; 9 leave 100 for 33.
        {1000, 0, 0, 50, 0, TrainedRole::Scientists, 9},
        {1000, 0, 0, 50, 0, TrainedRole::Soldiers, 9},  // 9^1.8 = 52 still fits in 100
        // The harvest's income pays the salaries: all ten.
        {1000, 0, 0, 50, 10, TrainedRole::Scientists, 10},
        {1000, 0, 0, 4, 10, TrainedRole::Scientists, 4},
        {99, 0, 0, 50, 10, TrainedRole::Scientists, 0},
        // Existing soldiers' pay leaves less for new scientists.
        {1000, 0, 30, 50, 0, TrainedRole::Scientists, 5},
        {100000000, 39995, 0, 100, 50, TrainedRole::Scientists, 5},
        {100000000, 40000, 0, 100, 50, TrainedRole::Scientists, 0},
    };
    // Only these five fields change between cases; everything else keeps its reset value.
    for (const auto& c : cases) {
        g.Money = c.money;
        g.Scientists = c.scientists;
        g.Soldiers = c.soldiers;
        g.Peasants = c.peasants;
        g.FieldsSown = static_cast<uint16_t>(c.fieldsSown);
        EXPECT_EQ(TrainingMaximum(1, c.role), c.expected)
            << c.money << " $, " << c.scientists << " scientists, " << c.soldiers << " soldiers";
    }
}

TEST_F(EconomyOrders, AffordableTrainingIgnoresTheHarvest) {
    g.FieldsSown = 10;
    // TrainingMaximum lets the harvest's income pay salaries, so ten scientists fit, while
    // AffordableTraining leaves that income out and allows only 9 of the 10 asked.
    EXPECT_EQ(TrainingMaximum(1, TrainedRole::Scientists), 10);
    EXPECT_EQ(AffordableTraining(1, TrainedRole::Scientists, 10), 9);
    EXPECT_EQ(AffordableTraining(1, TrainedRole::Scientists, 5), 5);
    // Asking for none gives no answer at all rather than zero.
    EXPECT_EQ(AffordableTraining(1, TrainedRole::Soldiers, 0), std::nullopt);
    g.Soldiers = 30;  // 455 a year
    // With 30 soldiers already costing 455 a year, only 4 more fit in the money.
    EXPECT_EQ(AffordableTraining(1, TrainedRole::Soldiers, 10), 4);
    g.Money = 100;
    EXPECT_EQ(AffordableTraining(1, TrainedRole::Scientists, 3), 0);
}

TEST_F(EconomyOrders, TrainingAndDismissingMovePeople) {
    // Eleven soldiers cost more than the 1000 $, so Train refuses and changes nothing.
    EXPECT_FALSE(Train(1, TrainedRole::Soldiers, 11));
    EXPECT_EQ(g.Money, 1000);
    EXPECT_EQ(g.Soldiers, 0);

    EXPECT_TRUE(Train(1, TrainedRole::Scientists, 4));
    EXPECT_TRUE(Train(1, TrainedRole::Soldiers, 6));
    // The 4 scientists and 6 soldiers use up all 1000 $ and take 10 peasants; trained people start
    // unassigned, so the Free counts rise with the totals.
    EXPECT_EQ(g.Money, 0);
    EXPECT_EQ(g.Peasants, 40);
    EXPECT_EQ(g.Scientists, 4);
    EXPECT_EQ(g.FreeScientists, 4);
    EXPECT_EQ(g.Soldiers, 6);
    EXPECT_EQ(g.FreeSoldiers, 6);

    Dismiss(1, TrainedRole::Scientists, 3);
    Dismiss(1, TrainedRole::Soldiers, 6);
    // Dismissed people go back to the peasants: 40 + 3 + 6.
    EXPECT_EQ(g.Peasants, 49);
    EXPECT_EQ(g.Scientists, 1);
    EXPECT_EQ(g.FreeScientists, 1);
    EXPECT_EQ(g.Soldiers, 0);
    EXPECT_EQ(g.FreeSoldiers, 0);
}

}  // namespace
}  // namespace mv
