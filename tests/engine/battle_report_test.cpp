/*
 * Tests how a year's message list is cut into battle units and turned into reports.
 * BuildBattleUnits walks MesList for one addressee and opens a unit at each of that addressee's
 * lines of kind 2 whose text equals the given header; kind 1 notices never open one. A unit closes
 * just before that addressee's next header or at the list's end, and its caption is the text
 * before '~' in its summary line. MakeBattleReport keeps the addressee's visible lines of a unit
 * with their colours and turns every round line into a TRoundPoint of both army totals and
 * morales. One fixture runs a real battle year; the other writes messages by hand with AddMessage
 * to reach edge cases.
 */
#include "engine/battle_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle_fixture.h"
#include "engine/battles.h"

namespace mv::test {
namespace {

// Only the text matters when two readers' reports are compared line for line; colours are checked
// separately.
std::vector<std::string> Texts(const TBattleReport& report) {
    std::vector<std::string> texts;
    for (const TReportLine& line : report.Lines) texts.push_back(line.Text);
    return texts;
}

// Альфа beats Бета's front commander and then its reserve, two rounds each;
// both sides are human, so each gets its own copy of every line.
class BattleReportOfAYear : public BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        MakeHuman(1, "Иван");
        MakeHuman(2, "Пётр");
        SetTactic(1, {0, 0, 0}, {30, 30, 30}, {0, 0, 0}, {5, 5, 5});
        Commander(1, 1, 2, kModeAttack, 50);
        Commander(2, 2, 1, kModeTrain, 10);
        Station(1, 2, {4, 4, 4});
        Station(2, 1, {3, 3, 0});
        Station(2, 2, {2, 2, 2});
        ComputeBattles();
    }
};

TEST_F(BattleReportOfAYear, EachHumanGetsHisFightsNamedByTheirSummaries) {
    for (const uint8_t s : {1, 2}) {
        const std::vector<TBattleUnit> units = BuildBattleUnits(MesList, s, "BATTLE");
        ASSERT_EQ(units.size(), 2u) << int(s);
        // Caption traced: Альфа beats M2 1:0, its 12 soldiers become 11 and Бета's 6 become 0, in
        // 2 rounds; the reserve fight adds the 9 squares taken.
        EXPECT_EQ(units[0].Caption, "Альфа;M1;Бета;M2;1;0;12;11;6;0;2");
        EXPECT_EQ(units[1].Caption, "Альфа;M1;Бета;Народ;1;0;11;10;6;0;2;9");
        for (const TBattleUnit& unit : units) {
            EXPECT_EQ(MesList[unit.FirstMessage].Text.utf8(), "BATTLE");
            EXPECT_EQ(MesList[unit.FirstMessage].State, s);
        }
        // Units follow each other without gaps. The other addressee's lines between two headers
        // therefore fall inside a unit, and MakeBattleReport must skip them.
        EXPECT_EQ(units[0].LastMessage, units[1].FirstMessage - 1);
        EXPECT_EQ(units[1].LastMessage, MesList.Count() - 1);
    }
    // State 3 was not made human and receives no battle lines.
    EXPECT_TRUE(BuildBattleUnits(MesList, 3, "BATTLE").empty());
    // Without a header text a fight cannot be told from a blank line.
    EXPECT_TRUE(BuildBattleUnits(MesList, 1, "").empty());
}

TEST_F(BattleReportOfAYear, AReportHoldsTheFightsOwnLinesAndOnePointARound) {
    const std::vector<TBattleUnit> units = BuildBattleUnits(MesList, 1, "BATTLE");
    ASSERT_EQ(units.size(), 2u);
    const TBattleReport first = MakeBattleReport(MesList, units[0], 1);
    // Each point is attacker total, defender total, attacker morale, defender morale: 12 against 6
    // at 100 and 100 in round one, then 11 against 2 at 99 and 70.
    EXPECT_EQ(first.Rounds, (std::vector<TRoundPoint>{{12, 6, 100, 100}, {11, 2, 99, 70}}));
    ASSERT_FALSE(first.Lines.empty());
    EXPECT_EQ(first.Lines.front().Text, "alarm");
    EXPECT_EQ(first.Lines.front().Colour, MessageColour::Red);
    EXPECT_EQ(first.Lines[1].Text, "Альфа attacks Бета");
    EXPECT_EQ(first.Lines[8].Text,
              "\nАльфа: Пехота: 4, Лучники: 4, Конница: 4, /m100%\nБета: Пехота: 3, Лучники: 3, Конница: 0, /m100%\n");
    for (const std::string& text : Texts(first)) {
        EXPECT_EQ(text.find('~'), std::string::npos) << text;
        EXPECT_NE(text, units[0].Caption);
        EXPECT_NE(text, "BATTLE");
    }
    EXPECT_EQ(first.Lines.size(), 23u);
    // The other human reads the same fight, line for line, from his own copies.
    const std::vector<TBattleUnit> theirs = BuildBattleUnits(MesList, 2, "BATTLE");
    EXPECT_EQ(Texts(MakeBattleReport(MesList, theirs[0], 2)), Texts(first));

    const TBattleReport second = MakeBattleReport(MesList, units[1], 1);
    // The second fight starts with the attacker's morale at 95, five below where the first began.
    EXPECT_EQ(second.Rounds, (std::vector<TRoundPoint>{{11, 6, 95, 100}, {10, 3, 94, 82}}));
    EXPECT_EQ(second.Lines.front().Text, "alarm");
    const std::vector<std::string> secondTexts = Texts(second);
    EXPECT_NE(std::find(secondTexts.begin(), secondTexts.end(), "Альфа took 9"), secondTexts.end());
}

