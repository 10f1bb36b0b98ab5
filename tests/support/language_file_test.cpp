/*
 * Tests the language file reader on a settings file written to a temporary folder. It covers
 * choosing the section named by Default, text lookup with | turned into CR LF, numbered intro
 * blocks, file names resolved under the program folder, and storing a new choice. It also checks
 * that a file listing no languages ends the process, the global lookup with and without a loaded
 * language, the shipped settings file, and how the default settings-file name comes from a program
 * path.
 */
#include "support/language_file.h"

#include <gtest/gtest.h>

#include "support/app_paths.h"
#include "support/temp_folder.h"
#include "support/win1251.h"

namespace mv {
namespace {

using testing::TempFolder;

// Default=1 selects English. Text 101 is present but empty, and intro block 1 starts at 200 with
// three lines but lacks 201. Block 2 has a start and no count, and the image keys cover a relative
// backslash path, an absolute path and an empty value.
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
    EXPECT_EQ(lang.GetText(100, "d"), "Two\r\nlines\r\nhere");
    EXPECT_EQ(lang.GetTextRaw(100, "d"), "Two|lines|here");
    EXPECT_EQ(lang.GetText(101, "default"), "");           // present but empty
    EXPECT_EQ(lang.GetText(999, "a|b"), "a\r\nb");          // the default converts too
    EXPECT_EQ(lang.GetTextRaw(999, "a|b"), "a|b");
}

TEST(LanguageFile, IntroBlocks) {
    TempFolder dir;
    TLanguageFile lang(dir.Write("m.INI", kTwoLanguages));
    std::vector<std::string> lines{"old"};
    lang.LoadIntro(1, lines);
    // The block replaces the old contents, and a missing id inside the range gets a fixed fallback
    // line.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "Ошибка", "three"}));
    lines = {"old"};
    lang.LoadIntro(2, lines);  // no CountIntro2: untouched
    lang.LoadIntro(3, lines);
    EXPECT_EQ(lines, std::vector<std::string>{"old"});
}

TEST(LanguageFile, FileNamesResolveAgainstTheProgramFolder) {
    TempFolder dir;
    TLanguageFile lang(dir.Write("m.INI", kTwoLanguages));
    // Backslashes become slashes and relative names are joined to ProgramFolder; absolute names
    // are kept, and an empty or absent key gives an empty string.
    EXPECT_EQ(lang.GetImageFile(0), ProgramFolder() + "/pics/title.bmp");
    EXPECT_EQ(lang.GetImageFile(4), "/abs/x.bmp");
    EXPECT_EQ(lang.GetImageFile(5), "");
    EXPECT_EQ(lang.GetImageFile(6), "");
    EXPECT_EQ(lang.GetDimFile(), ProgramFolder() + "/dim.dat");
    // The file names no help file, so a default name under the program folder is returned.
    EXPECT_EQ(lang.GetHelpFile(), ProgramFolder() + "/marvolt.hlp");
}

TEST(LanguageFile, DefaultOutsideTheListGivesDefaultsEverywhere) {
    TempFolder dir;
    TLanguageFile lang(dir.Write("m.INI", "[Languages]\nCount=1\nDefault=4\n0=Russian\n[Russian]\n100=x\nImage=a.bmp\n"));
    EXPECT_EQ(lang.CurrentSection(), "");
    EXPECT_EQ(lang.GetText(100, "default"), "default");
    EXPECT_EQ(lang.GetImageFile(0), "");
    EXPECT_EQ(lang.GetHelpFile(), ProgramFolder() + "/marvolt.hlp");
}

TEST(LanguageFile, SetLanguageStoresTheChoiceAndIgnoresBadIndexes) {
    TempFolder dir;
    const std::string file = dir.Write("m.INI", kTwoLanguages);
    TLanguageFile lang(file);
    const std::string before = dir.Read("m.INI");
    // Indexes outside 0 to Count-1 are ignored, and the file stays byte for byte as it was.
    lang.SetLanguage(2);
    lang.SetLanguage(-1);
    EXPECT_EQ(dir.Read("m.INI"), before);
    lang.SetLanguage(0);
    EXPECT_EQ(lang.GetText(100, ""), "Привет");
    EXPECT_EQ(TIniFile(file).ReadInteger("Languages", "Default", -1), 0);
}

TEST(LanguageFile, NoLanguagesEndsTheProgramWithCode7) {
    TempFolder dir;
    for (const char* content : {"", "[Languages]\nCount=0\n", "[Languages]\nCount=-2\n"}) {
        const std::string file = dir.Write("m.INI", content);
        // EXPECT_EXIT runs each load in a child process; a missing file exits with the same code,
        // with any message.
        EXPECT_EXIT(CreateLanguage(file), ::testing::ExitedWithCode(kExitNoLanguages), "lists no languages");
    }
    EXPECT_EXIT(CreateLanguage(dir.File("missing.INI")), ::testing::ExitedWithCode(kExitNoLanguages), "");
}

TEST(LanguageFile, GlobalLookupFallsBackToDefaultsWithoutALanguage) {
    FreeLanguage();
    EXPECT_EQ(GetText(1000, "Мар|волт"), "Мар\r\nволт");
    TempFolder dir;
    CreateLanguage(dir.Write("m.INI", kTwoLanguages));
    EXPECT_EQ(GetText(100, ""), "Two\r\nlines\r\nhere");
    FreeLanguage();
}

TEST(LanguageFile, ShippedSettingsFileHasTheRussianTexts) {
    TLanguageFile lang(ProgramFolder() + "/marvolt.INI");
    EXPECT_EQ(lang.CurrentSection(), "Russian");
    EXPECT_EQ(lang.GetText(1000, ""), "Марволт");
    for (int id = 1111; id <= 1130; ++id) {
        const std::string name = lang.GetText(id, "");
        EXPECT_FALSE(name.empty()) << id;
        // Each name must fit in 13 bytes once converted, a limit that the UTF-8 form at two bytes
        // per Cyrillic letter would not show.
        EXPECT_LE(Utf8ToWin1251(name).size(), 13u) << id;
    }
}

TEST(AppPaths, DefaultIniName) {
    struct Case { const char* exe; const char* ini; };
    // A dot in a folder name is not an extension, and only the last extension is replaced.
    for (const Case& c : {Case{"/games/mv", "mv.INI"}, {"/games/mv.exe", "mv.INI"}, {"/a.b/mv", "mv.INI"},
                          {"mv.x.y", "mv.x.INI"}, {"/games/marvolt", "marvolt.INI"}}) {
        EXPECT_EQ(DefaultIniNameFor(c.exe), c.ini) << c.exe;
    }
    EXPECT_EQ(GetDefaultIniName(), "test_support.INI");
    EXPECT_EQ(ProgramFile("data\\dim.dat"), ProgramFolder() + "/data/dim.dat");
    // An empty name stays empty rather than becoming the program folder.
    EXPECT_EQ(ProgramFile(""), "");
}

}  // namespace
}  // namespace mv
