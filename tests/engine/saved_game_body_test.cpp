/*
 * Tests the byte layout of a saved-game body and the functions around it: CaptureSavedGame copies
 * the running globals into a TSavedGame, WriteSavedGameBody lays it out at the offsets named in
 * SavedGameBody, ParseSavedGameBody checks and reads a body back, and CommitSavedGame installs it
 * as the running game. Tests build a game with the fixture, write it, then compare raw byte ranges
 * with the globals, or damage single bytes through the offset helpers and expect a named error.
 * The fixture keeps KindCount across tests because the game builder sets it to 3.
 */
#include "engine/saved_game_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/map_squares.h"
#include "engine/tactics.h"
#include "saved_game_fixture.h"

namespace mv {
namespace {

namespace SB = SavedGameBody;

template <class T>
std::vector<uint8_t> BytesOf(const T& value) {
    // Copies the whole object representation, gap bytes included; the fixture scribbles gaps, so a
    // comparison also shows padding a save drops or moves.
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Where state s's record, a commander's slot and message m lie in a body.
constexpr std::size_t StateAt(int s) { return SB::kStates + sizeof(TGos) * std::size_t(s - 1); }
// Slots, like states and messages, count from 1: CommanderAt(8) lies 7 records past kMarvolts.
constexpr std::size_t CommanderAt(int slot) { return SB::kMarvolts + sizeof(TMarvolt) * std::size_t(slot - 1); }
constexpr std::size_t MessageAt(int m) { return SB::kMessages + sizeof(TMesRec) * std::size_t(m - 1); }

template <class T>
void Poke(std::vector<uint8_t>& body, std::size_t at, T value) {
    std::memcpy(body.data() + at, &value, sizeof value);
}

class SavedGameBodyTest : public ::testing::Test {
protected:
    void SetUp() override { savedKinds_ = KindCount; }
    void TearDown() override {
        ResetGameData();
        // Assigned after ResetGameData, so the next test sees the kind count from before this one
        // whatever the reset leaves.
        KindCount = savedKinds_;
    }

    // Captures the globals as they stand, so a test changes a global first and then calls this to
    // see its bytes.
    std::vector<uint8_t> BodyOfRunningGame() {
        auto game = std::make_unique<TSavedGame>();
        CaptureSavedGame(*game);
        return WriteSavedGameBody(*game);
    }

private:
    uint8_t savedKinds_ = 0;
};

TEST_F(SavedGameBodyTest, BodyCarriesEveryRecordWhereTheLayoutSays) {
    // The default shape: 4 states with the last destroyed, side 50, year 7 and 12 messages, which
    // the byte checks below read back.
    test::MakeGameInProgress({});
    const std::vector<uint8_t> body = BodyOfRunningGame();
    // A local game's body ends right after its messages, with no seats trailer.
    ASSERT_EQ(body.size(), SB::kMessages + MesList.Count() * sizeof(TMesRec));
    auto at = [&](std::size_t offset, std::size_t size) {
        return std::vector<uint8_t>(body.begin() + offset, body.begin() + offset + size);
    };
    EXPECT_EQ(at(SB::kStates, sizeof mGos), BytesOf(mGos));
    EXPECT_EQ(at(SB::kMarvolts, sizeof mMarvolt), BytesOf(mMarvolt));
    EXPECT_EQ(at(SB::kHistory, sizeof History), BytesOf(History));
    EXPECT_EQ(at(SB::kGameId, 16), BytesOf(GameId));
    EXPECT_EQ(body[SB::kStateCount], 4);
    EXPECT_EQ(body[SB::kAliveCount], 3);
    EXPECT_EQ(body[SB::kMapSize], 50);
    EXPECT_EQ(body[SB::kYear], 7);
    EXPECT_EQ(at(SB::kMessages, sizeof(TMesRec)), BytesOf(MesList[0]));
    // Square (x, y) at (x + 1) * 102 + (y + 1), a zero frame around it.
    EXPECT_EQ(body[SB::kGrid + 1 * 102 + 1], Map->GetSquare(BytePoint(0, 0)));
    // (49, 2) lands at (49 + 1) * 102 + (2 + 1) = 5103 bytes into the grid.
    EXPECT_EQ(body[SB::kGrid + 50 * 102 + 3], Map->GetSquare(BytePoint(49, 2)));
    // 51 * 102 + 1 is x = 50, one past a 50-wide map, so it is frame and reads 0.
    EXPECT_EQ(body[SB::kGrid + 51 * 102 + 1], 0);
    // The first 102 bytes are the frame column before x = 0.
    EXPECT_EQ(body[SB::kGrid + 0 * 102 + 5], 0);
}

TEST_F(SavedGameBodyTest, ParseGivesBackWhatWasWritten) {
    // Larger than the default, 20 states on side 100 with 40 messages, so entries near the ends of
    // the arrays are written and read too.
    test::MakeGameInProgress({.states = 20, .side = 100, .year = 90, .dead = 6, .humans = 3, .messages = 40});
    auto saved = std::make_unique<TSavedGame>();
    CaptureSavedGame(*saved);
    // Stored before writing so the round trip must carry the checksum as well; rewriting the
    // parsed game must give the same bytes, so Parse fills every field Write reads.
    saved->Checksum = SavedGameChecksum(*saved);
    const std::vector<uint8_t> body = WriteSavedGameBody(*saved);

    auto read = std::make_unique<TSavedGame>();
    ASSERT_EQ(ParseSavedGameBody(body, *read), SavedGameBodyError::None);
    EXPECT_EQ(WriteSavedGameBody(*read), body);
    EXPECT_EQ(read->Checksum, SavedGameChecksum(*read));
}

TEST_F(SavedGameBodyTest, CommitRestoresTheGameByteForByte) {
    test::MakeGameInProgress({});
    auto saved = std::make_unique<TSavedGame>();
    CaptureSavedGame(*saved);
    // Raw copies taken before the reset, to compare after the commit byte for byte.
    const auto gos = BytesOf(mGos), marvolts = BytesOf(mMarvolt), history = BytesOf(History);
    const std::vector<TMesRec> messages(MesList.begin(), MesList.end());
    const std::vector<TSquareRec> squares = Map->Squares;
    const std::string battles = BattleList;

    ResetGameData();
    CommitSavedGame(*saved);
    EXPECT_EQ(BytesOf(mGos), gos);
    EXPECT_EQ(BytesOf(mMarvolt), marvolts);
    EXPECT_EQ(BytesOf(History), history);
    EXPECT_EQ(BattleList, battles);
    EXPECT_EQ(Map->Squares, squares);  // owners, neighbour counts and remembered owners
    ASSERT_EQ(MesList.Count(), messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(BytesOf(MesList[i]), BytesOf(messages[i])) << i;
    // Both come back from the body: the fixture set CurrentHuman and NextHumanToMove to 1 and
    // ScienceCostBase to 20.5 before the capture.
    EXPECT_EQ(NextHumanToMove, 1);
    EXPECT_EQ(ScienceCostBase, 20.5f);
}

TEST_F(SavedGameBodyTest, BattleListIsSplitAfter245CharactersAndCutAt495) {
    struct Case {
        std::size_t length, part1, part2;
    };
    // Lengths count characters, one byte each once written in Windows-1251: part 1 holds up to
    // 245, part 2 up to 250, and anything past 495 is dropped, so 600 gives 245 and 250.
    for (const Case c : {Case{245, 245, 0}, Case{246, 245, 1}, Case{495, 245, 250}, Case{600, 245, 250}}) {
        test::MakeGameInProgress({});
        BattleList.clear();
        // Every tenth character is a line break and the rest are "б", two bytes in UTF-8;
        // character 245 has 245 % 10 = 5, so it is "б" and opens part 2.
        for (std::size_t i = 0; i < c.length; ++i) BattleList += i % 10 == 9 ? "\n" : "б";
        const std::vector<uint8_t> body = BodyOfRunningGame();
        EXPECT_EQ(body[SB::kBattleList1], c.part1) << c.length;
        EXPECT_EQ(body[SB::kBattleList2], c.part2) << c.length;
        EXPECT_EQ(body[SB::kBattleList2 + 1], c.part2 ? 0xE1 : 0) << c.length;  // "б" in Windows-1251

        auto read = std::make_unique<TSavedGame>();
        ASSERT_EQ(ParseSavedGameBody(body, *read), SavedGameBodyError::None);
        // The parsed list has as many bytes as characters were written, so it holds one byte per
        // character.
        EXPECT_EQ(read->BattleList.size(), c.part1 + c.part2);
    }
}

// Two states on a 50 x 50 map split down the middle; every term of the sum is
// given by hand, one of them past 32 bits.
TEST_F(SavedGameBodyTest, ChecksumOfASmallFixedGame) {
    auto game = std::make_unique<TSavedGame>();
    game->StateCount = 2;
    game->AliveCount = 2;
    game->MapSize = 50;
    game->Year = 3;
    game->SaveCount = 4;
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y) game->Grid[(x + 1) * 102 + (y + 1)] = x < 25 ? 1 : 2;
    TGos& a = game->Gos[1];
    // The expected sum takes Level * Progress * Scientists, 2 * 10 * 3 = 60, and adds each
    // science's Cost, 100 here and 50 from science 5.
    a.Science[0] = {.Level = 2, .Value = 0, .Increment = 0, .Progress = 10, .Cost = 100, .Scientists = 3};
    a.Science[5].Cost = 50;
    // In stateA below Territory is multiplied by Money, Destroyed by MarvoltCount and FieldsSown
    // by Grain; the remaining counts are added as they are.
    a.Territory = 1250;
    a.Money = 1000;
    a.Destroyed = 1;
    a.MarvoltCount = 2;
    a.FieldsSown = 100;
    a.Grain = 5000;
    a.Peasants = 300;
    a.Scientists = 20;
    a.Soldiers = 50;
    a.FreeSoldiers = 40;
    a.FreeScientists = 2;
    a.Personality = 1;
    TGos& b = game->Gos[2];
    b.Territory = 1250;
    b.Money = 2000000;  // 2.5e9 in 32 bits: -1794967296
    b.Science[1] = {.Level = 70000, .Value = 0, .Increment = 0, .Progress = 70000, .Cost = 0, .Scientists = 1};
    // Every numbered field but Mode and Reserved is added: 1 + 1 + 1 + 30 + 70 + 5 + 10 + 90 + 3 =
    // 211.
    game->Marvolts[1] = {.Index = 1,
                         .Name = {},
                         .Front = 1,
                         .Owner = 1,
                         .Age = 30,
                         .Lifespan = 70,
                         .Speed = 5,
                         .Skill = 10,
                         .Morale = 90,
                         .Mark = 3,
                         .Mode = 3,
                         .Reserved = 99};
    // Money of state 3, past StateCount 2, must leave the sum as it is.
    game->Gos[3].Money = 1;  // past the state count: not covered

    const int64_t stateA =
        (2 * 10 * 3 + 100 + 50 + 15) + 1250 * 1000 + 1 * 2 + 100 * 5000 + (300 + 20 + 50 + 40 + 2 + 1);
    // 70000 * 70000 = 4 900 000 000 wraps in 32 bits to 605 032 704, so the product is taken
    // modulo 2^32 before it enters the 64-bit sum.
    const int64_t stateB = int64_t{int32_t(70000u * 70000u)} + 15 + -1794967296;
    const int64_t commanders = 1 + 1 + 1 + 30 + 70 + 5 + 10 + 90 + 3;
    // Each square subtracts its owner: 25 columns of 50 give 1250 squares of state 1 and 1250 of
    // state 2.
    const int64_t squares = 1250 * 1 + 1250 * 2;
    // StateCount, AliveCount and SaveCount, 2 + 2 + 4 = 8, times Year * MapSize = 3 * 50 = 150
    // gives 1200, which is subtracted.
    const int64_t counts = (2 + 2 + 4) * (3 * 50);
    EXPECT_EQ(SavedGameChecksum(*game), stateA + stateB + commanders - squares - counts + 14);
    EXPECT_EQ(ScienceChecksum(game->Gos[1]), 2 * 10 * 3 + 100 + 50 + 15);

    game->Gos[1].Name.assignUtf8("Другое имя");
    game->Marvolts[1].Mode = 0;
    EXPECT_EQ(SavedGameChecksum(*game), stateA + stateB + commanders - squares - counts + 14)
        << "names and modes are not covered";
}

// Each damage is refused by the parser before anything could be used.
// A network save ends with who held each state and the move time, so that the
// game resumes with its own players and clock; a local save and one made
// before them end with the messages.
TEST_F(SavedGameBodyTest, ANetworkSaveKeepsItsPlayersSeatsAndMoveTime) {
    // A network server's body gains a trailer after the messages: the tag "SEAT", the move time at
    // kSeatsTurnDelay and the seat keys from kSeatKeys, with state 2's key starting 32 bytes in.
    test::MakeGameInProgress({});
    GameType = kNetServer;
    NetworkSeats.Known = true;
    NetworkSeats.TurnDelay = 5;
    NetworkSeats.Keys[2].fill(0xA5);
    const std::vector<uint8_t> body = BodyOfRunningGame();
    const std::size_t seatsAt = SB::kMessages + MesList.Count() * sizeof(TMesRec);
    ASSERT_EQ(body.size(), seatsAt + SB::kSeatsBytes);
    EXPECT_EQ(std::string(body.begin() + seatsAt, body.begin() + seatsAt + 4), "SEAT");
    EXPECT_EQ(body[seatsAt + SB::kSeatsTurnDelay], 5);
    EXPECT_EQ(body[seatsAt + SB::kSeatKeys + 32], 0xA5);  // state 2's key

    auto read = std::make_unique<TSavedGame>();
    ASSERT_EQ(ParseSavedGameBody(body, *read), SavedGameBodyError::None);
    // Cleared first, so what holds after the commit came from the body.
    NetworkSeats = TNetworkSeats{};
    CommitSavedGame(*read);
    EXPECT_TRUE(NetworkSeats.Known);
    EXPECT_EQ(NetworkSeats.TurnDelay, 5);
    EXPECT_EQ(NetworkSeats.Keys[2], read->Seats.Keys[2]);
    // State 1's key was never set by the test and does not count as known.
    EXPECT_FALSE(IsKnownSeatKey(NetworkSeats.Keys[1]));

    // Saved before seats were kept: the game resumes by the players' names.
    const std::vector<uint8_t> older(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(seatsAt));
    // A body cut right after its messages is a whole save of the older kind: it parses, and
    // committing it clears the seats left by the commit above.
    ASSERT_EQ(ParseSavedGameBody(older, *read), SavedGameBodyError::None);
    CommitSavedGame(*read);
    EXPECT_FALSE(NetworkSeats.Known);
    EXPECT_FALSE(IsKnownSeatKey(NetworkSeats.Keys[2]));

    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&, std::size_t);
        SavedGameBodyError expected;
    };
    // Move time 5 passed above and 11 is refused as bad seats; a body one byte short inside the
    // keys fails on its length instead.
    const Case cases[] = {
        {"another tag", [](auto& b, std::size_t at) { b[at + 3] = 'X'; }, SavedGameBodyError::BadSeats},
        {"move time 11", [](auto& b, std::size_t at) { b[at + SB::kSeatsTurnDelay] = 11; },
         SavedGameBodyError::BadSeats},
        {"cut in the keys", [](auto& b, std::size_t) { b.pop_back(); }, SavedGameBodyError::BadLength},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = body;
        c.damage(damaged, seatsAt);
        EXPECT_EQ(ParseSavedGameBody(damaged, *read), c.expected) << c.what;
    }

