/*
 * Tests how the battle list text is cut and marked. SplitNameTemplate cuts an announcement around
 * its %s and trims both sides. LineMatchesTemplate asks that a line hold each non-empty part.
 * BattleTextLines splits the text at line feeds, making bold the lines of the given state, as both
 * lines opening with Альфа are, and marking lines that match the template as destruction.
 */
#include "engine/battle_list_text.h"

#include <gtest/gtest.h>

namespace mv::test {
namespace {

TEST(BattleListText, TheAnnouncementSplitsAroundTheName) {
    const struct {
        const char* text;
        const char* prefix;
        const char* suffix;
    } cases[] = {
        {"Государство %s уничтожено!", "Государство", "уничтожено!"},
        {"  %s destroyed \r\n", "", "destroyed"},
        {"Конец: %s", "Конец:", ""},
        {"Пал %s!", "Пал", ""},  // the character after the name goes with it
        {"", "", ""},
        {"ab destroyed", "", "destroyed"},  // no name: the first two characters go
        {"Юг пал", "", "пал"},
        {"X", "", ""},
    };
    // Without %s, two characters are still dropped where the name would stand, as with "ab
    // destroyed" and "Юг пал"; Cyrillic letters count as single characters, so "X" leaves nothing.
    for (const auto& c : cases) {
        const TNameTemplate parts = SplitNameTemplate(c.text);
        EXPECT_EQ(parts.Prefix, c.prefix) << c.text;
        EXPECT_EQ(parts.Suffix, c.suffix) << c.text;
    }
}

TEST(BattleListText, ALineMatchesWhenItHoldsEveryPartGiven) {
    const struct {
        TNameTemplate parts;
        const char* line;
        bool matches;
    } cases[] = {
        {{"Государство", "уничтожено!"}, "Государство Бета уничтожено!", true},
        {{"Государство", "уничтожено!"}, "Государство Бета", false},
        {{"Государство", "уничтожено!"}, "Бета уничтожено!", false},
        {{"", "destroyed"}, "Beta destroyed", true},
        {{"Пал", ""}, "Пал Юг", true},
        {{"", ""}, "anything", false},
        {{"", ""}, "", false},
    };
    // A template whose two parts are both empty matches no line, not even an empty one.
    for (const auto& c : cases) EXPECT_EQ(LineMatchesTemplate(c.line, c.parts), c.matches) << c.line;
}

TEST(BattleListText, EveryLineIsShownMarkedForTheMoverAndForDestruction) {
    const TNameTemplate destroyed = SplitNameTemplate("Государство %s уничтожено!");
    const std::vector<TBattleTextLine> lines = BattleTextLines(
        "Альфа - Бета\nГамма - Бета\n\nГосударство Бета уничтожено!\nАльфа - Гамма", "Альфа", destroyed);
    // Five lines: the empty line between two line feeds is kept, and the last line needs no line
    // feed.
    ASSERT_EQ(lines.size(), 5u);
    const struct {
        const char* text;
        bool bold;
        bool destruction;
    } expected[] = {
        {"Альфа - Бета", true, false},
        {"Гамма - Бета", false, false},
        {"", false, false},
        {"Государство Бета уничтожено!", false, true},
        {"Альфа - Гамма", true, false},  // the last line, without a line feed
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Text, expected[i].text);
        EXPECT_EQ(lines[i].Bold, expected[i].bold) << i;
        EXPECT_EQ(lines[i].Destruction, expected[i].destruction) << i;
    }
    // No state name marks nothing; a language without the announcement marks nothing red.
    for (const TBattleTextLine& line : BattleTextLines("Альфа - Бета\nГосударство Бета уничтожено!\n", "", {}))
        EXPECT_FALSE(line.Bold || line.Destruction) << line.Text;
    // An empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(BattleTextLines("", "no", destroyed).empty());
}

}  // namespace
}  // namespace mv::test
