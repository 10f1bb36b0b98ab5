// Every block kind written field by field at its offset, read back whole, and
// the gate's sets as the 32 bytes peers and the loop rely on.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "protocol/message_blocks.h"
#include "protocol/message_kinds.h"
#include "support/text/win1251.h"

namespace mv::test {
namespace {

// Reads `width` bytes from `at` as a little-endian number, highest byte first, so the bytes 04 03
// 02 01 give 0x01020304. `at()` throws on an offset past the end, so a block that is too short
// fails the test instead of being read beyond.
uint32_t Le(const std::vector<uint8_t>& b, std::size_t at, int width) {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    return v;
}

// One expectation: the `width` bytes at offset `at` must read back as `value`.
struct Field {
    std::size_t at;
    int width;
    uint32_t value;
};

// The full-state case looks for Kind 1 and State 2 at 91184 and 91185; the same fields of the
// second message are one 264-byte record further on.
TMesRec Message(uint8_t kind, uint8_t state, const char* text) {
    TMesRec m{};
    m.Kind = kind;
    m.State = state;
    m.Colour = 0x00FF00;
    m.Text.assign(text);
    return m;
}

// Each setter puts one nonzero value into a different part of the block, so a wrong offset
// anywhere shows up as a wrong value at the checked place. All other fields keep their defaults.
TFullStateBlock SampleFull() {
    TFullStateBlock b;
    b.History[2][3].Peasants = 0x11223344;
    b.Marvolts[5].Skill = 77;
    b.GameId.Data1 = 0xA1B2C3D4;
    b.SavedInternetFlag = 1;
    b.Gos[3].Money = 0x01020304;
    b.Grid[103] = 2;
    b.ScienceCostBase = 1.5f;
    b.Year = 9;
    b.StateCount = 4;
    b.AliveCount = 3;
    b.MapSize = 60;
    b.BattleList = "abc";
    b.TurnDelay = 7;
    b.ServerPlayer = 0xCAFE;
    b.Messages = {Message(1, 2, "x"), Message(2, 4, "yz")};
    return b;
}

// Entries[3] holds -5, which the layout case expects as the 32-bit two's-complement value
// 0xFFFFFFFB.
THalfStateBlock SampleHalf() {
    THalfStateBlock b;
    b.StateCount = 3;
    b.History[2].Territory = 0x1234;
    b.Commanders[0].Index = 2;
    b.Commanders[9].Skill = 66;
    b.Grid[103] = 3;
    b.Entries[3] = THalfStateEntry{1, 1000, -5, 70000};
    b.Gos.Money = 0x0A0B0C0D;
    b.Year = 12;
    b.BattleList = std::string("q");  // assigning the literal itself draws a false -Wrestrict from GCC 12
    b.Messages = {Message(2, 2, "m")};
    return b;
}

TEST(BlockLayoutTest, EveryKindPutsEachFieldAtItsOffset) {
    TClientStateBlock client;
    client.State = 4;
    client.Commanders[0].Index = 4;
    client.Commanders[9].Age = 55;
    client.Gos.Grain = 0x05060708;
    TMapBlock map;
    map.Kind = dx_Game_SendMapForWaiting;
    map.StateCount = 5;
    map.MapSize = 70;
    map.Grid[kMapGridBytes - 1] = 9;
    // Offset of the Gos[3] record set in SampleFull; its Money field is checked 88 bytes further
    // in.
    const std::size_t gos3 = 62648 + 2 * 880;

    // The expected total size is checked before any field, and each field is then read at its own
    // offset.
    struct Case {
        const char* kind;
        std::vector<uint8_t> block;
        std::size_t size;
        std::vector<Field> fields;
    };
    // Each label begins with the kind number that the first four bytes must hold. The message
    // tails follow from the samples: the full state has two 264-byte messages after a count of 2
    // at 91180, and the half state has one. The waiting text is 4 kind bytes, 7 text bytes and a
    // closing zero at 11.
    const Case cases[] = {
        {"0 chat",
         EncodeChat({0x123456, "hey"}),
         15,
         {{0, 4, 0}, {4, 4, 0x123456}, {8, 2, 3}, {10, 1, 'h'}, {12, 1, 'y'}, {13, 2, 0}}},
        {"13 end of move", EncodeSimple({dx_Game_EndOfTurn, 1}), 8, {{0, 4, 13}, {4, 4, 1}}},
        {"2 turn delay", EncodeSimple({dx_Connect_TurnDelay, 10}), 8, {{0, 4, 2}, {4, 4, 10}}},
        {"16 map",
         EncodeMap(map),
         10412,
         {{0, 4, 16}, {4, 1, 5}, {5, 1, 70}, {6 + kMapGridBytes - 1, 1, 9}, {10410, 2, 0}}},
        {"10 full state",
         EncodeFullState(SampleFull()),
         91448 + 2 * 264,
         {{0, 4, 10},
          {4 + (120 + 2) * 24 + 12, 4, 0x11223344},
          {57604 + 4 * 25 + 20, 1, 77},
          {62629, 4, 0xA1B2C3D4},
          {62645, 1, 1},
          {gos3 + 88, 4, 0x01020304},
          {80248 + 103, 1, 2},
          {90652, 4, 0x3FC00000},
          {90656, 1, 9},
          {90657, 1, 4},
          {90658, 1, 3},
          {90659, 1, 60},
          {90660, 1, 3},
          {90661, 1, 'a'},
          {90916, 1, 0},
          {91172, 1, 7},
          {91176, 4, 0xCAFE},
          {91180, 2, 2},
          {91184, 1, 1},
          {91185, 1, 2},
          {91184 + 264, 1, 2},
          {91184 + 264 + 1, 1, 4},
          {91184 + 264 + 9, 1, 'y'}}},
        {"11 state extract",
         EncodeHalfState(SampleHalf()),
         13128 + 264,
         {{0, 4, 11},
          {4 + 24 + 16, 2, 0x1234},
          {484, 1, 2},
          {709 + 20, 1, 66},
          {734 + 103, 1, 3},
          {11124 + 48, 1, 1},
          {11124 + 48 + 4, 4, 1000},
          {11124 + 48 + 8, 4, 0xFFFFFFFB},
          {11124 + 48 + 12, 4, 70000},
          {11464 + 88, 4, 0x0A0B0C0D},
          {12344, 1, 12},
          {12345, 1, 1},
          {12346, 1, 'q'},
          {12601, 1, 0},
          {12858, 2, 1},
          {12860, 1, 2},
          {12861, 1, 2}}},
        {"12 client state",
         EncodeClientState(client),
         1136,
         {{0, 4, 12}, {4, 1, 4}, {5, 1, 4}, {5 + 9 * 25 + 17, 1, 55}, {256 + 96, 4, 0x05060708}}},
        {"17 waiting text",
         EncodeWaitingText(Utf8ToWin1251("Год : 3")),
         5 + 7,
         {{0, 4, 17}, {4, 1, 0xC3}, {10, 1, '3'}, {11, 1, 0}}},
    };
    // `ASSERT_EQ` inside this loop returns from the whole test, so a wrong size also skips the
    // cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(c.block.size(), c.size);
        for (const Field& f : c.fields) EXPECT_EQ(Le(c.block, f.at, f.width), f.value) << "offset " << f.at;
    }
}

// Encoding the decoded block again must give the same bytes. This checks every field, including
// the ones no sample set.
TEST(BlockLayoutTest, DecodingGivesBackWhatWasEncoded) {
    const std::vector<uint8_t> full = EncodeFullState(SampleFull());
    TFullStateBlock fullBack;
    DecodeFullState(full, fullBack);
    EXPECT_EQ(EncodeFullState(fullBack), full);
    EXPECT_EQ(fullBack.BattleList, "abc");
    EXPECT_EQ(fullBack.ServerPlayer, 0xCAFEu);

    const std::vector<uint8_t> half = EncodeHalfState(SampleHalf());
    THalfStateBlock halfBack;
    DecodeHalfState(half, 3, halfBack);
    EXPECT_EQ(EncodeHalfState(halfBack), half);
    EXPECT_EQ(halfBack.Entries[3].Scientists, -5);

    TClientStateBlock client;
    client.State = 2;
    client.Gos.Money = -7;
    EXPECT_EQ(EncodeClientState(DecodeClientState(EncodeClientState(client))), EncodeClientState(client));
    // The string keeps its zero byte. All three bytes must come back, so the chat's length field,
    // not a terminator, bounds the text.
    const TChatBlock chat = DecodeChat(EncodeChat({255, std::string("a\0b", 3)}));
    EXPECT_EQ(chat.Text, std::string("a\0b", 3));
    EXPECT_EQ(chat.Colour, 255u);
    EXPECT_EQ(DecodeWaitingText(EncodeWaitingText("Год")), "Год");
    const TSimpleBlock simple = DecodeSimple(EncodeSimple({dx_Connect_Flag, 1}));
    EXPECT_EQ(simple.Kind, dx_Connect_Flag);
    EXPECT_EQ(simple.Value, 1u);
}

// Characters 1..199 go into the first string, 200..454 into the second; the rest is not sent.
TEST(BlockLayoutTest, TheBattleTextTravelsInTwoStringsCutAt454) {
    struct Case {
        std::size_t length;
        int first, second;
    };
    // With first and second counts at 90660 and 90916, 200 characters give 199 and 1, and 500 give
    // 199 and 255. That is 454 in all, so decoding returns only the first 454 characters.
    for (const Case c : {Case{150, 150, 0}, Case{199, 199, 0}, Case{200, 199, 1}, Case{500, 199, 255}}) {
        std::string text(c.length, 'a');
        // Cycling letters make a dropped or shifted character change the decoded text, which a run
        // of one letter would hide.
        for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
        TFullStateBlock b = SampleFull();
        b.BattleList = text;
        const std::vector<uint8_t> block = EncodeFullState(b);
        EXPECT_EQ(block[90660], c.first) << c.length;
        EXPECT_EQ(block[90916], c.second) << c.length;
        TFullStateBlock back;
        DecodeFullState(block, back);
        EXPECT_EQ(back.BattleList, text.substr(0, 454)) << c.length;
    }
}

// The 29 unlisted bytes of each set must be zero. Read with bit k%8 of byte k/8 for kind k, the
// full set holds kinds 0–6, 10–15, 16 and 17. The other three sets clear 12–13, 10–11, and 10–13
// respectively.
TEST(BlockLayoutTest, TheGateSetsHoldBackTheKindsOfTheOtherPhase) {
    using Bytes = std::array<uint8_t, 32>;
    EXPECT_EQ(AllMessageKinds.Bits, (Bytes{0x7F, 0xFC, 0x03}));
    EXPECT_EQ(TurnStartMessageKinds.Bits, (Bytes{0x7F, 0xCC, 0x03}));
    EXPECT_EQ(OwnTurnMessageKinds.Bits, (Bytes{0x7F, 0xF0, 0x03}));
    EXPECT_EQ(ServerYearMessageKinds.Bits, (Bytes{0x7F, 0xC0, 0x03}));
    // 256 and 1000 fall past the 256 bits, and Contains must report them as absent.
    for (const uint32_t kind : {7u, 9u, 18u, 255u, 256u, 1000u}) EXPECT_FALSE(AllMessageKinds.Contains(kind)) << kind;
}

}  // namespace
}  // namespace mv::test