    GameType = kLocalGame;
    // Back as a local game, the written body again stops at the messages.
    EXPECT_EQ(BodyOfRunningGame().size(), seatsAt);
}

TEST_F(SavedGameBodyTest, DamagedBodiesAreRefused) {
    using E = SavedGameBodyError;
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        E expected;
    };
    // Each case damages one field of a good body and names the error it must give: lengths,
    // counts, map side 49 and 101, years 0 and from 121, difficulty 3, grid owners outside 1 to
    // the state count, commanders, fronts, victims, non-finite floats, name lengths above 13 and
    // message fields.
    const Case cases[] = {
        // clang-format off
        {"empty", [](auto& b) { b.clear(); }, E::BadLength},
        {"cut in the records", [](auto& b) { b.resize(20000); }, E::BadLength},
        {"cut before the message count", [](auto& b) { b.resize(SB::kMessages - 1); }, E::BadLength},
        {"cut in a message", [](auto& b) { b.resize(b.size() - 100); }, E::BadLength},
        {"a byte too many", [](auto& b) { b.push_back(0); }, E::BadLength},
        {"negative message count", [](auto& b) { Poke<int32_t>(b, SB::kMessageCount, -1); }, E::BadLength},
        {"huge message count", [](auto& b) { Poke<int32_t>(b, SB::kMessageCount, 0x7FFFFFFF); }, E::BadLength},
        {"one message past the cap, with the length to match", [](auto& b) {
             // A count one past kMaxMessages with the body grown to fit is still refused, so the
             // cap is checked apart from the length.
             Poke<int32_t>(b, SB::kMessageCount, int32_t(SB::kMaxMessages + 1));
             b.resize(SB::kMessages + (SB::kMaxMessages + 1) * sizeof(TMesRec));
         }, E::BadLength},
        {"one state", [](auto& b) { b[SB::kStateCount] = 1; }, E::BadCount},
        {"21 states", [](auto& b) { b[SB::kStateCount] = 21; }, E::BadCount},
        {"none alive", [](auto& b) { b[SB::kAliveCount] = 0; }, E::BadCount},
        {"more alive than states", [](auto& b) { b[SB::kAliveCount] = 5; }, E::BadCount},
        {"resume at a human past the count", [](auto& b) { b[SB::kCurrentHuman] = 3; }, E::BadCount},
        {"personality 4", [](auto& b) { Poke<int32_t>(b, StateAt(2) + offsetof(TGos, Personality), 4); }, E::BadCount},
        {"side 49", [](auto& b) { b[SB::kMapSize] = 49; }, E::BadMapSize},
        {"side 101", [](auto& b) { b[SB::kMapSize] = 101; }, E::BadMapSize},
        {"year 0", [](auto& b) { b[SB::kYear] = 0; }, E::BadYear},
        {"year 121", [](auto& b) { b[SB::kYear] = 121; }, E::BadYear},
        {"year 200", [](auto& b) { b[SB::kYear] = 200; }, E::BadYear},
        {"difficulty 3", [](auto& b) { b[SB::kDifficulty] = 3; }, E::BadDifficulty},
        {"owner 21", [](auto& b) { b[SB::kGrid + GridOffset(9, 19)] = 21; }, E::BadGrid},
        {"owner 5 of 4 states", [](auto& b) { b[SB::kGrid + GridOffset(49, 49)] = 5; }, E::BadGrid},
        {"unowned square", [](auto& b) { b[SB::kGrid + GridOffset(0, 0)] = 0; }, E::BadGrid},
        {"commander owned by state 5", [](auto& b) { b[CommanderAt(8) + offsetof(TMarvolt, Owner)] = 5; }, E::BadCommander},
        {"commander on front 21", [](auto& b) { b[CommanderAt(201) + offsetof(TMarvolt, Front)] = 21; }, E::BadCommander},
        {"commander mode 4", [](auto& b) { b[CommanderAt(1) + offsetof(TMarvolt, Mode)] = 4; }, E::BadCommander},
        {"front commander 250", [](auto& b) { b[StateAt(3) + offsetof(TGos, Front) + sizeof(TFront) * 3 + offsetof(TFront, Marvolt)] = 250; }, E::BadFront},
        {"21 victims", [](auto& b) { b[SB::kStates + offsetof(TGos, HumanVictimCount)] = 21; }, E::BadVictims},
        {"victim state 0", [](auto& b) { b[SB::kStates + offsetof(TGos, HumanVictims)] = 0; }, E::BadVictims},
        {"NaN science value", [](auto& b) { Poke(b, StateAt(4) + offsetof(TGos, Science) + sizeof(TScience) * 2 + offsetof(TScience, Value), std::numeric_limits<float>::quiet_NaN()); }, E::BadFloat},
        {"infinite move time", [](auto& b) { Poke(b, SB::kStates + offsetof(TGos, TotalMoveTime), std::numeric_limits<double>::infinity()); }, E::BadFloat},
        {"NaN cost base", [](auto& b) { Poke(b, SB::kScienceCostBase, std::numeric_limits<float>::quiet_NaN()); }, E::BadFloat},
        {"state name of 14 characters", [](auto& b) { b[StateAt(2) + offsetof(TGos, Name)] = 14; }, E::BadName},
        {"commander name of 200 characters", [](auto& b) { b[CommanderAt(10) + offsetof(TMarvolt, Name)] = 200; }, E::BadName},
        {"message kind 3", [](auto& b) { b[MessageAt(3) + offsetof(TMesRec, Kind)] = 3; }, E::BadMessage},
        {"message to state 9", [](auto& b) { b[MessageAt(6) + offsetof(TMesRec, State)] = 9; }, E::BadMessage},
        // clang-format on
    };
    test::MakeGameInProgress({});
    const std::vector<uint8_t> good = BodyOfRunningGame();
    auto read = std::make_unique<TSavedGame>();
    // The undamaged body must parse, so each refusal below comes from its own damage alone.
    ASSERT_EQ(ParseSavedGameBody(good, *read), E::None);
    for (const Case& c : cases) {
        std::vector<uint8_t> body = good;
        c.damage(body);
        EXPECT_EQ(ParseSavedGameBody(body, *read), c.expected) << c.what;
    }
}

// What the game never reads may hold anything: states past the count, their
// fronts, gaps, and a network save's human count left from an earlier game.
TEST_F(SavedGameBodyTest, UnusedPartsAreNotChecked) {
    test::MakeGameInProgress({});
    std::vector<uint8_t> body = BodyOfRunningGame();
    // State 11 and front 15 of state 1 both lie past the game's 4 states, so neither is checked.
    body[StateAt(11) + offsetof(TGos, Personality)] = 77;
    body[StateAt(1) + offsetof(TGos, Front) + sizeof(TFront) * 15 + offsetof(TFront, Marvolt)] = 250;
    body[SB::kCurrentHuman] = 0;
    body[SB::kHumanCount] = 9;
    auto read = std::make_unique<TSavedGame>();
    EXPECT_EQ(ParseSavedGameBody(body, *read), SavedGameBodyError::None);
}

}  // namespace
}  // namespace mv
