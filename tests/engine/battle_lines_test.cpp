/*
 * Tests ParseBattleLine, which cuts a battle line at '~' into the text shown and the fields after
 * it. A line of exactly two fields is a fight summary, and its tail names a fight only when it is
 * plain decimal digits. A line of exactly nine fields is a status line, and its eight tail fields
 * must all be 32-bit integers. Any other tail only sets the field count.
 */
#include "engine/battle_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace mv::test {
namespace {

TEST(BattleLines, TailsAreReadOnlyWhenTheyHoldExactlyWhatTheirKindNeeds) {
    // Digits beyond size_t's range give the largest size_t instead of nothing, so such a number
    // points past any list.
    constexpr std::size_t kPastAnyList = std::numeric_limits<std::size_t>::max();
    const struct {
        const char* text;
        const char* shown;
        int fields;
        bool inRoundView;
        std::optional<std::size_t> fightNumber;
        bool status;
    } cases[] = {
        {"", "", 0, true, {}, false},
        {"plain", "plain", 1, true, {}, false},
        {"A attacks B~A~B", "A attacks B", 3, true, {}, false},
        {"caption~0", "caption", 2, false, 0, false},
        {"caption~17", "caption", 2, false, 17, false},
        {"~5", "", 2, false, 5, false},
        {"caption~99999999999999999999999", "caption", 2, false, kPastAnyList, false},
        // Damaged summaries still name no fight, and are still left out of the rounds.
        {"caption~", "caption", 2, false, {}, false},
        {"caption~-1", "caption", 2, false, {}, false},
        {"caption~+1", "caption", 2, false, {}, false},
        {"caption~ 3", "caption", 2, false, {}, false},
        {"caption~3\r", "caption", 2, false, {}, false},
        {"caption~0x10", "caption", 2, false, {}, false},
        {"caption~$10", "caption", 2, false, {}, false},
        {"a~b~c~d~e", "a", 5, false, {}, false},
        {"\nround\n~2~2~2~100~1~0~0~100", "\nround\n", 9, true, {}, true},
        {"r~0~0~0~-5~0~0~0~2147483647", "r", 9, true, {}, true},
        // Damaged status lines are shown as text but give the charts nothing.
        {"r~2~2~2~100~1~0~0~", "r", 9, true, {}, false},
        {"r~2~x~2~100~1~0~0~100", "r", 9, true, {}, false},
        {"r~2~2~2~100~1~0~0~2147483648", "r", 9, true, {}, false},
        {"r~2~2~2~1e2~1~0~0~100", "r", 9, true, {}, false},
        {"r~2~2~2~100~1~0~0", "r", 8, true, {}, false},
        {"r~2~2~2~100~1~0~0~100~7", "r", 10, true, {}, false},
        {"~~~~~~~~", "", 9, true, {}, false},
    };
    for (const auto& c : cases) {
        const TBattleLine line = ParseBattleLine(c.text);
        EXPECT_EQ(line.Text, c.shown) << c.text;
        EXPECT_EQ(line.FieldCount, c.fields) << c.text;
        // Round view leaves out the two-field summaries and, as a~b~c~d~e shows, five-field lines;
        // lines of 0, 1, 3, 8, 9 or 10 fields stay in.
        EXPECT_EQ(ShownInRoundView(line), c.inRoundView) << c.text;
        EXPECT_EQ(line.FightNumber, c.fightNumber) << c.text;
        EXPECT_EQ(line.Status.has_value(), c.status) << c.text;
    }
}

TEST(BattleLines, AStatusLineGivesBothSidesInOrder) {
    // Fields one to three and five to seven are the soldiers of the three kinds, fields four and
    // eight the two morales, which may be negative.
    const TBattleLine line = ParseBattleLine("t~1~2~3~40~5~6~7~-80");
    ASSERT_TRUE(line.Status);
    EXPECT_EQ(line.Status->AttackerSoldiers, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(line.Status->AttackerMorale, 40);
    EXPECT_EQ(line.Status->DefenderSoldiers, (std::array<int32_t, 3>{5, 6, 7}));
    EXPECT_EQ(line.Status->DefenderMorale, -80);
}

}  // namespace
}  // namespace mv::test
