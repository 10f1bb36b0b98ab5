/*
 * Drives ComputerTurn over the hand-built four-state worlds and checks what a turn changes. Every
 * test rebuilds its world and wipes the shared game globals in TearDown. A HeadlessHost, installed
 * through ScopedHost for the test's life, records the progress reports and diagnostics the checks
 * read. Attitude tests make every state human so that no state is played and only trust and
 * grudges remain to check. Sweep tests run many seeds against the rules in ExpectSoundBookkeeping,
 * and the golden test pins one turn per world to a text summary plus a hash of the raw records.
 */
#include "engine/computer_players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "computer_fixture.h"
#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "engine/random.h"
#include "engine/state_helpers.h"

namespace mv {
namespace {

using test::SetUpMidGame;
using test::SetUpYearOne;

// Every test starts from year one, and TearDown resets the globals so that later tests see none of
// this one's changes. scoped is declared after host, so it is built after host and destroyed
// before it.
class ComputerTurnTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpYearOne(); }
    void TearDown() override { ResetGameData(); }

    // Sets HumanPlayer to each state's own number without setting Autopilot, so, as the
    // human-player test shows, the turn sows and harvests for none of them.
    void PlayOnlyAttitudes() {
        for (int s = 1; s <= StateCount; ++s) mGos[s].HumanPlayer = static_cast<uint32_t>(s);
    }

    HeadlessHost host;
    ScopedHost scoped{host};
};

TEST_F(ComputerTurnTest, AttitudesFollowGrudgesStrengthAndDistance) {
    PlayOnlyAttitudes();
    mGos[2].Peasants = 1400;  // dense enough to count double: strength 1400
    TGos& alfa = mGos[1];     // strength 1184
    alfa.Attitude[1].Trust = 50;
    alfa.Attitude[2].Trust = 50;
    mGos[2].Attitude[1].Grudge = 5;  // blocks 1's warming toward 2
    alfa.Attitude[3] = {50, 2};      // weaker neighbour, but a grudge of 1 after decay
    alfa.Attitude[4].Trust = 97;
    mGos[3].Attitude[2].Grudge = 10;
    TGos& delta = mGos[4];  // strength 684
    delta.Attitude[1].Trust = 40;
    delta.Attitude[2].Trust = 5;   // 2 is 2.05 times stronger: three falls
    delta.Attitude[3].Trust = 60;  // 3 is 1.15 times stronger: neither rise nor fall
    // A fixed seed makes the turn's draws repeatable.
    RandSeed = 1;

    ComputerTurn();

    EXPECT_EQ(alfa.Attitude[1].Trust, 55);  // itself: no neighbour, rises
    EXPECT_EQ(alfa.Attitude[2].Trust, 50);
    EXPECT_EQ(alfa.Attitude[3].Trust, 49);  // 50 - 1 cubed, no rise under a grudge
    EXPECT_EQ(alfa.Attitude[3].Grudge, 1);
    EXPECT_EQ(alfa.Attitude[4].Trust, 100);  // distant: rises, capped
    EXPECT_EQ(mGos[2].Attitude[1].Grudge, 4);
    EXPECT_EQ(mGos[3].Attitude[2].Trust, 0);  // 100 - 9 cubed, held at 0
    EXPECT_EQ(delta.Attitude[1].Trust, 45);
    EXPECT_EQ(delta.Attitude[2].Trust, 0);
    EXPECT_EQ(delta.Attitude[2].Grudge, 0);
    EXPECT_EQ(delta.Attitude[3].Trust, 60);
    // 2 toward weaker 3 (784) and 4 (684): two rises each, capped at 100.
    mGos[2].Attitude[3].Trust = 90;
    // 3's grudge against 2 is cleared first, since it would otherwise hold back 2's warming toward
    // 3, the way 2's grudge against 1 held back 1's.
    mGos[3].Attitude[2].Grudge = 0;
    mGos[2].Attitude[4].Trust = 80;
    ComputerTurn();
    EXPECT_EQ(mGos[2].Attitude[3].Trust, 100);
    // Two rises of 5 take 80 to 90, and take 90 to 100 at the cap.
    EXPECT_EQ(mGos[2].Attitude[4].Trust, 90);
}

