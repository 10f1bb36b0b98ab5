/*
 * Tests TIniFile, which reads and writes sectioned key=value files, using real files in a
 * temporary folder. The read cases fix the lookup rules: sections and keys match regardless of
 * case, the first of two duplicate keys wins, and quotes and outer blanks are stripped. The write
 * cases require each call to change only the one affected line and keep every other byte,
 * including line endings and the file's own encoding. Reads must see writes made through another
 * object or process, and failed writes go to a process-wide reporter.
 */
#include "support/text/profile_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace mv {
namespace {

using testing::TempFolder;

// Each line sets up one rule checked below. A key before any section header belongs to no section,
// and blanks around a value are trimmed. Matching quotes of either kind are removed, but a lone
// opening quote stays part of the value. A line starting with ';' is a comment. A second header
// whose name differs only by case is never reached by lookups.
const char* const kSample =
    "stray=ignored\n"
    "[Main]\n"
    "Name = Value with spaces \n"
    "Empty=\n"
    "Quoted=\"  in quotes  \"\n"
    "Single='x'\n"
    "Half=\"open\n"
    "; comment=no\n"
    "Dup=first\n"
    "dup=second\n"
    "[main]\n"
    "Later=never seen\n"
    "[Other]\n"
    "Count=$10\n";

TEST(ProfileFile, ReadRules) {
    TempFolder dir;
    const TIniFile ini(dir.Write("a.ini", kSample));
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    // An empty value gives "" while a missing key gives nullopt. Of Dup and dup, only the first
    // line counts.
    for (const Case& c : {Case{"Main", "Name", "Value with spaces"},
                          {"MAIN", "name", "Value with spaces"},
                          {"Main", "Empty", ""},
                          {"Main", "Missing", std::nullopt},
                          {"Main", "Quoted", "  in quotes  "},
                          {"Main", "Single", "x"},
                          {"Main", "Half", "\"open"},
                          {"Main", "; comment", std::nullopt},
                          {"Main", "Dup", "first"},
                          {"main", "Later", std::nullopt},
                          {"", "stray", std::nullopt},
                          {"Nowhere", "Name", std::nullopt}}) {
        EXPECT_EQ(ini.Lookup(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini.ReadString("Main", "Empty", "default"), "");
    EXPECT_EQ(ini.ReadString("Main", "Missing", "default"), "default");
    // The '$' prefix marks hex, so $10 reads as 16.
    EXPECT_EQ(ini.ReadInteger("Other", "Count", 0), 16);
    // A value that does not parse as a number gives the default, just as a missing key does.
    EXPECT_EQ(ini.ReadInteger("Main", "Name", -3), -3);
    // Keys come in file order. The case duplicate dup, the comment line and keys under the later
    // [main] are not listed.
    EXPECT_EQ(ini.ReadSection("Main"), (std::vector<std::string>{"Name", "Empty", "Quoted", "Single", "Half", "Dup"}));
    // Each section appears once, spelled as first seen.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "Other"}));
}

TEST(ProfileFile, MissingFileReadsAsEmptyAndWriteCreatesIt) {
    TempFolder dir;
    // Opening a path that does not exist is not an error. The file is created by the first write
    // and holds just that section and key.
    TIniFile ini(dir.File("new.ini"));
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.ReadInteger("A", "B", 5), 5);
    ASSERT_TRUE(ini.WriteInteger("A", "B", 7));
    EXPECT_EQ(dir.Read("new.ini"), "[A]\nB=7\n");
    EXPECT_EQ(ini.ReadInteger("A", "B", 5), 7);
}

TEST(ProfileFile, WriteChangesOneLineAndKeepsEveryOtherByte) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // Case 1: section "a" finds [A] and key X finds "x = 1 ; keep". That line keeps its key text
    // "x " and gets "=9", so its trailing note goes. Case 2: a new key goes after the section's
    // last key, before the blank line. CRLF files get CRLF lines. A file without a final newline
    // gets one before anything is appended. In the last case the new value is stored in the file's
    // Windows-1251 bytes, not UTF-8.
    const Case cases[] = {
        {"; c\n[A]\nx = 1 ; keep\ny=2\n", "a", "X", "9", "; c\n[A]\nx =9\ny=2\n"},
        {"[A]\nx=1\n\n[B]\nz=3\n", "A", "y", "2", "[A]\nx=1\ny=2\n\n[B]\nz=3\n"},
        {"[A]\r\nx=1\r\n", "A", "x", "5", "[A]\r\nx=5\r\n"},
        {"[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"[A]\nx=1", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        {"[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
        {"[A]\nx=\xCF\xF0\xE8\n", "A", "y", "Ёж", "[A]\nx=\xCF\xF0\xE8\ny=\xA8\xE6\n"},  // a Windows-1251 file
    };
    for (const Case& c : cases) {
        TempFolder dir;
        TIniFile ini(dir.Write("a.ini", c.before));
        ASSERT_TRUE(ini.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(dir.Read("a.ini"), c.after) << c.before;
    }
}

// The file is not valid UTF-8, so it is read as Windows-1251 and the value comes back converted to
// UTF-8.
TEST(ProfileFile, Windows1251FileReadsAsUtf8) {
    TempFolder dir;
    const TIniFile ini(dir.Write("a.ini", "[A]\nx=\xCF\xF0\xE8\n"));
    EXPECT_EQ(ini.ReadString("A", "x", ""), "При");
}

// One damaged byte spoils only itself: the rest of a UTF-8 file stays UTF-8.
TEST(ProfileFile, EncodingIsDecidedForTheWholeFileAndBadBytesShowAsReplacements) {
    struct Case {
        const char* what;
        const char* content;
        const char* key;
        const char* value;
    };
    // Only the first file is converted as a whole. In the others, the valid UTF-8 around the bad
    // byte keeps the file UTF-8. A bad byte, a sequence cut off at the line end, or a stray
    // continuation byte each becomes one U+FFFD in the value read.
    const Case cases[] = {
        {"Windows-1251", "[A]\nx=\xCF\xF0\xE8\ny=\xEC\xE8\xF0\n", "y", "мир"},
        {"a bad byte in another line", "[A]\nx=a\xFF\ny=мир\n", "y", "мир"},
        {"a bad byte in the line", "[A]\nx=При\xFFвет\ny=мир\n", "x", "При\uFFFDвет"},
        {"a sequence cut at the line's end", "[A]\nx=Пр\xD0\ny=мир\n", "x", "Пр\uFFFD"},
        {"a stray continuation byte", "[A]\nx=\x80Да\n", "x", "\uFFFDДа"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const TIniFile ini(dir.Write("a.ini", c.content));
        EXPECT_EQ(ini.ReadString("A", c.key, ""), c.value) << c.what;
    }
    TempFolder dir;
    TIniFile ini(dir.Write("a.ini", "[A]\nx=Да\xFF\ny=1\n"));
    // The new value is written as UTF-8, matching how the file was judged, and the other line is
    // left byte for byte as it was.
    ASSERT_TRUE(ini.WriteString("A", "y", "Ёж"));
    EXPECT_EQ(dir.Read("a.ini"), "[A]\nx=Да\xFF\ny=Ёж\n") << "written as UTF-8, the bad byte kept";
}

TEST(ProfileFile, DeleteKeyAndEraseSection) {
    TempFolder dir;
    TIniFile ini(dir.Write("a.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n"));
    // DeleteKey removes only its one line. EraseSection removes the header and all of that
    // section's lines.
    ASSERT_TRUE(ini.DeleteKey("A", "x"));
    ASSERT_TRUE(ini.EraseSection("B"));
    EXPECT_EQ(dir.Read("a.ini"), "[A]\ny=2\n");
}

TEST(ProfileFile, ReadSeesChangesMadeBehindItsBack) {
    TempFolder dir;
    const TIniFile ini(dir.Write("a.ini", "[A]\nx=1\n"));
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1);
    // A second object writes to the same path. The first object then reads 2, so reads never serve
    // the content seen at an earlier read.
    TIniFile other(dir.File("a.ini"));
    ASSERT_TRUE(other.WriteInteger("A", "x", 2));
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 2);
}

TEST(ProfileFile, FailedWriteIsReportedOnceAndReturnsFalse) {
    TempFolder dir;
    std::vector<std::string> reports;
    // The reporter is global, so it is reset to a no-op at the end. Otherwise later failures would
    // push into this test's vector after it is gone.
    SetWriteFailureReporter([&](const std::string& file) { reports.push_back(file); });
    TIniFile ini(dir.File("no-such-folder/a.ini"));
    EXPECT_FALSE(ini.WriteString("A", "x", "1"));
    EXPECT_FALSE(ini.WriteString("A", "y", "1"));
    // Two failed writes to the same path produce a single report.
    EXPECT_EQ(reports, std::vector<std::string>{dir.File("no-such-folder/a.ini")});
    SetWriteFailureReporter([](const std::string&) {});
}

TEST(ProfileFile, TwoProgramsWritingAtOnceLoseNothing) {
    TempFolder dir;
    const std::string path = dir.Write("a.ini", "[Shared]\n");
    constexpr int kWrites = 40;
    // fork makes two processes that each write 40 distinct keys through their own object. Any
    // write that lost the other process's lines would show up as a missing key below.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    TIniFile ini(path);
    const char* who = child == 0 ? "child" : "parent";
    for (int i = 0; i < kWrites; ++i) ini.WriteInteger("Shared", who + std::to_string(i), i);
    // _exit ends the child without running test teardown or atexit handlers, so results are
    // reported only by the parent.
    if (child == 0) ::_exit(0);
    int status = 0;
    // After the child is reaped, the parent must find all 80 keys with their values.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(ini.ReadInteger("Shared", "child" + std::to_string(i), -1), i);
        EXPECT_EQ(ini.ReadInteger("Shared", "parent" + std::to_string(i), -1), i);
    }
}

}  // namespace
}  // namespace mv
