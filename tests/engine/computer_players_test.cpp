#include "engine/computer_players.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "computer_fixture.h"
#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "engine/random.h"
#include "engine/state_helpers.h"

namespace mv {
namespace {

using test::SetUpMidGame;
using test::SetUpYearOne;

class ComputerTurnTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpYearOne(); }
    void TearDown() override { ResetGameData(); }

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
    delta.Attitude[2].Trust = 5;  // 2 is 2.05 times stronger: three falls
    delta.Attitude[3].Trust = 60;  // 3 is 1.15 times stronger: neither rise nor fall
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
    mGos[3].Attitude[2].Grudge = 0;
    mGos[2].Attitude[4].Trust = 80;
    ComputerTurn();
    EXPECT_EQ(mGos[2].Attitude[3].Trust, 100);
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
    EXPECT_EQ(bar.maximum, 4);
    EXPECT_EQ(bar.position, 4);
    EXPECT_EQ(bar.updates, 5);
}

// A state with no neighbour keeps its whole army at home, whatever it decides.
TEST_F(ComputerTurnTest, AStateWithoutNeighboursKeepsItsArmyHome) {
    SetUpMidGame();
    for (int j = 1; j <= StateCount; ++j) {
        mGos[4].Front[j].Border = 0;
        mGos[j].Front[4].Border = 0;
    }
    mGos[4].NeighbourCount = 0;  // its 50 soldiers toward 3 now stand on a closed front
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        RandSeed = seed;
        ComputerTurn();
        EXPECT_EQ(SoldiersAt(4, 4), mGos[4].Soldiers);
        EXPECT_EQ(mGos[4].FreeSoldiers, 0);
    }
    EXPECT_EQ(host.Count(HostCall::Diagnostic), 0) << host.Texts(HostCall::Diagnostic).front();
}

// What must hold after any computer turn: the consistency check's rules, and
// the turn's own bookkeeping of people, money and commanders.
void ExpectSoundBookkeeping() {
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
            if (m.Owner != s) continue;
            ++owned;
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

uint64_t Fnv1a(const void* data, std::size_t size, uint64_t hash = 1469598103934665603ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

struct GoldenTurn {
    const char* name;
    void (*setUp)();
    uint32_t seed;
    bool advanced;
    uint64_t statesHash;
    uint64_t marvoltsHash;
};

// One computer turn from a fixed game and seed: the bytes of every state and
// commander record afterwards. A change here changes how the computer plays.
TEST_F(ComputerTurnTest, GoldenSingleTurns) {
    const GoldenTurn turns[] = {
        {"year one", SetUpYearOne, 12345, true, 7099736982643398351ull, 13307704540660988652ull},
        {"year one, plain purchases", SetUpYearOne, 777, false, 2141283012228597544ull, 13307704540660988652ull},
        {"mid game", SetUpMidGame, 12345, true, 8395606009295408983ull, 3669912668506593015ull},
        {"mid game, plain purchases", SetUpMidGame, 2024, false, 6545166586060228147ull, 2451833391731124866ull},
    };
    for (const GoldenTurn& turn : turns) {
        SCOPED_TRACE(turn.name);
        turn.setUp();
        Options.AdvancedAI = turn.advanced;
        RandSeed = turn.seed;
        ComputerTurn();
        EXPECT_EQ(Fnv1a(&mGos, sizeof mGos), turn.statesHash);
        EXPECT_EQ(Fnv1a(&mMarvolt, sizeof mMarvolt), turn.marvoltsHash);
    }
    EXPECT_EQ(host.Count(HostCall::Diagnostic), 0);
}

}  // namespace
}  // namespace mv