TEST_F(ComputerTurnTest, AttitudesTowardFallenStatesStayButGrudgesFade) {
    PlayOnlyAttitudes();
    mGos[3].Alive = 0;
    mGos[1].Attitude[3] = {20, 7};
    ComputerTurn();
    EXPECT_EQ(mGos[1].Attitude[3].Trust, 20);
    EXPECT_EQ(mGos[1].Attitude[3].Grudge, 6);
}

TEST_F(ComputerTurnTest, HumansArePlayedOnlyWhenTheyPass) {
    // State 1 is human on Autopilot and is played; state 2 is human without it, so its fields and
    // grain stay untouched while its trust in itself still rises from 10 to 15.
    mGos[1].HumanPlayer = 1;
    mGos[1].Autopilot = 1;
    mGos[2].HumanPlayer = 2;
    mGos[2].Attitude[2].Trust = 10;
    mGos[4].Peasants = 0;  // a computer state without people sits the year out
    RandSeed = 7;

    ComputerTurn();

    EXPECT_GT(mGos[1].FieldsSown, 0);
    EXPECT_EQ(mGos[2].FieldsSown, 0);
    EXPECT_EQ(mGos[2].Grain, 1136);
    EXPECT_EQ(mGos[2].Attitude[2].Trust, 15);
    EXPECT_GT(mGos[3].FieldsSown, 0);
    EXPECT_EQ(mGos[4].FieldsSown, 0);
    const ProgressState& bar = host.Progress(ProgressBar::Computers);
    // The bar's maximum and final position count all four states, including the one not played and
    // the one that sat the year out.
    EXPECT_EQ(bar.maximum, 4);
    EXPECT_EQ(bar.position, 4);
    EXPECT_EQ(bar.updates, 5);
}

// A state with no neighbour keeps its whole army at home, whatever it decides.
TEST_F(ComputerTurnTest, AStateWithoutNeighboursKeepsItsArmyHome) {
    SetUpMidGame();
    // Cuts every border of state 4 in both directions.
    for (int j = 1; j <= StateCount; ++j) {
        mGos[4].Front[j].Border = 0;
        mGos[j].Front[4].Border = 0;
    }
    mGos[4].NeighbourCount = 0;  // its 50 soldiers toward 3 now stand on a closed front
    // The world is not rebuilt between seeds, so the twenty turns run one after another and the
    // army must stay home through all of them.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        RandSeed = seed;
        ComputerTurn();
        EXPECT_EQ(SoldiersAt(4, 4), mGos[4].Soldiers);
        EXPECT_EQ(mGos[4].FreeSoldiers, 0);
    }
    // gtest streams the message only on failure, so front() is read only when at least one
    // diagnostic exists.
    EXPECT_EQ(host.Count(HostCall::Diagnostic), 0) << host.Texts(HostCall::Diagnostic).front();
}

// What must hold after any computer turn: the consistency check's rules, and
// the turn's own bookkeeping of people, money and commanders.
void ExpectSoundBookkeeping() {
    // Soldiers must equal the free ones plus those on every front, home included, and Scientists
    // must equal the free ones plus those on each science.
    for (int s = 1; s <= StateCount; ++s) {
        SCOPED_TRACE(s);
        const TGos& g = mGos[s];
        int64_t onFronts = 0;
        for (int j = 1; j <= StateCount; ++j) onFronts += SoldiersAt(s, j);
        EXPECT_EQ(g.Soldiers, g.FreeSoldiers + onFronts);
        int64_t assigned = 0;
        for (const TScience& science : g.Science) {
            EXPECT_GE(science.Scientists, 0);
            assigned += science.Scientists;
        }
        EXPECT_EQ(g.Scientists, g.FreeScientists + assigned);
        EXPECT_GE(g.Peasants, 0);
        EXPECT_GE(g.Money, 0);
        int owned = 0;
        for (int c = 1; c <= kMarvoltSlots; ++c) {
            const TMarvolt& m = mMarvolt[c];
            // Free slots have owner 0 and never match, since states are numbered from 1.
            if (m.Owner != s) continue;
            ++owned;
            // A stationed commander must be the one his front names, and that front must hold
            // soldiers.
            if (m.Front != 0) {
                EXPECT_EQ(g.Front[m.Front].Marvolt, c);
                EXPECT_GT(SoldiersAt(s, m.Front), 0);
            }
        }
        EXPECT_EQ(g.MarvoltCount, owned);
    }
}

