/*
 * Checks that NameFilters turns bar-separated description and pattern pairs into Qt name filters,
 * dropping pairs without patterns.
 */
#include "ui/file_filter.h"

#include <gtest/gtest.h>

namespace mv::test {
namespace {

TEST(FileFilter, LanguageFiltersBecomeNameFilters) {
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        // clang-format off
        {"Сохранённые игры (*.mvt)|*.mvt|Все файлы (*.*)|*.*", {QString::fromUtf8("Сохранённые игры (*.mvt)"), QString::fromUtf8("Все файлы (*)")}},
        {"Pictures|*.bmp;*.gif", {"Pictures (*.bmp *.gif)"}},
        {"", {}},
        {"Description without patterns", {}},
        {"Games|*.mvt|Dangling", {"Games (*.mvt)"}},
        {"Empty patterns||Games|*.mvt", {"Games (*.mvt)"}},
        // clang-format on
    };
    // Semicolons become blanks and *.* becomes *.
    for (const auto& c : cases) EXPECT_EQ(NameFilters(c.filter), c.expected) << c.filter;
}

}  // namespace
}  // namespace mv::test
