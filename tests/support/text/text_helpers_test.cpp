/*
 * Table tests for small numeric and text helpers. These cover rounding and truncating Extended
 * values to int64 with saturation, narrowing to 32 and 16 bits, and conversion between
 * Windows-1251 and UTF-8. They also cover a fixed-size ShortString, strict integer parsing, and a
 * printf-like Format that copies unusable directives through unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/numeric.h"
#include "support/text/format.h"
#include "support/text/short_string.h"
#include "support/text/text_parse.h"
#include "support/text/win1251.h"

namespace mv {
namespace {

TEST(Numeric, RoundIsTiesToEvenAndTruncIsTowardZero) {
    struct Case {
        Extended x;
        int64_t round, trunc;
    };
    // Round sends ties to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2, -1.5 gives
    // -2. Trunc drops the fraction toward zero, so -2.7 gives -2. 1e12+0.5 is a tie that rounds
    // down to the even 1e12.
    for (const Case& c : {Case{0.5L, 0, 0},
                          {1.5L, 2, 1},
                          {2.5L, 2, 2},
                          {-0.5L, 0, 0},
                          {-1.5L, -2, -1},
                          {2.4999999L, 2, 2},
                          {-2.7L, -3, -2},
                          {1e12L + 0.5L, 1000000000000, 1000000000000}}) {
        EXPECT_EQ(Round(c.x), c.round) << static_cast<double>(c.x);
        EXPECT_EQ(Trunc(c.x), c.trunc) << static_cast<double>(c.x);
    }
}

TEST(Numeric, RoundAndTruncStayDefinedPastTheRange) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    // 2^63 is one past INT64_MAX, so it saturates, as do 1e30 and infinity, each with its matching
    // sign.
    for (Extended x : {1e30L, inf, 9223372036854775808.0L}) {
        EXPECT_EQ(Trunc(x), INT64_MAX);
        EXPECT_EQ(Round(x), INT64_MAX);
        EXPECT_EQ(Trunc(-x), INT64_MIN);
        EXPECT_EQ(Round(-x), INT64_MIN);
    }
    // -2^63 equals INT64_MIN exactly, so it converts without saturating. NaN maps to 0 for both
    // functions.
    EXPECT_EQ(Trunc(-9223372036854775808.0L), INT64_MIN);
    EXPECT_EQ(Trunc(std::numeric_limits<Extended>::quiet_NaN()), 0);
    EXPECT_EQ(Round(std::numeric_limits<Extended>::quiet_NaN()), 0);
}

TEST(Numeric, NarrowingSaturatesOrKeepsLowBits) {
    // SaturateToI32 clamps to the int32 range. Low16 keeps the low 16 bits as an unsigned value:
    // 65543 gives 7, and -1 gives 0xFFFF.
    EXPECT_EQ(SaturateToI32(int64_t{1} << 40), INT32_MAX);
    EXPECT_EQ(SaturateToI32(-(int64_t{1} << 40)), INT32_MIN);
    EXPECT_EQ(SaturateToI32(-5), -5);
    EXPECT_EQ(Low16(65536 + 7), 7);
    EXPECT_EQ(Low16(-1), 0xFFFF);
}

TEST(Win1251, RoundTripOfEveryAssignedByte) {
    std::string all;
    // Byte 0x98 is left out because it converts to the replacement sequence, as the next test
    // shows, and so cannot come back as itself.
    for (int b = 1; b < 256; ++b)
        if (b != 0x98) all += static_cast<char>(b);
    const std::string utf8 = Win1251ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToWin1251(utf8), all);
}

TEST(Win1251, KnownCharactersAndReplacements) {
    EXPECT_EQ(Utf8ToWin1251("Марволт"), "\xCC\xE0\xF0\xE2\xEE\xEB\xF2");
    EXPECT_EQ(Utf8ToWin1251("Ёё№€"), "\xA8\xB8\xB9\x88");
    EXPECT_EQ(Utf8ToWin1251("a\xE4\xB8\xADz"), "a?z");  // 中 has no byte
    EXPECT_EQ(Utf8ToWin1251("a\xFF\xC3z"), "a??z");     // malformed bytes
    EXPECT_EQ(Win1251ToUtf8("\x98"), "\xEF\xBF\xBD");
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));  // overlong
}

TEST(ShortString, CutsByCharactersAndClampsLength) {
    // assignUtf8 cuts the text at 13 characters, never inside a character, and sets length to 13.
    ShortString<13> s{};
    s.assignUtf8("Великолепнейшее государство");
    EXPECT_EQ(s.length, 13);
    EXPECT_EQ(s.utf8(), "Великолепнейш");
    s.length = 200;  // as a damaged file might carry
    // str() clamps a length field larger than the capacity, so at most 13 characters are returned.
    EXPECT_EQ(s.str().size(), 13u);
    s.assign("ab");
    EXPECT_EQ(s.str(), "ab");
}

TEST(ParseInt, Table) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Blanks are allowed only around the number, and one sign may lead. '$' or '0x' marks hex, and
    // a 32-bit hex value wraps into int32, so $FFFFFFFF is -1. A decimal value past INT32_MAX is
    // rejected. A prefix or sign with no digits is rejected too.
    for (const Case& c : {Case{"42", 42},
                          {" -7 ", -7},
                          {"+3", 3},
                          {"$1F", 31},
                          {"0x10", 16},
                          {"$FFFFFFFF", -1},
                          {"2147483647", INT32_MAX},
                          {"-2147483648", INT32_MIN},
                          {"2147483648", std::nullopt},
                          {"", std::nullopt},
                          {"12a", std::nullopt},
                          {"$", std::nullopt},
                          {"-", std::nullopt},
                          {"1 2", std::nullopt}}) {
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
    }
    // StrToIntDef returns its default whenever ParseInt gives nothing.
    EXPECT_EQ(StrToIntDef("x", -1), -1);
}

TEST(Format, Table) {
    struct Case {
        const char* pattern;
        std::vector<FormatArg> args;
        const char* result;
    };
    // %u prints the argument as 32-bit unsigned, so -1 gives 4294967295, and %x prints upper-case
    // hex. An integer may fill %.0f. A directive with no argument, a mismatched type, an unknown
    // letter, or a dot without digits is copied out as written. %% gives one percent, and
    // arguments left over are ignored.
    const std::vector<Case> cases = {
        {"%s - %s", {std::string("А"), std::string("Б")}, "А - Б"},
        {"%d%% of %u", {int64_t{-5}, int64_t{-1}}, "-5% of 4294967295"},
        {"%x", {int64_t{255}}, "FF"},
        {"%.2f", {3.14159}, "3.14"},
        {"%.0f", {int64_t{7}}, "7"},
        {"%s", {}, "%s"},                        // missing argument
        {"%d", {std::string("x")}, "%d"},        // wrong type
        {"%n %s", {std::string("x")}, "%n %s"},  // unknown directive
        {"50%", {}, "50%"},                      // lone percent at the end
        {"%.f", {1.0}, "%.f"},
        {"plain", {int64_t{1}}, "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, c.args), c.result) << c.pattern;
}

}  // namespace
}  // namespace mv
