/*
 * Tests the global message list MesList: each TMesRec's byte layout, text limits, how a received
 * record is copied in, record addresses as the list grows, and how BattleMessage and BattleText
 * address lines to the human sides of the current battle. LastMessageRec points to the record
 * added last. ResetGameData runs before and after each test because the list and the battle sides
 * are globals.
 */
#include "engine/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/game_data.h"

namespace mv {
namespace {

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    void TearDown() override { ResetGameData(); }
};

// Copies a record's raw bytes, unused text included, so it can be compared with a file layout byte
// by byte.
std::vector<uint8_t> BytesOf(const TMesRec& record) {
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

TEST_F(MessagesTest, RecordBytesAreTheFileLayout) {
    AddMessage(kBattleMessage, 3, 0x00112233, "Бой");
    ASSERT_EQ(MesList.Count(), 1u);
    // 264 bytes, all zero past the head, so unused text bytes must be zero as well.
    std::vector<uint8_t> expected(264, 0);
    // The third argument of AddMessage appears least significant byte first, starting at offset 4.
    const uint8_t head[] = {2, 3, 0, 0, 0x33, 0x22, 0x11, 0x00, 3, 0xC1, 0xEE, 0xE9};
    std::memcpy(expected.data(), head, sizeof head);
    EXPECT_EQ(BytesOf(MesList[0]), expected);
    EXPECT_EQ(LastMessageRec, &MesList[0]);
}

TEST_F(MessagesTest, LongTextIsCutTo255Characters) {
    std::string text;
    // Each character takes two bytes in UTF-8, so the cut at 255 characters keeps the first 510
    // bytes.
    for (int i = 0; i < 300; ++i) text += "ж";
    AddMessage(kNoticeMessage, 1, 0, text);
    EXPECT_EQ(MesList[0].Text.length, 255);
    EXPECT_EQ(MesList[0].Text.utf8(), text.substr(0, 255 * 2));
}

TEST_F(MessagesTest, ReceivedRecordKeepsItsTextBytesAndDropsNoise) {
    TMesRec received;
    // Filling with 0xAB exposes any byte that AddMessage copies instead of clearing: the reserved
    // bytes and the text bytes past its length must come back zero.
    std::memset(&received, 0xAB, sizeof received);
    received.Kind = 1;
    received.State = 7;
    received.Colour = MessageColour::Olive;
    received.Text.assign(std::string("\x98\xFF", 2));  // a byte with no UTF-8 form survives
    AddMessage(received);
    const TMesRec& stored = MesList[0];
    EXPECT_EQ(stored.Kind, 1);
    EXPECT_EQ(stored.State, 7);
    EXPECT_EQ(stored.Colour, MessageColour::Olive);
    EXPECT_EQ(stored.Text.str(), std::string("\x98\xFF", 2));
    EXPECT_EQ(stored.Reserved[0] | stored.Reserved[1], 0);
    EXPECT_EQ(stored.Text.chars[2], 0);
}

TEST_F(MessagesTest, RecordsStayPutWhileTheListGrowsAndClearingForgetsTheLast) {
    AddMessage(kNoticeMessage, 1, 0, "first");
    const TMesRec* first = LastMessageRec;
    for (int i = 0; i < 1000; ++i) AddMessage(kNoticeMessage, 1, 0, "more");
    // The first record keeps its address after 1000 more are added, and LastMessageRec points at
    // the 1001st.
    EXPECT_EQ(first, &MesList[0]);
    EXPECT_EQ(LastMessageRec, &MesList[1000]);
    MesList.Clear();
    EXPECT_EQ(MesList.Count(), 0u);
    EXPECT_EQ(LastMessageRec, nullptr);
    MesList.Clear();  // clearing an empty list is harmless
    EXPECT_EQ(MesList.Count(), 0u);
}

TEST_F(MessagesTest, BattleLinesGoToHumanSidesOnly) {
    struct Case {
        uint32_t attackerHuman, defenderHuman;
        std::vector<uint8_t> addressees;
    };
    // Any nonzero HumanPlayer counts as human; each human side gets its own record, with its state
    // number in State and the attacker first.
    const Case cases[] = {{1, 2, {4, 9}}, {1, 0, {4}}, {0, 5, {9}}, {0, 0, {}}};
    for (const Case& c : cases) {
        MesList.Clear();
        BattleAttacker = 4;
        BattleDefender = 9;
        mGos[4].HumanPlayer = c.attackerHuman;
        mGos[9].HumanPlayer = c.defenderHuman;
        BattleMessage(MessageColour::Red, "line");
        std::vector<uint8_t> addressees;
        for (const TMesRec& r : MesList) {
            EXPECT_EQ(r.Kind, kBattleMessage);
            EXPECT_EQ(r.Colour, MessageColour::Red);
            addressees.push_back(r.State);
        }
        EXPECT_EQ(addressees, c.addressees) << c.attackerHuman << " " << c.defenderHuman;
    }
}

TEST_F(MessagesTest, BattleTextSplitsAtTheLineBreak) {
    struct Case {
        std::string text, first, second;
    };
    // Only the first CRLF splits the text: everything after it, later breaks included, becomes the
    // second line, which is added even when empty.
    const Case cases[] = {
        {"Атака\r\nОтвет", "Атака", "Ответ"},
        {"Без разрыва", "Без разрыва", ""},  // the whole text stays the first line
        {"", "", ""},
        {"Одна\r\n", "Одна", ""},
        {"a\r\nb\r\nc", "a", "b\r\nc"},
    };
    BattleAttacker = 2;
    BattleDefender = 6;
    // Only the attacker is human here, so each of the two lines makes exactly one record.
    mGos[2].HumanPlayer = 1;
    for (const Case& c : cases) {
        MesList.Clear();
        BattleText(c.text);
        ASSERT_EQ(MesList.Count(), 2u) << c.text;
        EXPECT_EQ(MesList[0].Text.utf8(), c.first);
        EXPECT_EQ(MesList[0].Colour, MessageColour::Green);
        EXPECT_EQ(MesList[1].Text.utf8(), c.second);
        EXPECT_EQ(MesList[1].Colour, MessageColour::Navy);
    }
}

TEST_F(MessagesTest, BattleTextForTwoComputerSidesAddsNothing) {
    BattleAttacker = 2;
    BattleDefender = 6;
    // Neither side is marked human after the reset, so no record is added.
    BattleText("a\r\nb");
    EXPECT_EQ(MesList.Count(), 0u);
}

TEST_F(MessagesTest, ResetGameDataEmptiesTheList) {
    AddMessage(kNoticeMessage, 1, 0, "x");
    BattleAttacker = 3;
    ResetGameData();
    EXPECT_EQ(MesList.Count(), 0u);
    EXPECT_EQ(LastMessageRec, nullptr);
    // The reset also clears the battle sides.
    EXPECT_EQ(BattleAttacker, 0);
}

}  // namespace
}  // namespace mv
