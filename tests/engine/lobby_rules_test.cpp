// The lobby's rules: which draw rules stay in force, the state draw (exact
// where it can end, relaxed or refused where it could not), a leaving player's
// states, and the players of a resumed game.
#include "engine/lobby_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/random.h"
#include "map_fixtures.h"

namespace mv {
namespace {

// Each test starts on a 6 x 6 map of six 2 x 3 states with fresh global game data. TearDown clears
// that data again and frees the global map.
class LobbyRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        StateCount = 6;
        UseSixStates();
    }
    void TearDown() override {
        ResetGameData();
        // The map is global, so it is dropped here to keep one test's map out of the next.
        Map.reset();
    }

    // Corners: 1, 3, 4, 6. Borders: 1-2, 1-4, 2-3, 2-5, 3-6, 4-5, 5-6.
    void UseSixStates() {
        MapSize = 6;
        Map =
            std::make_unique<TSquares>(test::MakeMap({"112233", "112233", "112233", "445566", "445566", "445566"}, 6));
    }

    static std::vector<LobbyPlayer> Players(int count) {
        std::vector<LobbyPlayer> players;
        // Ids run from 101, which the draw tests expect as the owners of the first and second
        // drawn states.
        for (int i = 1; i <= count; ++i) players.push_back({uint32_t(100 + i), "Игрок" + std::to_string(i)});
        return players;
    }

    static std::set<int> OwnedStates() {
        std::set<int> owned;
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer != 0) owned.insert(s);
        return owned;
    }
};

