/*
 * Tests the delimited-field helpers in three steps. First, tables of text, delimiter set and
 * expected fields, with each row probed at every field index and once past the last. Second, the
 * position and length helpers, with their errors. Third, the converters that turn field text into
 * numbers, trimmed text and booleans.
 */
#include "support/text/delimited_fields.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/text/field_values.h"

namespace mv {
namespace {

TEST(DelimitedFields, FieldsOfTable) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> fields;  // every field, so the next one is missing
    };
    const std::vector<Case> cases = {
        {"", ";", {}},
        {"alone", ";", {"alone"}},
        {"a;b;", ";", {"a", "b", ""}},  // a trailing delimiter opens an empty field
        {";;", ";", {"", "", ""}},
        {"caption~3", "~", {"caption", "3"}},
        {"a;b~c", ";~", {"a", "b", "c"}},  // every character of the set separates
        {"Север;Юг", ";", {"Север", "Юг"}},
        {"Север—Юг", "—", {"Север", "Юг"}},  // a delimiter of several UTF-8 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int count = static_cast<int>(c.fields.size());
        EXPECT_EQ(ParamCountEC(c.text, c.delimiters), count);
        for (int n = 0; n < count; ++n) EXPECT_EQ(GetParEC(c.text, n, c.delimiters), c.fields[n]) << n;
        // An empty text has no fields, so it has no index to probe past the end; otherwise index
        // `count` is the first one missing and must throw.
        if (count > 0) {
            EXPECT_THROW(GetParEC(c.text, count, c.delimiters), std::runtime_error);
        }
    }
}

TEST(DelimitedFields, PositionsAndErrors) {
    // Positions count from 1: in "ab;cd;" field 1 starts at 4 and field 2 at 7, one past the six
    // characters, while a negative index gives the first field's position.
    EXPECT_EQ(GetSmeParEC("ab;cd;", -4, ";"), 1);
    EXPECT_EQ(GetSmeParEC("ab;cd;", 2, ";"), 7);  // just past the end: the empty last field
    EXPECT_EQ(ParamLenEC("ab;cd;", 4, ";"), 2);
    EXPECT_EQ(ParamLenEC("ab;cd;", 7, ";"), 0);
    // "a;b;" has three fields, so index 5 throws; the message is compared whole, so any change to
    // its wording fails here.
    try {
        GetSmeParEC("a;b;", 5, ";");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "GetSmeParEC. Str=a;b; np=3 raz=;");
    }
    // Position 7 is allowed and gives length 0, but 0, a negative start and 8 all throw.
    for (int start : {0, -1, 8}) EXPECT_THROW(ParamLenEC("ab;cd;", start, ";"), std::runtime_error) << start;
}

TEST(FieldValues, DigitsToIntEC) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Only digits count: a sign or letter is skipped, so "-1a2" reads 12, no digits read 0, and
    // too many digits stop at INT32_MAX.
    for (const Case& c : {Case{"-1a2", 12},
                          {"", 0},
                          {"abc", 0},
                          {" 2 024 ", 2024},
                          {"2147483647", INT32_MAX},
                          {"99999999999999999999", INT32_MAX}}) {
        EXPECT_EQ(DigitsToIntEC(c.text), c.value) << c.text;
    }
}

TEST(FieldValues, StrToFloatEC) {
    struct Case {
        const char* text;
        float value;
    };
    // Digits, the first point and a minus anywhere count: "1.2.5" reads 1.25, and the trailing
    // minus of "x1,5.0-" still gives -15.
    for (const Case& c : {Case{"-1.25", -1.25f},
                          {"3", 3.0f},
                          {"", 0.0f},
                          {"1.2.5", 1.25f},
                          {"x1,5.0-", -15.0f},
                          {".5", 0.5f},
                          {"1500.75", 1500.75f}}) {
        EXPECT_EQ(StrToFloatEC(c.text), c.value) << c.text;
    }
    // Overflow stops at the largest float, and a value too small for a float reads as zero.
    EXPECT_EQ(StrToFloatEC(std::string(60, '9')), std::numeric_limits<float>::max());
    EXPECT_EQ(StrToFloatEC("0." + std::string(6000, '0') + "1"), 0.0f);
}

TEST(FieldValues, TrimAndBool) {
    // The length argument keeps the NUL bytes, which are trimmed like blanks at both ends.
    EXPECT_EQ(TrimEC(std::string(" \t\r\n\0 x y\0 \n", 12)), "x y");
    EXPECT_EQ(TrimEC("   "), "");
    EXPECT_EQ(TrimEC(""), "");
    EXPECT_EQ(BoolToStrEC(true), "True");
    EXPECT_EQ(BoolToStrEC(false), "False");
}

}  // namespace
}  // namespace mv
