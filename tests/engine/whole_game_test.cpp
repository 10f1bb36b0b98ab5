/*
 * Plays whole seeded games through the engine with a headless host and checks what must hold
 * across them. A human who always passes must reach the end with charts, hall of fame and end of
 * loop each shown once, and with no diagnostics. Computer-only games must end in a victory or in
 * the last year, and every year of them must pass `CheckGameRecords` once captured as a saved
 * game, including a game started on a smaller map after a longer one. Two runs from the same seed
 * must leave identical bytes in the game state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/game_data.h"
#include "engine/game_fixture.h"
#include "engine/game_loop.h"
#include "engine/game_records.h"
#include "engine/headless_host.h"
#include "engine/map_invariants.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/saved_game_body.h"

namespace mv {
namespace {

using testing::ComputerGameOver;
using testing::OneStateOwnsTheMap;
using testing::PlayComputerYear;
using testing::StartSeededGame;

// `ASSERT` inside this helper returns only from the helper, so the calling test goes on after a
// broken invariant.
void PlayComputerGame() {
    while (!ComputerGameOver()) {
        PlayComputerYear();
        ASSERT_EQ(CheckMapInvariants(*Map), "") << "year " << int(Year);
    }
}

// Copies the raw memory of `mGos`, `mMarvolt` and `History` back to back, so two snapshots are
// equal only when every byte, padding included, matches.
std::vector<char> Snapshot() {
    std::vector<char> bytes(sizeof mGos + sizeof mMarvolt + sizeof History);
    std::memcpy(bytes.data(), &mGos, sizeof mGos);
    std::memcpy(bytes.data() + sizeof mGos, &mMarvolt, sizeof mMarvolt);
    std::memcpy(bytes.data() + sizeof mGos + sizeof mMarvolt, &History, sizeof History);
    return bytes;
}

TEST(WholeGame, AHumanWhoAlwaysPassesPlaysToTheEnd) {
    HeadlessHost host;
    ScopedHost scope(host);
    StartSeededGame(7, 50, 6, 1);
    host.defaultMove = MoveResult::Pass;
    int moves = 0;
    // Called for each order the human would give; the map invariants are checked at every one of
    // those points.
    host.giveOrders = [&](int, int) {
        ++moves;
        EXPECT_EQ(CheckMapInvariants(*Map), "") << "year " << int(Year);
    };
    PlayGame();
    EXPECT_EQ(host.Count(HostCall::Diagnostic), 0) << host.Texts(HostCall::Diagnostic).front();
    EXPECT_EQ(host.Count(HostCall::Charts), 1);
    EXPECT_EQ(host.Count(HostCall::HallOfFame), 1);
    EXPECT_EQ(host.Count(HostCall::EndGameLoop), 1);
    EXPECT_GE(moves, 1);
    int human = 1;
    while (mGos[human].HumanPlayer != 1) ++human;
    EXPECT_TRUE(Year >= kMaxYears || OneStateOwnsTheMap() || mGos[human].Alive == 0);
}

TEST(WholeGame, ComputersAlonePlayToAVictoryOrTheLastYear) {
    HeadlessHost host;
    ScopedHost scope(host);
    StartSeededGame(11, 60, 8, 0);
    PlayComputerGame();
    EXPECT_TRUE(Year == kMaxYears || OneStateOwnsTheMap());
    EXPECT_EQ(host.Count(HostCall::Diagnostic), 0);
}

// Every year of seeded games is a game the loader and a client take: no
// amount, land, soldier total or history that the checks of a game from
// outside refuse.
TEST(WholeGame, EveryYearPassesTheChecksOfAGameFromOutside) {
    HeadlessHost host;
    ScopedHost scope(host);
    for (const uint32_t seed : {11u, 23u, 57u}) {
        SCOPED_TRACE(seed);
        // The seeds give the second and third arguments as follows: 11 gives 100 and 8, 23 gives
        // 100 and 6, and 57 gives 50 and 5.
        StartSeededGame(seed, 50 + static_cast<int>(seed % 3) * 25, 4 + static_cast<int>(seed % 7), 0);
        const auto game = std::make_unique<TSavedGame>();
        while (!ComputerGameOver()) {
            PlayComputerYear();
            CaptureSavedGame(*game);
            const GameRecordsCheck check = CheckGameRecords(*game);
            ASSERT_EQ(check.fault, GameRecordsFault::None) << "year " << int(Year);
            ASSERT_EQ(check.record, RecordFault::None) << "year " << int(Year);
        }
    }
}

// A new map leaves the years the program's last game played in the history,
// a longer game on a larger map included: the next game is no less one to save
// or to send.
TEST(WholeGame, AGameAfterALongerOneOnALargerMapPassesTheChecksOfAGameFromOutside) {
    HeadlessHost host;
    ScopedHost scope(host);
    StartSeededGame(11, 100, 6, 0);
    // 30 years on a larger map fill the history before the new, smaller map with 3 states is made.
    for (int year = 0; year < 30; ++year) PlayComputerYear();
    MapSize = 50;
    StateCount = 3;
    NewMap();
    ChooseTerritories(0);
    const auto game = std::make_unique<TSavedGame>();
    // The check runs before each year is played, so the new map's very first state, with the
    // earlier game's history still in it, is checked too.
    for (int year = 0; year < 3; ++year) {
        CaptureSavedGame(*game);
        const GameRecordsCheck check = CheckGameRecords(*game);
        ASSERT_EQ(check.fault, GameRecordsFault::None) << "year " << int(Year);
        ASSERT_EQ(check.record, RecordFault::None) << "year " << int(Year);
        PlayComputerYear();
    }
}

TEST(WholeGame, TheSameSeedGivesTheSameBytes) {
    HeadlessHost host;
    ScopedHost scope(host);
    std::vector<char> runs[2];
    for (auto& run : runs) {
        // Both runs restart from seed 99 and play 15 years, then compare everything `Snapshot`
        // copies.
        StartSeededGame(99, 50, 5, 0);
        for (int year = 0; year < 15; ++year) PlayComputerYear();
        run = Snapshot();
    }
    EXPECT_TRUE(runs[0] == runs[1]);
}

}  // namespace
}  // namespace mv
