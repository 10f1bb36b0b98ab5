// Chat text as shown and logged: time stamps by our date pattern, hostile
// lines made harmless, the log appended to and its failures reported.
#include "support/text/chat_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../temp_folder.h"
#include "support/text/chat_log.h"
#include "support/text/date_pattern.h"
#include "support/text/win1251.h"

namespace mv {
namespace {

constexpr DateTimeParts kWhen{2026, 3, 7, 9, 5, 4, 42};

TEST(DatePattern, LettersFollowTheSettingsFileMeaningNotQts) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"yyyy.mm.dd hh:nn:ss", "2026.03.07 09:05:04"},  // the default pattern
        {"hh:mm", "09:05"},                              // m after an hour is minutes
        {"h mm", "9 05"},
        {"mm hh mm", "03 09 05"},  // only after the hour
        {"hh d.m", "09 7.3"},      // another group ends the hour's reach
        {"yy y yyy", "26 26 2026"},
        {"n:s.zzz z", "5:4.042 42"},
        {"ddd mmm", "ddd mmm"},                    // names are not ours: literal
        {"\"hh\" 'mm' at hh", "hh mm at 09"},      // quoted text is literal
        {"Q-w_k! \"open", "Q-w_k! open"},          // unknown letters, unclosed quote
        {"YYYY.MM.DD HH:NN", "2026.03.07 09:05"},  // either case
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDatePattern(c.pattern, kWhen), c.expected) << c.pattern;
}

TEST(ChatText, ControlCharactersBecomeBlanksSoNoLineCanBeForged) {
    struct Case {
        std::string in, shown, sent;
    };
    const Case cases[] = {
        // clang-format off
        {"hi\r\n2026.01.01 00:00:00 <Boss> fake", "hi  2026.01.01 00:00:00 <Boss> fake", "hi  2026.01.01 00:00:00 <Boss> fake"},
        {"a\tb\x7f" "c\xc2\x85" "d\xe2\x80\xa8" "e", "a b c d e", "a b c d e"},
        {"<b>bold</b> &amp; %s %1", "<b>bold</b> &amp; %s %1", "<b>bold</b> &amp; %s %1"},
        {"\x01 \t  ", "     ", ""},                                 // nothing but blanks: nothing sent
        {"  Привет\r\n", "  Привет  ", "Привет"},
        {"bad\xff", "bad\xef\xbf\xbd", "bad\xef\xbf\xbd"},          // malformed UTF-8
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlankControlCharacters(c.in), c.shown);
        EXPECT_EQ(TrimChatEntry(c.in), c.sent);
    }
}

TEST(ChatText, OneFormattingPassKeepsDirectivesInNamesAndTexts) {
    EXPECT_EQ(ChatLine("%s%1", "100% %d %s"), "<%s%1> 100% %d %s");
    EXPECT_EQ(ChatLine("", ""), "<> ");
    EXPECT_EQ(ChatColour(0xFF0000FFu), 0x0000FFu);
}

TEST(ChatText, NamesCompareWithoutCaseInBothAlphabets) {
    EXPECT_TRUE(SameNameIgnoringCase("Борис", "бОРИС"));
    EXPECT_TRUE(SameNameIgnoringCase("Ёжик Anna", "ёжик ANNA"));
    EXPECT_FALSE(SameNameIgnoringCase("Ежик", "Ёжик"));
    EXPECT_FALSE(SameNameIgnoringCase("Anna", "Anna "));
    EXPECT_EQ(LowerCaseName("ВАСЯ Pupkin"), "вася pupkin");
}

TEST(ChatLog, RecordsAreAppendedOneLineEachAndAMissingFileIsCreated) {
    testing::TempFolder folder;
    const std::string file = folder.File("chat.txt");
    EXPECT_EQ(AppendToChatLog(file, ChatLogRecord(kDefaultTimeStampPattern, kWhen, "<Anna> привет")), "");
    EXPECT_EQ(AppendToChatLog(file, ChatLogRecord("hh:mm", kWhen, "<Boris> hi")), "");
    EXPECT_EQ(folder.Read("chat.txt"), "2026.03.07 09:05:04 <Anna> привет\r\n09:05 <Boris> hi\r\n");
}

// A peer may send lines without end: past its bound the log keeps its newest
// half, from a whole record on, and goes on growing from there.
TEST(ChatLog, ALogPastItsBoundKeepsItsNewestRecords) {
    testing::TempFolder folder;
    const std::string file = folder.File("chat.txt");
    std::string all;
    for (int i = 0; i < 40; ++i) {
        const std::string record = "record " + std::to_string(100 + i) + "\r\n";  // 12 bytes
        all += record;
        ASSERT_EQ(AppendToChatLog(file, record, 100), "");
        const std::string log = folder.Read("chat.txt");
        ASSERT_LE(log.size(), 100u) << i;
        ASSERT_TRUE(all.ends_with(log)) << i;  // the newest records, whole and in order
        ASSERT_TRUE(log.starts_with("record ")) << i;
    }
    EXPECT_GE(folder.Read("chat.txt").size(), 48u);  // never cut below half the bound's worth
}

TEST(ChatLog, AFileThatCannotBeWrittenSaysWhyAndWritesNothing) {
    testing::TempFolder folder;
    const std::string locked = folder.File("locked");
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool privileged = AppendToChatLog(locked + "/probe", "x") == "";  // root writes anywhere
    for (const std::string& file : {folder.File("no/such/folder/chat.txt"), locked + "/chat.txt", locked}) {
        if (privileged && file.starts_with(locked + "/")) continue;
        const std::string error = AppendToChatLog(file, "line\r\n");
        EXPECT_TRUE(error.starts_with(file + ": ")) << error;
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace mv
