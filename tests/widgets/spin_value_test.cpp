/*
 * Checks, with tables of cases, the free functions behind a spin value. ParseSpinText turns text
 * into an optional Extended for the integer, hex or float type. SpinValueText writes a value back
 * with a given number of decimals and a given separator. ClampSpinValue keeps a value inside a
 * range, and IsValidSpinChar decides whether a typed character may enter the text. One test feeds
 * written texts back into the parser, so reading and writing must agree on whole numbers across
 * the signed 32-bit range.
 */
#include "widgets/spin_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mv {
namespace {

constexpr auto vtInteger = TValueType::vtInteger;
constexpr auto vtFloat = TValueType::vtFloat;
constexpr auto vtHex = TValueType::vtHex;
// NaN marks a row whose text must not parse. The loop checks for it with isnan because NaN never
// compares equal to itself.
constexpr Extended kNone = std::numeric_limits<Extended>::quiet_NaN();

TEST(SpinValue, TextsReadAsNumbersOrNothing) {
    struct Case {
        const char16_t* text;
        TValueType type;
        char16_t separator;
        Extended expected;
    };
    // The integer rows accept a sign, a leading space and a $ hex prefix, but only inside the
    // signed 32-bit range: 2147483647 reads and 2147483648 does not. The hex rows read up to eight
    // digits as a 32-bit pattern, so FFFFFFFF comes back as -1 while nine digits fail. The float
    // rows accept an exponent and a bare leading or trailing separator, but only the separator
    // passed in.
    const Case cases[] = {
        {u"42", vtInteger, '.', 42},
        {u"-7", vtInteger, '.', -7},
        {u"+5", vtInteger, '.', 5},
        {u" 3", vtInteger, '.', 3},
        {u"$FF", vtInteger, '.', 255},
        {u"2147483647", vtInteger, '.', 2147483647},
        {u"-2147483648", vtInteger, '.', -2147483648.0L},
        {u"2147483648", vtInteger, '.', kNone},
        {u"", vtInteger, '.', kNone},
        {u"-", vtInteger, '.', kNone},
        {u"abc", vtInteger, '.', kNone},
        {u"12a", vtInteger, '.', kNone},
        {u"1.5", vtInteger, '.', kNone},
        {u"\u0663", vtInteger, '.', kNone},  // a digit of another script

        {u"FF", vtHex, '.', 255},
        {u"ff", vtHex, '.', 255},
        {u"7FFFFFFF", vtHex, '.', 2147483647},
        {u"FFFFFFFF", vtHex, '.', -1},
        {u"100000000", vtHex, '.', kNone},
        {u"", vtHex, '.', kNone},
        {u"-1", vtHex, '.', kNone},
        {u"$FF", vtHex, '.', kNone},
        {u"G", vtHex, '.', kNone},

        {u"3.25", vtFloat, '.', 3.25L},
        {u"-0.5", vtFloat, '.', -0.5L},
        {u"+2", vtFloat, '.', 2},
        {u"1e3", vtFloat, '.', 1000},
        {u"1.5E-2", vtFloat, '.', 0.015L},
        {u".5", vtFloat, '.', 0.5L},
        {u"5.", vtFloat, '.', 5},
        {u" 2 ", vtFloat, '.', 2},
        {u"1,5", vtFloat, ',', 1.5L},
        {u"0.1", vtFloat, '.', 0.1L},  // extended, not double precision
        {u"", vtFloat, '.', kNone},
        {u"-", vtFloat, '.', kNone},
        {u".", vtFloat, '.', kNone},
        {u"1e", vtFloat, '.', kNone},
        {u"e5", vtFloat, '.', kNone},
        {u"1.2.3", vtFloat, '.', kNone},
        {u"1,5", vtFloat, '.', kNone},
        {u"1.5", vtFloat, ',', kNone},
        {u"1 000", vtFloat, '.', kNone},
        {u"inf", vtFloat, '.', kNone},
        {u"nan", vtFloat, '.', kNone},
        {u"0x10", vtFloat, '.', kNone},
        {u"1e5000", vtFloat, '.', kNone},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const std::optional<Extended> value = ParseSpinText(text, c.type, QChar(c.separator));
        // The other rows compare the whole optional, so an empty result where a number is expected
        // also fails.
        if (std::isnan(c.expected))
            EXPECT_FALSE(value) << text.toStdString() << " type " << int(c.type);
        else
            EXPECT_EQ(value, std::optional<Extended>(c.expected)) << text.toStdString() << " type " << int(c.type);
    }
}

TEST(SpinValue, NumbersWriteAsTexts) {
    struct Case {
        Extended value;
        TValueType type;
        int decimals;
        char16_t separator;
        const char* expected;
    };
    // Per these rows, float text keeps only 15 significant digits and pads the rest with zeros:
    // 1/3 at 20 decimals ends in 300000. A negative value that rounds to zero loses its sign, and
    // 0.125 at two decimals gives 0.12. Integer and hex rows round a half to the even neighbour
    // (2.5 to 2, 3.5 to 4, 10.5 to A), saturate at the 32-bit limits, turn infinity into the
    // maximum and turn NaN into 0.
    const Case cases[] = {
        {3, vtFloat, 2, '.', "3.00"},
        {3, vtFloat, 2, ',', "3,00"},
        {3, vtFloat, 0, ',', "3"},
        {-1.5L, vtFloat, 1, '.', "-1.5"},
        {0.125L, vtFloat, 2, '.', "0.12"},
        {999.996L, vtFloat, 2, '.', "1000.00"},
        {-0.001L, vtFloat, 2, '.', "0.00"},
        {-0.0L, vtFloat, 1, '.', "0.0"},
        {1.0L / 3, vtFloat, 20, '.', "0.33333333333333300000"},
        {123456789012345678.0L, vtFloat, 0, '.', "123456789012346000"},
        {1e20L, vtFloat, 2, '.', "100000000000000000000.00"},
        {0.000123456789012345678L, vtFloat, 25, '.', "0.0001234567890123460000000"},

        {2.5L, vtInteger, 2, '.', "2"},
        {3.5L, vtInteger, 2, '.', "4"},
        {-2.5L, vtInteger, 2, '.', "-2"},
        {5e9L, vtInteger, 2, '.', "2147483647"},
        {-5e9L, vtInteger, 2, '.', "-2147483648"},
        {2147483647.5L, vtInteger, 2, '.', "2147483647"},
        {std::numeric_limits<Extended>::infinity(), vtInteger, 2, '.', "2147483647"},
        {kNone, vtInteger, 2, '.', "0"},

        {255, vtHex, 2, '.', "FF"},
        {0, vtHex, 2, '.', "0"},
        {10.5L, vtHex, 2, '.', "A"},
        {-1, vtHex, 2, '.', "FFFFFFFF"},
        {5e9L, vtHex, 2, '.', "7FFFFFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpinValueText(c.value, c.type, c.decimals, QChar(c.separator)).toStdString(), c.expected)
            << double(c.value) << " type " << int(c.type);
}

// Integer and hex texts written with no decimals must parse back to the exact value at both 32-bit
// ends and at -1.
TEST(SpinValue, WrittenTextsReadBack) {
    for (const Extended value : {-2147483648.0L, -1.0L, 0.0L, 77.0L, 2147483647.0L})
        for (const TValueType type : {vtInteger, vtHex})
            EXPECT_EQ(ParseSpinText(SpinValueText(value, type, 0, '.'), type, '.'), value) << double(value);
    const Extended huge = std::numeric_limits<Extended>::max();
    // The float case shows the 15-digit limit: the largest Extended reads back as its 15-digit
    // rounding, not as itself.
    EXPECT_EQ(ParseSpinText(SpinValueText(huge, vtFloat, 0, '.'), vtFloat, '.'), 1.18973149535723e4932L)
        << "15 digits of the largest value";
}

TEST(SpinValue, RangeClamps) {
    struct Case {
        Extended value, minValue, maxValue, expected;
    };
    // Equal bounds mean no range at all, so the value passes unchanged even when it lies outside
    // them. With reversed bounds the minimum test wins: 5 in 10..0 is below 10, so it becomes 10.
    const Case cases[] = {
        {5e6L, 0, 0, 5e6L},  // equal bounds: no range
        {-3, 2, 2, -3},      {-3, 0, 10, 0}, {12, 0, 10, 10},
        {7.5L, 0, 10, 7.5L}, {0, 0, 10, 0},  {5, 10, 0, 10},  // a reversed range: below the minimum comes first
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampSpinValue(c.value, c.minValue, c.maxValue), c.expected)
            << double(c.value) << " in " << double(c.minValue) << ".." << double(c.maxValue);
}

TEST(SpinValue, TypedCharacters) {
    struct Case {
        char16_t key;
        const char16_t* text;
        TValueType type;
        char16_t separator;
        bool editor;
        bool valid;
    };
    // Each character is judged against the current text. A second separator is refused, and so is
    // a second exponent letter in either case. The separator must match the one passed in, and
    // digits of other scripts fail. With the editor flag, control characters pass. Without it,
    // printable keys and backspace are refused, while other control characters such as Enter and
    // Esc pass.
    const Case cases[] = {
        {'5', u"", vtInteger, '.', true, true},
        {'+', u"1", vtInteger, '.', true, true},
        {'-', u"1", vtInteger, '.', true, true},
        {'a', u"", vtInteger, '.', true, false},
        {' ', u"", vtInteger, '.', true, false},
        {u'\u0663', u"", vtInteger, '.', true, false},
        {'.', u"1", vtInteger, '.', true, false},
        {'e', u"1", vtInteger, '.', true, false},
        {'a', u"", vtHex, '.', true, true},
        {'F', u"", vtHex, '.', true, true},
        {'G', u"", vtHex, '.', true, false},
        {'.', u"1", vtFloat, '.', true, true},
        {'.', u"1.5", vtFloat, '.', true, false},
        {',', u"1", vtFloat, ',', true, true},
        {'.', u"1", vtFloat, ',', true, false},
        {'e', u"1", vtFloat, '.', true, true},
        {'E', u"1e", vtFloat, '.', true, false},
        {'e', u"1E", vtFloat, '.', true, false},
        {'\b', u"1", vtInteger, '.', true, true},
        {'\x01', u"1", vtInteger, '.', true, true},
        // Without the editor only control characters other than backspace pass.
        {'5', u"1", vtInteger, '.', false, false},
        {'.', u"1", vtFloat, '.', false, false},
        {'\b', u"1", vtInteger, '.', false, false},
        {'\r', u"1", vtInteger, '.', false, true},
        {'\x1b', u"1", vtInteger, '.', false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidSpinChar(QChar(c.key), QString::fromUtf16(c.text), c.type, QChar(c.separator), c.editor),
                  c.valid)
            << "key " << int(c.key) << " text " << QString::fromUtf16(c.text).toStdString() << " type " << int(c.type)
            << " editor " << c.editor;
}

}  // namespace
}  // namespace mv
