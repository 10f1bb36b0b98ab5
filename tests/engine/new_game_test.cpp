/*
 * Tests new-game setup through the shared globals and a HeadlessHost: NewMap deals starting values
 * from each state's share of the map, ResetMarvolt clears a commander slot, and ChooseTerritories
 * asks the host for each human's pick. The host returns scripted answers and records each call, so
 * tests count dialogs by kind. It is bound through ScopedHost for the fixture's lifetime, and
 * RandSeed is fixed in SetUp so every drawn value repeats from run to run.
 */
#include "engine/new_game.h"

#include <gtest/gtest.h>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/headless_host.h"
#include "engine/map_squares.h"
#include "engine/random.h"

namespace mv {
namespace {

class NewGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        for (int i = 0; i < 22; ++i) MarvoltBaseNames[i] = "Имя" + std::to_string(i % 11);
        RandSeed = 2024;
    }
    // Sets the two globals NewMap reads, the map side and the state count, before calling it.
    void NewMapOf(int side, int states) {
        MapSize = static_cast<uint8_t>(side);
        StateCount = static_cast<uint8_t>(states);
        NewMap();
    }
    // Declared before scope, so it is constructed first and destroyed last, outliving the binding
    // ScopedHost holds to it.
    HeadlessHost host;
    ScopedHost scope{host};
};

TEST_F(NewGameTest, StartingValuesFollowTheShareOfTheMap) {
    struct Case {
        int side, states;
        int32_t peasants, grain, cost;
        float costBase;
    };
    // In every row grain is twice the peasants and each science costs five times ScienceCostBase;
    // all values fall with the squares per state, e.g. 10000 squares over 2 states against 2500
    // over 20.
    for (const Case& c : {Case{100, 20, 455, 910, 100, 20.0f},
                          {100, 2, 4545, 9090, 433, 86.6f},
                          {50, 20, 114, 228, 25, 5.0f},
                          {75, 7, 731, 1462, 153, 30.6f}}) {
        NewMapOf(c.side, c.states);
        for (int k = 1; k <= c.states; ++k) {
            const TGos& g = mGos[k];
            EXPECT_EQ(g.Peasants, c.peasants) << c.side << "/" << c.states;
            EXPECT_EQ(g.Grain, c.grain);
            EXPECT_EQ(g.Alive, 0);
            EXPECT_EQ(g.Territory, Map->RegionSize(k));
            EXPECT_EQ(g.Attitude[c.states].Trust, 100);
            EXPECT_EQ(g.Science[kMilitaryTraining].Value, 100.0f);
            EXPECT_EQ(g.Science[kPopulationDensity].Increment, 0.07f);
            for (const TScience& sc : g.Science) EXPECT_EQ(sc.Cost, c.cost);
            // Each state's personality is the previous one's modulo 3 plus 1, so from state 1's
            // draw they cycle, e.g. 2, 3, 1, 2.
            EXPECT_EQ(g.Personality, k == 1 ? g.Personality : mGos[k - 1].Personality % 3 + 1);
        }
        EXPECT_EQ(ScienceCostBase, c.costBase);
        EXPECT_EQ(Year, 1);
        EXPECT_TRUE(MapAwaitingTerritories);
    }
}

TEST_F(NewGameTest, ResetMarvoltNamesTheSlotAndDrawsALifespan) {
    mGos[3].Front[5].Marvolt = 23;
    mMarvolt[23].Owner = 3;
    mMarvolt[23].Front = 5;
    mMarvolt[23].Age = 40;
    RandSeed = 99;
    // These follow from RandSeed 99 and the order of the four calls; reordering the slots changes
    // every value.
    const int expectedLifespans[] = {61, 68, 89, 79};
    const int slots[] = {23, 20, 1, 201};
    const char* names[] = {"Имя13", "Имя00", "Имя01", "Имя101"};
    for (int i = 0; i < 4; ++i) {
        ResetMarvolt(slots[i]);
        const TMarvolt& m = mMarvolt[slots[i]];
        EXPECT_EQ(m.Lifespan, expectedLifespans[i]);
        EXPECT_EQ(m.Name.utf8(), names[i]);
        EXPECT_EQ(m.Index, slots[i]);
        EXPECT_EQ(m.Owner, 0);
        EXPECT_EQ(m.Mode, kModeRest);
        EXPECT_EQ(m.Morale, 100);
    }
    // Resetting slot 23 also clears the link from the front it held, state 3's front 5.
    EXPECT_EQ(mGos[3].Front[5].Marvolt, 0);
    EXPECT_EQ(mMarvolt[23].Age, 40);  // age and mark stay for the next purchase
}