TEST_F(ComputerTurnTest, EveryTurnKeepsTheBooksWithoutDiagnostics) {
    for (bool advanced : {true, false}) {
        // Each seed starts from a fresh mid game and plays three years in a row, with Year
        // advanced here between turns.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "advanced " << advanced << " seed " << seed);
            SetUpMidGame();
            Options.AdvancedAI = advanced;
            RandSeed = seed;
            for (int year = 0; year < 3; ++year) {
                ComputerTurn();
                ExpectSoundBookkeeping();
                ++Year;
            }
        }
    }
    EXPECT_EQ(host.Count(HostCall::Diagnostic), 0) << host.Texts(HostCall::Diagnostic).front();
}

// Each byte is xored into the hash, which is then multiplied with unsigned wraparound; passing one
// result as the starting hash of the next call hashes two buffers as one stream.
uint64_t Fnv1a(const void* data, std::size_t size, uint64_t hash = 1469598103934665603ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// What a computer turn decides, one line per state and per commander in
// service, so that a changed golden names the record and field that moved.
std::vector<std::string> TurnSummary() {
    std::vector<std::string> lines;
    for (int s = 1; s <= StateCount; ++s) {
        const TGos& g = mGos[s];
        std::ostringstream line;
        // Fields shown with unary + are promoted to int, so single-byte values print as numbers
        // rather than characters.
        line << "state " << s << ": money " << g.Money << " grain " << g.Grain << " sown " << g.FieldsSown
             << " peasants " << g.Peasants << " scientists " << g.Scientists << " free " << g.FreeScientists
             << " soldiers " << g.Soldiers << " free " << g.FreeSoldiers << " commanders " << +g.MarvoltCount
             << " saving " << +g.SavingMoney << " | science";
        for (const TScience& science : g.Science) line << " " << science.Scientists;
        line << " | fronts";
        // Fronts appear only with soldiers or a commander, as front:soldiers/commander slot; 2:1/0
        // is one soldier on front 2 with no commander.
        for (int j = 1; j <= StateCount; ++j)
            if (SoldiersAt(s, j) != 0 || g.Front[j].Marvolt != 0)
                line << " " << j << ":" << SoldiersAt(s, j) << "/" << +g.Front[j].Marvolt;
        line << " | trust";
        // Trust/grudge toward every state, itself included.
        for (int j = 1; j <= StateCount; ++j) line << " " << +g.Attitude[j].Trust << "/" << +g.Attitude[j].Grudge;
        lines.push_back(line.str());
    }
    for (int c = 1; c <= kMarvoltSlots; ++c) {
        const TMarvolt& m = mMarvolt[c];
        // Only owned slots get a line, in slot order.
        if (m.Owner == 0) continue;
        std::ostringstream line;
        line << "commander " << c << ": owner " << +m.Owner << " front " << +m.Front << " mode " << +m.Mode << " age "
             << +m.Age << " skill " << +m.Skill << " speed " << +m.Speed << " morale " << +m.Morale;
        lines.push_back(line.str());
    }
    return lines;
}

// Splits on newlines and drops empty pieces, so the raw strings' leading and trailing breaks
// vanish: "\na\n" gives just "a". For the last piece find returns npos, min clamps it to the size,
// and start = size + 1 ends the loop.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// One fixed case: setUp builds the world, seed and advanced fix the draws and the AI option, and
// summary holds the expected TurnSummary lines as text.
struct GoldenTurn {
    const char* name;
    void (*setUp)();
    uint32_t seed;
    bool advanced;
    std::string_view summary;
    uint64_t recordsHash;  // every byte of the state and commander records, for what the summary leaves out
};

// One computer turn from a fixed game and seed. A change here changes how the computer plays.
TEST_F(ComputerTurnTest, GoldenSingleTurns) {
    const GoldenTurn turns[] = {
        {"year one", SetUpYearOne, 12345, true, R"(
state 1: money 55 grain 0 sown 568 peasants 568 scientists 0 free 0 soldiers 0 free 0 commanders 1 saving 0 | science 0 0 0 0 0 0 | fronts | trust 100/0 100/0 100/0 100/0
state 2: money 7 grain 0 sown 568 peasants 564 scientists 3 free 0 soldiers 1 free 0 commanders 1 saving 0 | science 0 0 0 0 0 3 | fronts 2:1/0 | trust 98/0 100/0 100/0 100/0
state 3: money 187 grain 0 sown 500 peasants 559 scientists 3 free 0 soldiers 6 free 0 commanders 1 saving 0 | science 0 0 0 0 0 3 | fronts 1:6/3 | trust 98/0 98/0 100/0 100/0
state 4: money 87 grain 0 sown 400 peasants 548 scientists 3 free 0 soldiers 17 free 0 commanders 1 saving 0 | science 0 0 0 0 0 3 | fronts 2:17/4 | trust 100/0 98/0 100/0 100/0
commander 1: owner 1 front 0 mode 3 age 15 skill 1 speed 3 morale 100
commander 2: owner 2 front 0 mode 3 age 28 skill 6 speed 1 morale 100
commander 3: owner 3 front 1 mode 1 age 28 skill 6 speed 1 morale 100
commander 4: owner 4 front 2 mode 1 age 28 skill 6 speed 1 morale 100
)",
         3047268361679456504ull},
        {"year one, plain purchases", SetUpYearOne, 777, false, R"(
state 1: money 55 grain 0 sown 568 peasants 568 scientists 0 free 0 soldiers 0 free 0 commanders 1 saving 0 | science 0 0 0 0 0 0 | fronts | trust 100/0 100/0 100/0 100/0
state 2: money 7 grain 0 sown 568 peasants 564 scientists 3 free 0 soldiers 1 free 0 commanders 1 saving 0 | science 0 0 0 0 0 3 | fronts 2:1/0 | trust 98/0 100/0 100/0 100/0
state 3: money 187 grain 0 sown 500 peasants 559 scientists 3 free 0 soldiers 6 free 0 commanders 1 saving 0 | science 0 0 0 0 0 3 | fronts 1:6/3 | trust 98/0 98/0 100/0 100/0
state 4: money 1187 grain 0 sown 400 peasants 559 scientists 3 free 0 soldiers 6 free 0 commanders 1 saving 0 | science 0 0 0 0 0 3 | fronts 2:6/4 | trust 100/0 98/0 100/0 100/0
commander 1: owner 1 front 0 mode 3 age 15 skill 1 speed 3 morale 100
commander 2: owner 2 front 0 mode 3 age 28 skill 6 speed 1 morale 100
commander 3: owner 3 front 1 mode 1 age 28 skill 6 speed 1 morale 100
commander 4: owner 4 front 2 mode 1 age 28 skill 6 speed 1 morale 100
)",
         5019547509460803521ull},
        {"mid game", SetUpMidGame, 12345, true, R"(
state 1: money 7247 grain 0 sown 900 peasants 1396 scientists 53 free 0 soldiers 226 free 0 commanders 3 saving 0 | science 0 53 0 0 0 0 | fronts 1:68/1 3:158/61 | trust 100/0 30/0 100/0 100/0
state 2: money 9795 grain 0 sown 700 peasants 872 scientists 40 free 0 soldiers 233 free 0 commanders 1 saving 0 | science 0 40 0 0 0 0 | fronts 1:233/2 | trust 71/3 100/0 100/0 100/0
state 3: money 1039 grain 0 sown 500 peasants 519 scientists 30 free 0 soldiers 146 free 0 commanders 3 saving 0 | science 0 30 0 0 0 0 | fronts 1:146/23 | trust 94/0 98/0 100/0 39/1
state 4: money 650 grain 0 sown 300 peasants 281 scientists 20 free 0 soldiers 114 free 0 commanders 1 saving 0 | science 0 20 0 0 0 0 | fronts 3:114/24 | trust 100/0 94/0 0/5 100/0
commander 1: owner 1 front 1 mode 0 age 45 skill 60 speed 70 morale 90
commander 2: owner 2 front 1 mode 1 age 35 skill 35 speed 60 morale 95
commander 3: owner 3 front 0 mode 2 age 58 skill 30 speed 40 morale 60
commander 23: owner 3 front 1 mode 1 age 25 skill 10 speed 20 morale 100
commander 24: owner 4 front 3 mode 1 age 22 skill 5 speed 15 morale 100
commander 41: owner 1 front 0 mode 3 age 30 skill 20 speed 50 morale 100
commander 43: owner 3 front 0 mode 3 age 28 skill 6 speed 1 morale 100
commander 61: owner 1 front 3 mode 1 age 40 skill 1 speed 100 morale 100
)",
         5326917571566639350ull},
        {"mid game, plain purchases", SetUpMidGame, 2024, false, R"(
state 1: money 5841 grain 0 sown 900 peasants 1396 scientists 53 free 0 soldiers 226 free 0 commanders 3 saving 0 | science 0 53 0 0 0 0 | fronts 1:68/41 3:158/1 | trust 100/0 30/0 100/0 100/0
state 2: money 9795 grain 0 sown 700 peasants 872 scientists 40 free 0 soldiers 233 free 0 commanders 1 saving 0 | science 0 40 0 0 0 0 | fronts 1:233/2 | trust 71/3 100/0 100/0 100/0
state 3: money 1039 grain 0 sown 500 peasants 519 scientists 30 free 0 soldiers 146 free 0 commanders 3 saving 0 | science 0 30 0 0 0 0 | fronts 1:146/23 | trust 94/0 98/0 100/0 39/1
state 4: money 650 grain 0 sown 300 peasants 281 scientists 20 free 0 soldiers 114 free 0 commanders 1 saving 0 | science 0 20 0 0 0 0 | fronts 3:114/24 | trust 100/0 94/0 0/5 100/0
commander 1: owner 1 front 3 mode 1 age 45 skill 60 speed 70 morale 90
commander 2: owner 2 front 1 mode 1 age 35 skill 35 speed 60 morale 95
commander 3: owner 3 front 0 mode 2 age 58 skill 30 speed 40 morale 60
commander 23: owner 3 front 1 mode 1 age 25 skill 10 speed 20 morale 100
commander 24: owner 4 front 3 mode 1 age 22 skill 5 speed 15 morale 100
commander 41: owner 1 front 1 mode 0 age 30 skill 20 speed 50 morale 100
commander 43: owner 3 front 0 mode 3 age 28 skill 6 speed 1 morale 100
commander 61: owner 1 front 0 mode 3 age 20 skill 1 speed 22 morale 100
)",
         18095280974999857707ull},
    };
    for (const GoldenTurn& turn : turns) {
        SCOPED_TRACE(turn.name);
        // setUp starts from ResetGameData each time, so no case inherits the previous case's
        // world.
        turn.setUp();
        Options.AdvancedAI = turn.advanced;
        RandSeed = turn.seed;
        ComputerTurn();
        const std::vector<std::string> got = TurnSummary();
        const std::vector<std::string> expected = Lines(turn.summary);
        // Compares line by line and fills the shorter side with "(none)", so each changed, missing
        // or extra line fails on its own.
        for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i)
            EXPECT_EQ(i < got.size() ? got[i] : "(none)", i < expected.size() ? expected[i] : "(none)");
        // mGos is hashed first, and its result seeds the hash of mMarvolt.
        const uint64_t hash = Fnv1a(&mMarvolt, sizeof mMarvolt, Fnv1a(&mGos, sizeof mGos));
        // The hash is checked only when the summary matches, so a change the summary already shows
        // is not reported twice.
        if (got == expected) {
            EXPECT_EQ(hash, turn.recordsHash) << "a field the summary does not show moved";
        }
    }
    EXPECT_EQ(host.Count(HostCall::Diagnostic), 0);
}

}  // namespace
}  // namespace mv