class BattleReportOfAList : public ::testing::Test {
protected:
    void SetUp() override { MesList.Clear(); }
    void TearDown() override { MesList.Clear(); }
    // AddMessage takes the colour before the text. These lists use kind 2 for battle lines and
    // kind 1 for notices.
    static void Line(uint8_t kind, uint8_t state, const char* text, uint32_t colour = 0) {
        AddMessage(kind, state, colour, text);
    }
};

TEST_F(BattleReportOfAList, ForeignOrDamagedLinesNeverMisplaceAFight) {
    Line(2, 1, "early~0");  // no fight open yet
    Line(2, 1, "H");
    Line(2, 2, "H");  // another addressee's fight
    Line(1, 1, "H");  // a notice that reads like a header
    Line(2, 1, "first~x");
    Line(2, 1, "H");
    Line(2, 1, "second~7");  // past the list: the last fight
    Line(2, 1, "first~0");
    Line(2, 2, "other~1");
    // Index trace for state 1: index 0 comes before any header and is ignored, and 1 opens the
    // first unit. Indices 2 and 8 belong to state 2 and 3 is a notice, so none of them opens a
    // unit. Index 5 opens the second unit, which runs to the last index, 8. State 2's only header,
    // at 2, yields one unit named by 'other~1'.
    const std::vector<TBattleUnit> units = BuildBattleUnits(MesList, 1, "H");
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].Caption, "first");
    EXPECT_EQ(units[0].FirstMessage, 1u);
    EXPECT_EQ(units[0].LastMessage, 4u);
    EXPECT_EQ(units[1].Caption, "second");
    EXPECT_EQ(units[1].FirstMessage, 5u);
    EXPECT_EQ(units[1].LastMessage, 8u);
    const std::vector<TBattleUnit> others = BuildBattleUnits(MesList, 2, "H");
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].Caption, "other");
}

TEST_F(BattleReportOfAList, TheReportShowsOnlyTheMoversVisibleLines) {
    Line(2, 1, "H");
    // '1~2~3~50~4~5~6~60' gives attacker 1 + 2 + 3 = 6, defender 4 + 5 + 6 = 15, and morales 50
    // and 60; only the text before the first '~' is shown.
    Line(2, 1, "r~1~2~3~50~4~5~6~60", 7);
    Line(2, 2, "theirs~9~9~9~9~9~9~9~9");
    Line(1, 1, "notice");
    Line(2, 1, "five~a~b~c~d");
    Line(2, 1, "caption~0");
    // A round line with a field that is not a number is still shown but adds no round point.
    Line(2, 1, "bad~1~2~x~4~5~6~7~8", 8);
    Line(2, 1, "");
    const std::vector<std::string> shown{"r", "bad", ""};
    const std::vector<TRoundPoint> rounds{{6, 15, 50, 60}};
    // The unit is written as {caption, first, last} and covers indices 0 to 7.
    const TBattleReport report = MakeBattleReport(MesList, {"", 0, 7}, 1);
    EXPECT_EQ(Texts(report), shown);
    EXPECT_EQ(report.Lines[0].Colour, 7u);
    EXPECT_EQ(report.Lines[1].Colour, 8u);
    EXPECT_EQ(report.Rounds, rounds);
    // A unit from an older, longer list reads what is there.
    EXPECT_EQ(Texts(MakeBattleReport(MesList, {"", 0, 100}, 1)), shown);
    // A first index past the list, or a first index after the last, yields no lines.
    EXPECT_TRUE(MakeBattleReport(MesList, {"", 8, 100}, 1).Lines.empty());
    EXPECT_TRUE(MakeBattleReport(MesList, {"", 3, 2}, 1).Lines.empty());
}

TEST_F(BattleReportOfAList, ArmiesAddUpPastThirtyTwoBits) {
    Line(2, 1, "H");
    Line(2, 1, "r~2147483647~2147483647~2147483647~0~0~0~0~0");
    const TBattleReport report = MakeBattleReport(MesList, {"", 0, 1}, 1);
    ASSERT_EQ(report.Rounds.size(), 1u);
    // Three times INT32_MAX is 6442450941, which needs 64-bit addition.
    EXPECT_EQ(report.Rounds[0].AttackerArmy, 3 * int64_t{2147483647});
}

}  // namespace
}  // namespace mv::test
