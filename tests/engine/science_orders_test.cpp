/*
 * Checks the science orders against one state whose science-level value, 3, is the progress each
 * scientist adds per year. The tests cover the forecasts for the agrarian science (scientists
 * needed, years to go and next year's progress) and the orders that move scientists between that
 * science and the state's pool of free ones. Each test starts from ResetGameData with 10 free
 * scientists, so counts carry over only within a test.
 */
#include "engine/science_orders.h"

#include <gtest/gtest.h>

namespace mv {
namespace {

class ScienceOrders : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that the two settings below survive it and nothing leaks in
        // from an earlier test.
        ResetGameData();
        g.Science[kScienceLevel].Value = 3;
        g.FreeScientists = 10;
    }
    TGos& g = mGos[1];
    TScience& agrarian = g.Science[kAgrarianLevel];
};

TEST_F(ScienceOrders, ForecastPerScience) {
    // Needed is the shortfall over 3, rounded up. For example, 40 of 100 leaves 60, so 20 are
    // needed, and 150 of 100 gives −50 / 3, so −16. Expected is progress plus scientists × 3, e.g.
    // 40 + 10 × 3 = 70. Across the cases the years stay between 0 and 99.
    const struct {
        int32_t progress, cost, scientists;
        int32_t needed, years;
        int64_t expected;
    } cases[] = {
        {0, 100, 0, 34, 99, 0},                                 // nobody on it: 100 / 0.003 years
        {40, 100, 10, 20, 2, 70},                               // 60 / 30.003 + 1
        {40, 100, 20, 20, 1, 100}, {100, 100, 0, 0, 1, 100},    // the level is reached: nobody needed
        {0, 99, 33, 33, 1, 99},    {150, 100, 0, -16, 0, 150},  // overshot progress: the fraction is negative
    };
    for (const auto& c : cases) {
        agrarian.Progress = c.progress;
        agrarian.Cost = c.cost;
        agrarian.Scientists = c.scientists;
        EXPECT_EQ(ScientistsNeeded(g, kAgrarianLevel), c.needed) << c.progress << "/" << c.cost;
        EXPECT_EQ(YearsToLevel(g, kAgrarianLevel), c.years) << c.progress << "/" << c.cost;
        EXPECT_EQ(ExpectedProgress(g, kAgrarianLevel), c.expected) << c.progress << "/" << c.cost;
    }
}

TEST_F(ScienceOrders, NoPointsPerScientistNeedsNobody) {
    agrarian.Cost = 100;
    for (const float perScientist : {0.0f, -3.0f}) {  // a negative one would show 0 years to go
        // Value is a float, so 0 and −3 go in directly. Both must leave nobody needed, 99 years to
        // go and no assignment, whatever the science already holds.
        g.Science[kScienceLevel].Value = perScientist;
        for (const int32_t scientists : {0, 10}) {
            agrarian.Scientists = scientists;
            EXPECT_EQ(ScientistsNeeded(g, kAgrarianLevel), 0) << perScientist;
            EXPECT_EQ(YearsToLevel(g, kAgrarianLevel), 99) << perScientist << " " << scientists;
            EXPECT_FALSE(AssignForOneYear(g, kAgrarianLevel)) << perScientist;
        }
    }
}

TEST_F(ScienceOrders, ForOneYearAssignsExactlyTheNeeded) {
    // Only the shortfall comes from the pool: 29 of the 40 free top the science's 5 up to the 34
    // needed, leaving 40 − 29 = 11.
    g.FreeScientists = 40;
    agrarian.Cost = 100;
    agrarian.Scientists = 5;
    EXPECT_TRUE(AssignForOneYear(g, kAgrarianLevel));
    EXPECT_EQ(agrarian.Scientists, 34);  // 33 x 3 falls one short
    EXPECT_EQ(g.FreeScientists, 11);

    // One short of the 34 with no free scientist, the order fails and leaves the count as it was.
    g.FreeScientists = 0;
    agrarian.Scientists = 33;
    EXPECT_FALSE(AssignForOneYear(g, kAgrarianLevel));  // too few at hand
    EXPECT_EQ(agrarian.Scientists, 33);

    // With the level reached nothing is needed, so the order reports false even though 33 are
    // already on it.
    agrarian.Progress = 100;
    EXPECT_FALSE(AssignForOneYear(g, kAgrarianLevel));  // nobody needed
    EXPECT_EQ(agrarian.Scientists, 33);
}

TEST_F(ScienceOrders, AssigningMovesScientistsBetweenScienceAndPool) {
    // Setting a count moves only the difference. Going from 5 to 12 takes 7 of the 10 free, and
    // going from 12 to 2 gives back 10.
    agrarian.Scientists = 5;
    AssignScientists(g, kAgrarianLevel, 12);
    EXPECT_EQ(agrarian.Scientists, 12);
    EXPECT_EQ(g.FreeScientists, 3);
    AssignScientists(g, kAgrarianLevel, 2);
    EXPECT_EQ(g.FreeScientists, 13);

    // AssignAllFree adds the whole pool to what the science already has: 2 + 13 = 15.
    AssignAllFree(g, kAgrarianLevel);
    EXPECT_EQ(agrarian.Scientists, 15);
    EXPECT_EQ(g.FreeScientists, 0);

    // ReleaseScientists empties only the named science. ReleaseAllScientists then frees the 4 left
    // on population growth, so 15 + 4 = 19.
    g.Science[kPopulationGrowth].Scientists = 4;
    ReleaseScientists(g, kAgrarianLevel);
    EXPECT_EQ(agrarian.Scientists, 0);
    EXPECT_EQ(g.FreeScientists, 15);
    ReleaseAllScientists(g);
    EXPECT_EQ(g.Science[kPopulationGrowth].Scientists, 0);
    EXPECT_EQ(g.FreeScientists, 19);
}

TEST_F(ScienceOrders, NoScientistsAtAllChangesNothing) {
    // With an empty pool neither order can take anyone, so both counts stay 0.
    g.FreeScientists = 0;
    AssignScientists(g, kAgrarianLevel, 3);
    AssignAllFree(g, kAgrarianLevel);
    EXPECT_EQ(agrarian.Scientists, 0);
    EXPECT_EQ(g.FreeScientists, 0);
}

}  // namespace
}  // namespace mv
