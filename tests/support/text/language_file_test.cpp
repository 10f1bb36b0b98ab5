/*
 * Tests TLanguageFile, each test on a settings file written into its own TempFolder. It checks how
 * the [Languages] section's Count and Default choose the current language, and how a text is
 * looked up with '|' turned into CR LF. It also checks intro blocks, image, dim and help file
 * names resolved against the program folder, and that reloading replaces the lists. Choosing a
 * language must store Default in the file. A missing or damaged file must end the program with
 * kExitNoLanguages after telling the player why, and a missing section must fall back to another
 * language. The global GetText is checked with and without a language, between FreeLanguage calls.
 */
#include "support/text/language_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/app_paths.h"
#include "support/temp_folder.h"
#include "support/text/win1251.h"

namespace mv {
namespace {

using testing::TempFolder;

// Default=1 makes English current. Its intro 1 starts at 200 with 3 lines but lacks key 201. Intro
// 2 has no count. Image5 is empty.
const char* const kTwoLanguages =
    "[Languages]\nCount=2\nDefault=1\n0=Russian\n1=English\n"
    "[Russian]\nTitle=Русский\n100=Привет\n"
    "[English]\nTitle=English\n100=Two|lines|here\n101=\n"
    "FirstIDIntro1=200\nCountIntro1=3\n200=one\n202=three\n"
    "FirstIDIntro2=200\n"
    "Image=pics\\title.bmp\nImage4=/abs/x.bmp\nImage5=\ndim.dat=dim.dat\n";

TEST(LanguageFile, SelectsTheDefaultLanguageAndLooksUpTexts) {
    TempFolder dir;
    TLanguageFile lang(dir.Write("m.INI", kTwoLanguages));
    EXPECT_EQ(lang.Titles(), (std::vector<std::string>{"Русский", "English"}));
    EXPECT_EQ(lang.CurrentSection(), "English");
    // GetText turns each '|' into CR LF; GetTextRaw returns the stored text as is.
    EXPECT_EQ(lang.GetText(100, "d"), "Two\r\nlines\r\nhere");
    EXPECT_EQ(lang.GetTextRaw(100, "d"), "Two|lines|here");
    EXPECT_EQ(lang.GetText(101, "default"), "");    // present but empty
    EXPECT_EQ(lang.GetText(999, "a|b"), "a\r\nb");  // the default converts too
    EXPECT_EQ(lang.GetTextRaw(999, "a|b"), "a|b");
}

TEST(LanguageFile, IntroBlocks) {
    TempFolder dir;
    TLanguageFile lang(dir.Write("m.INI", kTwoLanguages));
    std::vector<std::string> lines{"old"};
    lang.LoadIntro(1, lines);
    // The whole list is replaced: the missing 201 becomes "Ошибка" and "old" is gone.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "Ошибка", "three"}));
    lines = {"old"};
    // Without a CountIntro key, as for blocks 2 and 3, LoadIntro leaves the lines as they were.
    lang.LoadIntro(2, lines);  // no CountIntro2: untouched
    lang.LoadIntro(3, lines);
    EXPECT_EQ(lines, std::vector<std::string>{"old"});
}

TEST(LanguageFile, FileNamesResolveAgainstTheProgramFolder) {
    TempFolder dir;
    TLanguageFile lang(dir.Write("m.INI", kTwoLanguages));
    // Index 0 reads the key "Image". Its relative path turns backslashes into slashes after the
    // program folder. An absolute path stays as given, and an empty value or a missing key gives
    // "".
    EXPECT_EQ(lang.GetImageFile(0), ProgramFolder() + "/pics/title.bmp");
    EXPECT_EQ(lang.GetImageFile(4), "/abs/x.bmp");
    EXPECT_EQ(lang.GetImageFile(5), "");
    EXPECT_EQ(lang.GetImageFile(6), "");
    // The help file falls back to marvolt.hlp in the program folder when the file names none.
    EXPECT_EQ(lang.GetDimFile(), ProgramFolder() + "/dim.dat");
    EXPECT_EQ(lang.GetHelpFile(), ProgramFolder() + "/marvolt.hlp");
}

TEST(LanguageFile, DefaultOutsideTheListGivesDefaultsEverywhere) {
    TempFolder dir;
    TLanguageFile lang(
        dir.Write("m.INI", "[Languages]\nCount=1\nDefault=4\n0=Russian\n[Russian]\n100=x\nImage=a.bmp\n"));
    // Default=4 lies outside the single language, so no section is current and every lookup gives
    // its default.
    EXPECT_EQ(lang.CurrentSection(), "");
    EXPECT_EQ(lang.GetText(100, "default"), "default");
    EXPECT_EQ(lang.GetImageFile(0), "");
    EXPECT_EQ(lang.GetHelpFile(), ProgramFolder() + "/marvolt.hlp");
}

TEST(LanguageFile, ADamagedCountListsABoundedNumberOfLanguages) {
    TempFolder dir;
    TLanguageFile lang(dir.Write("m.INI",
                                 "[Languages]\nCount=2147483647\nDefault=1\n0=Russian\n1=English\n"
                                 "[Russian]\nTitle=Русский\n[English]\nTitle=English\n100=hi\n"));
    // A Count of INT32_MAX is bounded: at least the two listed languages appear and at most 64
    // titles.
    ASSERT_GE(lang.Titles().size(), 2u);
    EXPECT_LE(lang.Titles().size(), 64u);
    EXPECT_EQ(lang.Titles()[1], "English");
    EXPECT_EQ(lang.GetText(100, ""), "hi");
}

// A second read lists what the file lists now, nothing left from the first.
TEST(LanguageFile, LoadingAgainReplacesTheListsAndTheCurrentLanguage) {
    TempFolder dir;
    TLanguageFile lang(dir.Write("m.INI", kTwoLanguages));
    lang.LoadLanguages();
    EXPECT_EQ(lang.Sections(), (std::vector<std::string>{"Russian", "English"}));
    EXPECT_EQ(lang.Titles(), (std::vector<std::string>{"Русский", "English"}));

    // The file is rewritten under the same object; LoadLanguages must read it afresh.
    dir.Write("m.INI", "[Languages]\nCount=1\nDefault=3\n0=German\n[German]\nTitle=Deutsch\n100=Hallo\n");
    lang.LoadLanguages();
    EXPECT_EQ(lang.Sections(), std::vector<std::string>{"German"});
    EXPECT_EQ(lang.Titles(), std::vector<std::string>{"Deutsch"});
    // Default now lies outside the list: no language is current any more.
    EXPECT_EQ(lang.CurrentSection(), "");
    EXPECT_EQ(lang.GetText(100, "default"), "default");
}

TEST(LanguageFile, SetLanguageStoresTheChoiceAndIgnoresBadIndexes) {
    TempFolder dir;
    const std::string file = dir.Write("m.INI", kTwoLanguages);
    TLanguageFile lang(file);
    const std::string before = dir.Read("m.INI");
    // Indexes 2 and -1 are outside the two languages and must leave the file byte for byte
    // unchanged.
    lang.SetLanguage(2);
    lang.SetLanguage(-1);
    EXPECT_EQ(dir.Read("m.INI"), before);
    lang.SetLanguage(0);
    EXPECT_EQ(lang.GetText(100, ""), "Привет");
    // Choosing 0 both switches the texts to Russian and writes Default=0 to the file.
    EXPECT_EQ(TIniFile(file).ReadInteger("Languages", "Default", -1), 0);
}

// The player is told which file is at fault and what it lacks, in both languages, before the end.
TEST(LanguageFile, NoLanguagesIsExplainedThenEndsTheProgramWithCode7) {
    enum class Shape { Content, Missing, Folder, SymlinkLoop };
    struct Case {
        Shape shape;
        const char* content;
        const char* what;
    };
    // The expected reasons are regular expressions, hence the escaped brackets; the symlink points
    // at itself, so opening fails with a reason in parentheses.
    const Case cases[] = {
        {Shape::Content, "; nothing\n", "has no \\[Languages\\] section"},
        {Shape::Content, "[Languages]\nCount=0\n", "gives no number of languages"},
        {Shape::Content, "[Languages]\nCount=-2\n0=Russian\n", "gives no number of languages"},
        {Shape::Missing, nullptr, "is missing"},
        {Shape::Folder, nullptr, "is a folder or something else, not a file"},
        {Shape::SymlinkLoop, nullptr, "cannot be opened \\(.+\\)"},
    };
    // EXPECT_EXIT matches the dying child's stderr: a "told:" line naming the file, a blank line,
    // then the file name and the reason.
    const TellPlayer tell = [](const std::string& text) { std::fprintf(stderr, "told: %s\n", text.c_str()); };
    for (const Case& c : cases) {
        TempFolder dir;
        // Only Content cases write the file; the others leave it missing or put a folder or a
        // looping symlink in its place.
        const std::string file = c.shape == Shape::Content ? dir.Write("m.INI", c.content) : dir.File("m.INI");
        if (c.shape == Shape::Folder) std::filesystem::create_directory(file);
        if (c.shape == Shape::SymlinkLoop) std::filesystem::create_symlink("m.INI", file);
        EXPECT_EXIT(CreateLanguage(file, tell), ::testing::ExitedWithCode(kExitNoLanguages),
                    std::string("told: .*m\\.INI.*\n\n.*m\\.INI ") + c.what)
            << c.what;
    }
}

// Without the chosen language's section the other language speaks, and says so;
// the stored choice is left for when the section comes back.
TEST(LanguageFile, MissingSectionOfTheChosenLanguageFallsBackToAnother) {
    struct Case {
        const char* what;
        const char* content;
        const char* current;
        const char* missing;
        const char* told;  // a part of the text that says so, or "" for none
    };
    // If English is chosen but absent, Russian speaks and says so. If the unchosen section is
    // missing, nothing is told. If no section exists, Russian stays current but built-in texts are
    // shown.
    const Case cases[] = {
        // clang-format off
        {"chosen one missing", "[Languages]\nCount=2\nDefault=1\n0=Russian\n1=English\n[Russian]\nTitle=Русский\n100=Да\n", "Russian", "English", "нет раздела языка [English]. Игра говорит на языке «Русский»."},
        {"the other one missing", "[Languages]\nCount=2\nDefault=0\n0=Russian\n1=English\n[Russian]\n100=Да\n", "Russian", "", ""},
        {"none there", "[Languages]\nCount=2\nDefault=0\n0=Russian\n1=English\n", "Russian", "Russian", "нет раздела языка [Russian]. Показаны встроенные тексты."},
        // clang-format on
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string file = dir.Write("m.INI", c.content);
        const TLanguageFile lang(file);
        EXPECT_EQ(lang.CurrentSection(), c.current) << c.what;
        EXPECT_EQ(lang.MissingSection(), c.missing) << c.what;
        const std::string told = MissingSectionText(lang);
        // An empty expected text means no message at all; otherwise the message must contain the
        // file's path followed by it.
        if (*c.told) {
            EXPECT_NE(told.find(file + " " + c.told), std::string::npos) << told;
        } else {
            EXPECT_EQ(told, "") << c.what;
        }
        // Text 100 is read only where the current section exists; in the last case it does not.
        if (lang.SectionExists(c.current)) {
            EXPECT_EQ(lang.GetText(100, ""), "Да") << c.what;
        }
        // Falling back writes nothing, so the stored Default survives until the section returns.
        EXPECT_EQ(dir.Read("m.INI"), c.content) << "nothing written: " << c.what;
    }
}

TEST(LanguageFile, GlobalLookupFallsBackToDefaultsWithoutALanguage) {
    // Freeing first drops any language left by another test, so the default is returned, its '|'
    // converted.
    FreeLanguage();
    EXPECT_EQ(GetText(1000, "Мар|волт"), "Мар\r\nволт");
    TempFolder dir;
    CreateLanguage(dir.Write("m.INI", kTwoLanguages));
    EXPECT_EQ(GetText(100, ""), "Two\r\nlines\r\nhere");
    // The language is freed again so later tests start without one.
    FreeLanguage();
}

// Reads the settings file shipped beside the program, not a written one.
TEST(LanguageFile, ShippedSettingsFileHasTheRussianTexts) {
    TLanguageFile lang(ProgramFolder() + "/marvolt.INI");
    EXPECT_EQ(lang.CurrentSection(), "Russian");
    EXPECT_EQ(lang.GetText(1000, ""), "Марволт");
    for (int id = 1111; id <= 1130; ++id) {
        const std::string name = lang.GetText(id, "");
        EXPECT_FALSE(name.empty()) << id;
        // Each of ids 1111 to 1130 must be non-empty and at most 13 bytes once converted to
        // Windows-1251.
        EXPECT_LE(Utf8ToWin1251(name).size(), 13u) << id;
    }
}

TEST(AppPaths, DefaultIniName) {
    struct Case {
        const char* exe;
        const char* ini;
    };
    // Only the file name's last extension is replaced by ".INI"; dots in folder names are ignored,
    // and "mv.x.y" keeps "mv.x".
    for (const Case& c : {Case{"/games/mv", "mv.INI"},
                          {"/games/mv.exe", "mv.INI"},
                          {"/a.b/mv", "mv.INI"},
                          {"mv.x.y", "mv.x.INI"},
                          {"/games/marvolt", "marvolt.INI"}}) {
        EXPECT_EQ(DefaultIniNameFor(c.exe), c.ini) << c.exe;
    }
    // The test program's own name gives the default name, and ProgramFile turns backslashes into
    // slashes but returns "" for an empty name.
    EXPECT_EQ(GetDefaultIniName(), "test_support.INI");
    EXPECT_EQ(ProgramFile("data\\dim.dat"), ProgramFolder() + "/data/dim.dat");
    EXPECT_EQ(ProgramFile(""), "");
}

}  // namespace
}  // namespace mv
