/*
 * Checks the small per-state helpers: hiring cost, population, sowable fields, soldiers on a
 * front, whether any human plays, and open borders. The fixture resets the game data and the map
 * and sets 3 states and 3 soldier kinds, so helpers that loop over states or kinds stop at 3
 * unless a test raises StateCount.
 */
#include "engine/state_helpers.h"

#include <gtest/gtest.h>

#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/tactics.h"
#include "map_fixtures.h"

namespace mv {
namespace {

class StateHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        Map.reset();
        StateCount = 3;
        KindCount = 3;
    }
    // The map is dropped after each test so that a map one test makes does not reach the next.
    void TearDown() override { Map.reset(); }
};

// The cost truncates, so 3 × 33.5 = 100.5 gives 100, and 2e9 × 100 needs more than 32 bits.
TEST(HireCost, TruncatesTheProductInSixtyFourBits) {
    EXPECT_EQ(HireCost(0, 100), 0);
    EXPECT_EQ(HireCost(1, 100), 100);
    EXPECT_EQ(HireCost(3, 33.5), 100);
    EXPECT_EQ(HireCost(2000000000, 100), 200000000000);
}

TEST_F(StateHelpers, PopulationAddsTheThreeGroupsWithoutOverflow) {
    // Two groups of 2e9 together already pass the int32 range, so the sum must be taken wider.
    mGos[2].Peasants = 2000000000;
    mGos[2].Scientists = 2000000000;
    mGos[2].Soldiers = 7;
    EXPECT_EQ(Population(2), 4000000007);
}

TEST_F(StateHelpers, SowableFieldsTakesTheSmallestLimit) {
    // The result is the least of the land, the peasants less the fields already sown, and the
    // grain divided by seed per field, and it never drops below 0. For example, 60 peasants with
    // 25 sown leave 35.
    const struct {
        uint16_t territory;
        int32_t peasants;
        uint16_t sown;
        int32_t grain;
        float seedPerField;
        int32_t expected;
    } cases[] = {
        {100, 500, 0, 1000, 1.0f, 100},  // the land
        {100, 60, 0, 1000, 1.0f, 60},    // the peasants
        {100, 60, 25, 1000, 1.0f, 35},   // less what is already sown
        {100, 500, 0, 50, 2.0f, 25},     // the seed grain
        {100, 500, 0, 11, 1.1f, 9},      // 11 / 1.1f lies just under 10
        {100, 60, 80, 1000, 1.0f, 0},    // sown beyond the peasants
        {100, 500, 0, -10, 1.0f, 0},     // no grain at all
    };
    for (const auto& c : cases) {
        TGos& g = mGos[1];
        g.Territory = c.territory;
        g.Peasants = c.peasants;
        g.FieldsSown = c.sown;
        g.Grain = c.grain;
        g.Science[kAgrarianLevel].Value = c.seedPerField;
        EXPECT_EQ(SowableFields(1), c.expected) << c.territory << " " << c.peasants << " " << c.sown << " " << c.grain;
    }
}

TEST_F(StateHelpers, SoldiersAtCountsOnlyTheKindsInUse) {
    // Only kinds 1 to KindCount are added, so the 99 in kind 4 is ignored and the sum is 10 + 20 +
    // 2e9 = 2000000030. A front with nothing on it gives 0.
    TFront& front = mGos[1].Front[2];
    front.Soldiers[1] = 10;
    front.Soldiers[2] = 20;
    front.Soldiers[3] = 2000000000;
    front.Soldiers[4] = 99;  // stale, beyond KindCount
    EXPECT_EQ(SoldiersAt(1, 2), 2000000030);
    EXPECT_EQ(SoldiersAt(2, 1), 0);
}

// Only states 1 to StateCount are checked, and any nonzero HumanPlayer counts, 77 included.
TEST_F(StateHelpers, AnyHumanPlayerLooksAtTheStatesOfThisGameOnly) {
    EXPECT_FALSE(AnyHumanPlayer());
    mGos[4].HumanPlayer = 1;  // beyond StateCount
    EXPECT_FALSE(AnyHumanPlayer());
    mGos[3].HumanPlayer = 77;  // fallen states count too
    EXPECT_TRUE(AnyHumanPlayer());
}

TEST_F(StateHelpers, OpenBorderCountHalvesForACornerState) {
    // State 1 holds the top-left corner, state 2 no corner, state 3 the other three.
    Map = std::make_unique<TSquares>(test::MakeMap({"1123", "1223", "3223", "3333"}, 3));
    StateCount = 5;
    // The lambda marks state s's fronts toward each listed state as open borders.
    auto open = [](int s, std::initializer_list<int> toward) {
        for (int j : toward) mGos[s].Front[j].Border = 1;
    };
    open(2, {1, 3, 4});
    open(3, {1, 2, 4, 5});
    open(3, {6});  // beyond StateCount
    // A corner state's count is halved and one is added. State 1 has 0 open, giving 1. State 3 has
    // 4 within StateCount, with the one toward 6 ignored, giving 3.
    EXPECT_EQ(OpenBorderCount(1), 0 / 2 + 1);
    EXPECT_EQ(OpenBorderCount(2), 3);
    EXPECT_EQ(OpenBorderCount(3), 4 / 2 + 1);

    Map.reset();  // no map yet: nobody holds a corner
    EXPECT_EQ(OpenBorderCount(3), 4);
}

}  // namespace
}  // namespace mv