TEST_F(NewGameTest, HumansPickInTurnAndComputersTakeTheRest) {
    NewMapOf(50, 6);
    // Human 1 picks state 4 and human 2 state 2; the other four states go to computers, and all
    // six come alive.
    host.territoryAnswers = {TerritoryChoice{false, 4, "Первый"}, TerritoryChoice{false, 2, "Второй"}};
    ASSERT_TRUE(ChooseTerritories(2));
    EXPECT_EQ(host.Count(HostCall::PlayerScreen), 2);
    ASSERT_EQ(host.Count(HostCall::TerritoryChoice), 2);
    EXPECT_EQ(mGos[4].HumanPlayer, 1u);
    EXPECT_EQ(mGos[4].PlayerName.utf8(), "Первый");
    EXPECT_EQ(mGos[2].HumanPlayer, 2u);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(mGos[k].Alive, 1) << k;
    EXPECT_EQ(AliveCount, 6);
    EXPECT_EQ(HumanCount, 2);
    EXPECT_EQ(NextHumanToMove, 1);
    EXPECT_FALSE(MapAwaitingTerritories);
}

TEST_F(NewGameTest, MoreHumansThanStatesAreCutToTheStates) {
    NewMapOf(50, 3);
    ASSERT_TRUE(ChooseTerritories(7));
    EXPECT_EQ(HumanCount, 3);
    EXPECT_EQ(host.Count(HostCall::TerritoryChoice), 3);
}

TEST_F(NewGameTest, ARejectedOrInvalidPickAbandonsTheMap) {
    struct Case {
        TerritoryChoice second;
    };
    // A cancelled pick, state 4 already taken by the first human, state 0 and state 7 on a
    // six-state map: each ends the choice and leaves the map abandoned.
    for (const Case& c : {Case{{true, 0, ""}}, {{false, 4, "x"}}, {{false, 0, "x"}}, {{false, 7, "x"}}}) {
        NewMapOf(50, 6);
        host.territoryAnswers = {TerritoryChoice{false, 4, "Первый"}, c.second};
        EXPECT_FALSE(ChooseTerritories(3));
        EXPECT_FALSE(MapAwaitingTerritories);
        EXPECT_EQ(mGos[4].Alive, 1);  // the first pick stays taken
        // Only a fresh NewMap clears the first pick and makes the map wait for territories again.
        NewMapOf(50, 6);
        EXPECT_EQ(mGos[4].Alive, 0);
        EXPECT_TRUE(MapAwaitingTerritories);
    }
}

TEST_F(NewGameTest, CheckedMapGivesUpAfterItsAttempts) {
    MapCheck = 1;
    MapCheckOk = 0;
    MapCheckMinNeighbours = 5;  // six states all bordering each other cannot lie on a plane
    NewMapOf(50, 6);
    // With a demand no map can meet, every attempt is made, each shown to the host as a candidate
    // and followed by a pause of at least 100 ms.
    EXPECT_EQ(host.Count(HostCall::MapCandidate), MapCheckAttempts);
    EXPECT_GE(host.pausedMilliseconds, 100 * MapCheckAttempts);
    EXPECT_EQ(MapCheckOk, 0);
    host.events.clear();
    MapCheckOk = 0;
    MapCheckMinNeighbours = 3;  // two states can never have three neighbours: no retries
    NewMapOf(50, 2);
    EXPECT_EQ(host.Count(HostCall::MapCandidate), 1);
    EXPECT_EQ(MapCheckOk, 0);
    MapCheckMinNeighbours = 1;
    NewMapOf(50, 2);
    EXPECT_EQ(MapCheckOk, 1);
    EXPECT_EQ(MapCheckAttemptUsed, 1);
    // Set back so tests run after this one start with the check off and the same minimum.
    MapCheck = 0;
    MapCheckMinNeighbours = 3;
}

}  // namespace
}  // namespace mv
