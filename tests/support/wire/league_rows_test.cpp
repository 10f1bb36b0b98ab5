// The league's list answers: rows ended by "~", and rows a hostile league
// could send, which are skipped without harm to the others.
#include "support/wire/league_rows.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace mv {
namespace {

// A game row holds six fields split by ';': name, GUID, host, year, language and player count.
constexpr std::string_view kRow = "Big war;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;10.0.0.5;12;Russian;3";

TEST(LeagueRows, OneGameRowNeedsItsEnd) {
    const auto games = ParseGameRows(std::string(kRow) + "~");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].Name, "Big war");
    EXPECT_EQ(GUIDToStr(games[0].GUID), "0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
    EXPECT_EQ(games[0].HostIP, "10.0.0.5");
    EXPECT_EQ(games[0].Year, 12);
    EXPECT_EQ(games[0].Language, "Russian");
    EXPECT_EQ(games[0].Players, 3);
    // Without the closing '~' the row is not counted, and the bare answer "0" yields no games
    // either.
    EXPECT_TRUE(ParseGameRows(kRow).empty());
    EXPECT_TRUE(ParseGameRows("0").empty());
    // Names come in Windows-1251.
    EXPECT_EQ(ParseGameRows("\xC2\xEE\xE9\xED\xE0;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;h;1;R;1~")[0].Name, "Война");
}

TEST(LeagueRows, UntrustworthyGameRowsAreSkipped) {
    const std::string guid = ";0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;";
    const struct {
        std::string row;
        bool kept;
    } cases[] = {
        {"a" + guid + "10.0.0.1;1;R;1", true},
        {"a" + guid + "league.example.org;1;R;1", true},
        {"a" + guid + "10.0.0.1", false},             // too few fields
        {"a;{0A1B2C3D-4E5F};10.0.0.1;1;R;1", false},  // bad GUID
        {"a" + guid + "10.0.0.1;one;R;1", false},     // year no number
        {"a" + guid + "10.0.0.1;;R;1", false},        // no year
        {"a" + guid + "10.0.0.256;1;R;1", false},     // no IPv4 address
        {"a" + guid + "1.2.3;1;R;1", false},
        {"a" + guid + "evil host;1;R;1", false},  // no host name
        {"a" + guid + "-x.org;1;R;1", false},
        {"a" + guid + std::string(254, 'h') + ";1;R;1", false},
        {"a" + guid + std::string(64, 'h') + ".org;1;R;1", false},
        {"a" + guid + "10.0.0.1;1;R;-5", false},  // players no count
        {"a" + guid + "10.0.0.1;1;R;", false},
        {"a" + guid + "10.0.0.1;1;R; 4 ", true},
        {";;;;;", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseGameRows(c.row + "~").size(), c.kept ? 1u : 0u) << c.row;
}

TEST(LeagueRows, NumbersSaturateInsteadOfOverflowing) {
    // Digits past the int32 range give INT32_MAX instead of dropping the row.
    const auto games =
        ParseGameRows("a;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;h.org;99999999999999999999;R;99999999999999999999~");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].Year, INT32_MAX);
    EXPECT_EQ(games[0].Players, INT32_MAX);
}

TEST(LeagueRows, PlayerRows) {
    // The row "2;Boris" has too few fields and the last row lacks its '~', so three of five rows
    // remain. Rating is a decimal that may be negative, and N saturates like the game numbers.
    const auto users = ParseUserRows("1;Anna;1500.5~2;Boris~3;Vera;-20~99999999999999999999;Big;7~4;Cut;1");
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0].N, 1);
    EXPECT_EQ(users[0].Name, "Anna");
    EXPECT_DOUBLE_EQ(users[0].Rating, 1500.5);
    EXPECT_EQ(users[1].Name, "Vera");
    EXPECT_EQ(users[1].Rating, -20);
    EXPECT_EQ(users[2].N, INT32_MAX);
}

TEST(LeagueRows, PlayerRowsWithMalformedNumbersAreSkipped) {
    // N must be a non-negative number. The rating must be one well-formed decimal with at most one
    // sign and one point. The last values show that an out-of-range exponent and a 43-digit number
    // make the row be dropped, unlike the saturated N above.
    for (const char* row :
         {"x;Vera;1", "-5;Vera;1", ";Vera;1", "1;Vera;abc", "1;Vera;1e999", "1;Vera;1e400", "1;Vera;1.2.3", "1;Vera;",
          "1;Vera;-", "1;Vera;.", "1;Vera;+-1", "1;Vera;1000000000000000000000000000000000000000000"})
        EXPECT_TRUE(ParseUserRows(std::string(row) + "~").empty()) << row;
}

}  // namespace
}  // namespace mv
