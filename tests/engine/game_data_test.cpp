/*
 * Pins down shared game data the rest of the engine depends on: the exact random sequence from a
 * seed, what ResetGameData clears, fixed colour table entries, and that History's rows lie back to
 * back.
 */
#include "engine/game_data.h"

#include <gtest/gtest.h>

#include "engine/random.h"

namespace mv {
namespace {

TEST(Random, KnownSequenceFromSeed) {
    RandSeed = 12345;
    EXPECT_EQ(Random(100), 38);
    EXPECT_EQ(Random(6), 1);
    EXPECT_EQ(Random(1000000), 79735);
    EXPECT_EQ(Random(2), 1);
    EXPECT_DOUBLE_EQ(RandomReal(), 2721613530.0 / 4294967296.0);
}

TEST(Random, NonPositiveRangeGivesZeroAndStillAdvances) {
    for (int32_t n : {0, -1, -1000}) {
        RandSeed = 7;
        EXPECT_EQ(Random(n), 0);
        // A range of zero or below still costs one generator step, so the seed becomes 7 times the
        // multiplier plus 1 and later draws stay in step.
        EXPECT_EQ(RandSeed, 7u * 0x08088405u + 1u);
    }
}

TEST(GameData, ResetClearsRecordsAndValues) {
    mGos[20].Money = 5;
    mMarvolt[201].Owner = 3;
    History[20][120].Soldiers = 9;
    Year = 17;
    BattleList = std::string("x");  // assigning the literal itself draws a false -Wrestrict from GCC 12
    ResetGameData();
    EXPECT_EQ(mGos[20].Money, 0);
    EXPECT_EQ(mMarvolt[201].Owner, 0);
    EXPECT_EQ(History[20][120].Soldiers, 0);
    EXPECT_EQ(Year, 0);
    EXPECT_TRUE(BattleList.empty());
}

TEST(GameData, StateColorsAreBgrValues) {
    EXPECT_EQ(StateColors[1], 0x0000FFu);
    EXPECT_EQ(StateColors[2], 0x800000u);
    EXPECT_EQ(StateColors[15], 0x4080FFu);
    EXPECT_EQ(StateColors[20], 0x800040u);
}

TEST(GameData, HistoryOfAStateIsConsecutive) {
    // One state's row spans 120 records of 24 bytes.
    EXPECT_EQ(reinterpret_cast<const char*>(&History[2][1]) - reinterpret_cast<const char*>(&History[1][1]), 120 * 24);
}

}  // namespace
}  // namespace mv