TEST_F(LobbyRulesTest, RulesInForceByStatesAndPlayers) {
    struct Case {
        int states, players;
        bool neighbours, corner;
        bool keepsNeighbours, keepsCorner;
    };
    const Case cases[] = {
        {12, 8, true, true, true, false},  // 12 - 8 is below 5: no corner rule; 12 is not below 10
        {14, 5, true, true, false, true},  // both on and 14 below 15: no neighbour rule
        {15, 5, true, true, true, true},    {9, 2, true, false, false, false},  // the neighbour rule needs 10 states
        {10, 2, true, false, true, false},  {10, 5, false, true, false, true},  // 10 - 5 = 5 keeps the corner rule
        {10, 6, false, true, false, false}, {20, 20, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Read from the table: the corner rule survives only while states minus players is at
        // least 5. The neighbour rule needs 10 states, or 15 while the corner rule is also kept.
        // For example, 12 states and 8 players lose the corner rule (4 < 5), which leaves the
        // neighbour rule needing only 10.
        const StateDrawRules rules = EffectiveDrawRules(c.neighbours, c.corner, c.states, c.players);
        EXPECT_EQ(rules.notNeighbours, c.keepsNeighbours) << c.states << " states, " << c.players << " players";
        EXPECT_EQ(rules.notCorner, c.keepsCorner) << c.states << " states, " << c.players << " players";
    }
}

TEST_F(LobbyRulesTest, TheDrawIsTheEndlessLoopsOwnWhereverThatLoopEnds) {
    const StateDrawRules rules{true, false};  // every state has a state it does not border
    for (uint32_t seed : {1u, 77u, 123456789u, 0xDEADBEEFu}) {
        ResetGameData();
        StateCount = 6;
        UseSixStates();
        RandSeed = seed;
        // Each taken state gets a temporary owner so StatePassesDrawRules sees it when it checks
        // the next draw for neighbours.
        std::vector<int> expected;  // the plain loop, one draw after another
        for (int player = 0; player < 2; ++player) {
            int s = 0;
            do s = Random(StateCount) + 1;
            while (!StatePassesDrawRules(s, rules));
            mGos[s].HumanPlayer = 1;
            expected.push_back(s);
        }
        // The seed after the plain loop shows how many draws it used. The owners are then cleared
        // and the seed rewound, so DrawStates starts from the same point and must use exactly as
        // many draws.
        const uint32_t seedAfter = RandSeed;
        for (int s = 1; s <= 6; ++s) mGos[s].HumanPlayer = 0;
        RandSeed = seed;

        const StateDrawOutcome outcome = DrawStates(Players(2), rules);
        EXPECT_EQ(outcome.result, StateDrawResult::Drawn);
        EXPECT_FALSE(outcome.relaxedNeighbours || outcome.relaxedCorner);
        EXPECT_EQ(RandSeed, seedAfter) << seed;
        EXPECT_EQ(mGos[expected[0]].HumanPlayer, 101u) << seed;
        EXPECT_EQ(mGos[expected[1]].HumanPlayer, 102u) << seed;
        EXPECT_EQ(mGos[expected[1]].PlayerName.utf8(), "Игрок2");
        EXPECT_EQ(mGos[expected[1]].StartPlayerName.utf8(), "Игрок2");
        EXPECT_FALSE(Map->IsNeighbour(expected[0], expected[1])) << seed;
        for (int s = 1; s <= 6; ++s) EXPECT_EQ(mGos[s].Alive, 1) << s;
        // A positive Territory shows that DrawStates also works out the fronts after seating.
        EXPECT_GT(mGos[expected[0]].Territory, 0);  // the fronts are worked out
    }
}

TEST_F(LobbyRulesTest, RulesThatLeaveNoStateAreDroppedNeighboursFirst) {
    // A fixed seed keeps the draw repeatable.
    RandSeed = 5;
    // Only 2 and 5 own no corner, and they border each other.
    StateDrawOutcome outcome = DrawStates(Players(2), StateDrawRules{true, true});
    EXPECT_EQ(outcome.result, StateDrawResult::Drawn);
    // Only 2 and 5 pass the corner rule, and they border each other, so the neighbour rule gives
    // way first and the corner rule stays.
    EXPECT_TRUE(outcome.relaxedNeighbours);
    EXPECT_FALSE(outcome.relaxedCorner);
    EXPECT_EQ(OwnedStates(), (std::set<int>{2, 5}));

    for (int s = 1; s <= 6; ++s) mGos[s].HumanPlayer = 0;
    // With only the corner rule on and three players, the two corner-free states cannot seat
    // everyone, so the corner rule is dropped. They are still among the states drawn.
    outcome = DrawStates(Players(3), StateDrawRules{false, true});
    EXPECT_EQ(outcome.result, StateDrawResult::Drawn);
    EXPECT_TRUE(outcome.relaxedCorner);
    EXPECT_EQ(OwnedStates().size(), 3u);
    EXPECT_TRUE(OwnedStates().contains(2) && OwnedStates().contains(5));
}

TEST_F(LobbyRulesTest, ADrawThatCannotEndIsRefusedAndChangesNothing) {
    RandSeed = 9;
    // Seven players for six states is refused before any state is given.
    EXPECT_EQ(DrawStates(Players(7), StateDrawRules{}).result, StateDrawResult::TooManyPlayers);
    EXPECT_TRUE(OwnedStates().empty());

    // Owners left from the last game: one free state for two players.
    for (int s = 1; s <= 5; ++s) mGos[s].HumanPlayer = 900 + s;
    const TStateArray before = mGos;
    // Only state 6 is free, and two players need states.
    EXPECT_EQ(DrawStates(Players(2), StateDrawRules{true, true}).result, StateDrawResult::NoFreeState);
    // A byte-for-byte comparison of the whole state table shows that a refused draw leaves no
    // partial changes behind.
    EXPECT_EQ(std::memcmp(&before, &mGos, sizeof before), 0);
}

TEST_F(LobbyRulesTest, ALeavingPlayersStatesGoToTheComputer) {
    for (int s : {1, 2, 3}) {
        // Player 7 holds states 1 and 2, and player 8 holds state 3; state 2 has fallen.
        mGos[s].HumanPlayer = s == 3 ? 8 : 7;
        mGos[s].PlayerName.assignUtf8("Борис");
        mGos[s].Alive = s == 2 ? 0 : 1;
    }
    EXPECT_EQ(CountActivePlayers(), 2);
    // Names are compared without regard to case, but the player id must also match, so id 9 is not
    // in the game.
    EXPECT_TRUE(IsPlayerInGame("БОРИС", 7));
    EXPECT_FALSE(IsPlayerInGame("Борис", 9));
    ReleaseStatesOf(7);
    EXPECT_EQ(mGos[1].HumanPlayer, 0u);
    EXPECT_EQ(mGos[1].PlayerName.utf8(), "");       // alive: the computer's now
    EXPECT_EQ(mGos[2].PlayerName.utf8(), "Борис");  // dead: keeps its name
    EXPECT_EQ(mGos[3].HumanPlayer, 8u);
    EXPECT_FALSE(IsPlayerInGame("Борис", 7));
    EXPECT_EQ(CountActivePlayers(), 1);
}

// Anna (local, key 1), Борис (key 2) and Dina (saved without a key) held
// states when the game was saved; Vera's state was the computer's; Gleb's fell.
TEST_F(LobbyRulesTest, AResumedGameGivesEachStateOnlyToItsPlayer) {
    const auto key = [](uint8_t k) {
        // Each test key differs from the others only in its first byte.
        TSeatKey made{};
        made[0] = k;
        return made;
    };
    struct Saved {
        const char* name;
        uint32_t owner;
        uint8_t alive;
        uint8_t key;
    };
    const Saved saved[] = {{"Anna", 11, 1, 1}, {"Борис", 12, 1, 2}, {"Vera", 0, 1, 4},
                           {"Gleb", 14, 0, 5}, {"", 0, 1, 0},       {"Dina", 16, 1, 0}};
    const auto load = [&] {
        for (int s = 1; s <= 6; ++s) {
            mGos[s].PlayerName.assignUtf8(saved[s - 1].name);
            mGos[s].HumanPlayer = saved[s - 1].owner;
            mGos[s].Alive = saved[s - 1].alive;
            NetworkSeats.Keys[s] = key(saved[s - 1].key);
        }
        return ReadSavedSeats();
    };
    // Live states with an owner are listed in state order, and Gleb's fallen state is left out.
    // Vera's computer-played state starts a numbering of its own. Entries are separated by "\n\r".
    EXPECT_EQ(load().listMessage, "1. Anna\n\r2. Борис\n\r3. Dina\n\r1. Vera\n\r");
    // The awaited states are those of Anna, Борис and Dina.
    EXPECT_EQ(load().waited, (std::vector<int>{1, 2, 6}));

    struct Case {
        const char* what;
        std::vector<LobbyPlayer> players;
        uint32_t local;
        std::vector<uint32_t> owners;
        std::vector<int> missing;
        std::vector<uint32_t> refused;
        const char* name2;  // state 2's player name afterwards
    };
    // Together the cases show how resumed players are matched to states. A state saved with a key
    // goes to whoever brings that key, and takes that player's new name. Dina's keyless state goes
    // by name, in any case. The same name with the wrong key is refused. The local player gets
    // their state by name alone.
    const Case cases[] = {
        {"all back, any case",
         {{1, "anna", key(9)}, {2, "БОРИС", key(2)}, {3, "dina", key(7)}},
         1,
         {1, 2, 0, 0, 0, 3},
         {},
         {},
         "БОРИС"},
        {"Борис back under another name",
         {{1, "Anna", key(9)}, {2, "Boris", key(2)}},
         1,
         {1, 2, 0, 0, 0, 0},
         {6},
         {},
         "Boris"},
        {"a stranger under Борис's name first, then Борис",
         {{1, "Anna", key(9)}, {5, "борис", key(8)}, {2, "Бо", key(2)}},
         1,
         {1, 2, 0, 0, 0, 0},
         {6},
         {5},
         "Бо"},
        {"the computer's state goes by its key too",
         {{1, "Anna", key(9)}, {4, "Vera", key(3)}, {6, "V", key(4)}},
         1,
         {1, 0, 6, 0, 0, 0},
         {2, 6},
         {4},
         "Борис"},
        {"the local player needs no key; a dead state is nobody's",
         {{1, "Anna", key(1)}, {5, "Gleb", key(5)}},
         5,
         {1, 0, 0, 0, 0, 0},
         {2, 6},
         {},
         "Борис"},
    };
    for (const Case& c : cases) {
        // Seating changes the global state table, so the saved table is loaded again before each
        // case.
        const SavedSeats seats = load();
        const SeatMatch match = SeatResumedPlayers(seats, c.players, c.local);
        std::vector<uint32_t> owners, refused;
        for (int s = 1; s <= 6; ++s) owners.push_back(mGos[s].HumanPlayer);
        for (const LobbyPlayer& p : match.refused) refused.push_back(p.id);
        EXPECT_EQ(owners, c.owners) << c.what;
        EXPECT_EQ(match.missing, c.missing) << c.what;
        EXPECT_EQ(refused, c.refused) << c.what;
        EXPECT_EQ(mGos[2].PlayerName.utf8(), c.name2) << c.what;
        // Only in the cases where the local player is Anna (id 1) does the local player get a
        // state; Gleb's fallen state gives none.
        EXPECT_EQ(match.localHasState, c.local == 1) << c.what;
        // Seating again with the same players changes nothing.
        EXPECT_EQ(SeatResumedPlayers(seats, c.players, c.local).seated, match.seated) << c.what;
    }
}

TEST_F(LobbyRulesTest, TheNextSaveKeepsTheKeysOfThosePlayingAndOfThoseMissing) {
    mGos[1].HumanPlayer = 7;
    mGos[2].HumanPlayer = 0;
    NetworkSeats.Keys[2][0] = 42;  // missing: the computer plays his state
    // State 1, held by player 7, takes Anna's key. State 2 keeps 42 because its player is missing
    // while the computer plays it. Boris (id 8) holds no state, so his key is written nowhere.
    KeepSeatKeys({{7, "Anna", TSeatKey{1}}, {8, "Boris", TSeatKey{2}}});
    EXPECT_TRUE(NetworkSeats.Known);
    EXPECT_EQ(NetworkSeats.Keys[1], TSeatKey{1});
    EXPECT_EQ(NetworkSeats.Keys[2][0], 42);
    EXPECT_FALSE(IsKnownSeatKey(NetworkSeats.Keys[3]));
}

}  // namespace
}  // namespace mv
