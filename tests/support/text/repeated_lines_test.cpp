#include "support/text/repeated_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mv {
namespace {

// Each step notes one line at a time; what is said is compared after it.
TEST(RepeatedLines, ALineIsSaidOnceAWindowWithWhatWentUnsaid) {
    const struct {
        const char* line;
        int64_t at;
        const char* said;  // empty: nothing
    } steps[] = {
        {"a", 0, "a"},
        {"a", 1, ""},
        {"a", 9999, ""},   // the window is 10 s: still within it
        {"b", 9999, "b"},  // another line is its own
        {"a", 10000, "a (2 more like it not shown before)"},
        {"a", 25000, "a"},  // none went unsaid since
    };
    RepeatedLines lines;
    for (const auto& step : steps) {
        std::vector<std::string> said;
        lines.Note(step.line, step.at, [&](const std::string& text) { said.push_back(text); });
        if (*step.said == '\0') {
            EXPECT_TRUE(said.empty()) << step.at;
        } else {
            EXPECT_EQ(said, std::vector<std::string>{step.said}) << step.at;
        }
    }
}

// However many different lines come, few are kept; one forgotten says what it held back.
TEST(RepeatedLines, ForgettingALineSaysItsCountFirst) {
    RepeatedLines lines(10000, 2);
    std::vector<std::string> said;
    const auto say = [&](const std::string& text) { said.push_back(text); };
    lines.Note("a", 0, say);
    lines.Note("a", 1, say);
    lines.Note("a", 2, say);
    lines.Note("b", 3, say);
    lines.Note("c", 4, say);  // "a" goes
    lines.Note("a", 5, say);  // and is new again, in place of "b"
    EXPECT_EQ(said, (std::vector<std::string>{"a", "b", "a (1 more like it not shown before)", "c", "a"}));
}

}  // namespace
}  // namespace mv
