/*
 * Checks the score in three ways: the formula alone over a table of game states, the state score
 * read from the running game's globals, and the chart series built from each year's history record
 * plus the state as it is now. The fixture resets the game data before and after each test,
 * because these tests write StateCount, Year, SaveCount, History and the state records.
 */
#include "engine/score.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/chart_values.h"
#include "engine/game_data.h"

namespace mv {
namespace {

TEST(ScoreTest, FormulaTable) {
    // The cases fit (states + destroyed)² × (150 − year) + sciences, divided by saves + 1 and
    // capped at the int32 maximum. For example, 20² × 149 = 59600 and 34² × 70 + 150 = 81070.
    const struct {
        int32_t states, destroyed, year;
        int64_t sciences;
        int32_t saves, score;
    } cases[] = {
        // clang-format off
        {20, 0, 1, 0, 0, 59600},  // a 20-state game at its start
        {20, 14, 80, 150, 0, 81070},
        {15, 4, 105, 230, 2, 5491},  // 16475 / 3: truncated
        {10, 3, 115, 260, 3, 1543},  // 6175 / 4
        {2, 1, 119, 0, 65535, 0},    // 279 / 65536
        {2, 0, 120, 7, 0, 127},
        {20, 19, 1, std::numeric_limits<int32_t>::max() * int64_t(6), 0, std::numeric_limits<int32_t>::max()},
        {20, 0, 1, 0, -5, 59600},  // a negative save count counts as none
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreFormula(c.states, c.destroyed, c.year, c.sciences, c.saves), c.score)
            << c.states << "/" << c.destroyed << "/" << c.year << "/" << c.sciences << "/" << c.saves;
}

class GameScoreTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    void TearDown() override { ResetGameData(); }
};

TEST_F(GameScoreTest, StateScoreReadsTheRunningGameWithYearAtLeastOne) {
    StateCount = 20;
    // Year 0 is scored as year 1, giving the start-of-game 59600, and the global Year itself is
    // left unchanged.
    Year = 0;
    EXPECT_EQ(StateScore(4), 59600);
    EXPECT_EQ(Year, 0);
    Year = 30;
    SaveCount = 1;
    mGos[4].Destroyed = 2;
    // With every science level set to 7, the sum must be 42, and that sum is the sciences term of
    // the score.
    for (auto& science : mGos[4].Science) science.Level = 7;
    EXPECT_EQ(ScienceLevelSum(4), 42);
    EXPECT_EQ(StateScore(4), 29061);  // 22 x 22 x 120 + 42, halved for the one save
}

TEST_F(GameScoreTest, ChartPointsRepeatYearOneThenEveryPastYearThenTheStateNow) {
    StateCount = 2;
    Year = 1;
    // In year 1 no year has passed yet, so the series is empty.
    EXPECT_TRUE(ChartPoints(kChartTerritory, 1).empty());

    Year = 5;
    // Years 1 to 4 and the live state hold values near or past the 16- and 32-bit limits, so each
    // point and each population sum must come out in 64 bits.
    for (int y = 1; y <= 4; ++y) {
        THistoryRec& h = History[1][y];
        h.Territory = uint16_t(100 + y);
        h.Peasants = 70000u + unsigned(y);
        h.Scientists = 65535;
        h.Soldiers = uint16_t(y);
        h.ScienceLevels[5] = uint8_t(y);
        h.GrainHarvested = 4000000000u;
    }
    mGos[1].Alive = 1;
    mGos[1].Territory = 200;
    mGos[1].Grain = -3;
    mGos[1].Peasants = 2000000000;
    mGos[1].Scientists = 2000000000;
    mGos[1].Soldiers = 5;
    mGos[1].Science[5].Level = 300;
    // Each series has Year + 1 points: year 1's record twice, then years 1 to 4, then the live
    // state. Population adds peasants, scientists and soldiers, e.g. 70001 + 65535 + 1 = 135537.
    const struct {
        int criterion;
        std::vector<int64_t> points;
    } cases[] = {
        {kChartTerritory, {101, 101, 102, 103, 104, 200}},
        {kScienceLevel, {1, 1, 2, 3, 4, 300}},
        {kChartGrainHarvested, {4000000000, 4000000000, 4000000000, 4000000000, 4000000000, -3}},
        {kChartScientists, {65535, 65535, 65535, 65535, 65535, 2000000000}},
        {kChartPopulation, {135537, 135537, 135539, 135541, 135543, 4000000005}},
    };
    for (const auto& c : cases) EXPECT_EQ(ChartPoints(c.criterion, 1), c.points) << c.criterion;

    // Destroyed in year 5: its history runs to year 4, and it has nothing now.
    mGos[1].Alive = 0;
    EXPECT_EQ(ChartPoints(kChartTerritory, 1), (std::vector<int64_t>{101, 101, 102, 103, 104, 0}));
}

TEST_F(GameScoreTest, ChartPointsNeverReadPastTheLastYearRecord) {
    StateCount = 2;
    Year = 200;  // only a damaged game gets here
    // A Year past the records still yields kMaxYears + 2 points rather than reading beyond
    // History.
    EXPECT_EQ(ChartPoints(kChartTerritory, 2).size(), size_t(kMaxYears) + 2);
}

}  // namespace
}  // namespace mv
