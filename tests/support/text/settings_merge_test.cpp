/*
 * Tests MergeSettings, which combines the player's existing settings text with the file shipped by
 * a new build, and UpdateSettingsFile, which applies the result to the file on disk. The new file
 * supplies texts and build data. From the old file only some things survive: whole sections the
 * new file lacks, the chosen language, and some keys added to sections both files share. Each
 * merge result is checked to be a fixed point, so merging it again with the same fresh file gives
 * the same text.
 */
#include "support/text/settings_merge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace mv {
namespace {

using testing::TempFolder;

// A new build's file: texts and build data, the language list with its default.
const std::string kFresh =
    "; texts\n"
    "[Languages]\nCount=2\nDefault=0\n0=Russian\n1=English\n\n"
    "[Music]\nCount=1\n0=march.mid\n\n"
    "; web\n[Urls]\nSite=\n\n"
    "[Russian]\n1=Новый текст\n";

TEST(SettingsMerge, KeepsThePlayersSettingsAndTakesTheNewBuildData) {
    struct Case {
        const char* name;
        std::optional<std::string> old;
        std::string merged;
        bool damaged = false;
    };
    // Sections the new file lacks are appended after a blank line, with the comments that stood
    // before them. For the language, only the old default line survives, in its own spelling
    // "default = 1"; the old Count and list are replaced. The old SoundFont key joins the new
    // [Music], but HallOfFame is dropped. An old file with NUL bytes is ignored and flagged as
    // damaged. A Windows-1251 old file is converted, and a final line break is added where it was
    // missing.
    const Case cases[] = {
        {"first build", std::nullopt, kFresh},
        {"a changed text",
         "; texts\n[Languages]\nCount=2\nDefault=0\n0=Russian\n1=English\n\n[Music]\nCount=1\n0=march.mid\n\n"
         "[Russian]\n1=Старый текст\n",
         kFresh},
        {"a player setting in a section of its own",
         "[Russian]\n1=Старый текст\n[Preferences]\nPlayerName=Вася\n\n; note\n[Network]\nAddress=10.0.0.7\n",
         kFresh + "\n[Preferences]\nPlayerName=Вася\n\n; note\n[Network]\nAddress=10.0.0.7\n"},
        {"the chosen language", "[Languages]\nCount=1\ndefault = 1\n0=Russian\n",
         "; texts\n[Languages]\nCount=2\ndefault = 1\n0=Russian\n1=English\n\n"
         "[Music]\nCount=1\n0=march.mid\n\n; web\n[Urls]\nSite=\n\n[Russian]\n1=Новый текст\n"},
        {"a sound font the player named, in a section the new file has without it",
         "[Music]\nCount=1\n0=old.mid\nSoundFont=/usr/share/sounds/sf2/my.sf2\n",
         "; texts\n[Languages]\nCount=2\nDefault=0\n0=Russian\n1=English\n\n"
         "[Music]\nCount=1\n0=march.mid\nSoundFont=/usr/share/sounds/sf2/my.sf2\n\n; web\n[Urls]\nSite=\n\n"
         "[Russian]\n1=Новый текст\n"},
        {"a key the new file dropped", "[Urls]\nSite=\nHallOfFame=http://old.example/\n", kFresh},
        {"a damaged old file", "[Preferences]\nPlayerName=Вася\n" + std::string(3, '\0'), kFresh, true},
        {"a Windows-1251 old file, no line break at its end",
         std::string("[Preferences]\r\nPlayerName=\xC2\xE0\xF1\xFF"), kFresh + "\n[Preferences]\r\nPlayerName=Вася\n"},
    };
    for (const Case& c : cases) {
        const MergedSettings merged = MergeSettings(c.old, kFresh);
        EXPECT_EQ(merged.content, c.merged) << c.name;
        EXPECT_EQ(merged.oldDamaged, c.damaged) << c.name;
        // The next build with the same file changes nothing.
        EXPECT_EQ(MergeSettings(merged.content, kFresh).content, merged.content) << c.name;
    }
}

TEST(SettingsMerge, UpdatesTheFileBesideTheProgram) {
    TempFolder dir;
    const std::string fresh = dir.Write("new.INI", kFresh);
    const std::string target = dir.File("marvolt.INI");
    // There is no target yet, so the fresh file is copied as is.
    EXPECT_EQ(UpdateSettingsFile(fresh, target), SettingsUpdate::Copied);
    EXPECT_EQ(dir.Read("marvolt.INI"), kFresh);

    // Nothing new: the file is left as it is, not written again.
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    EXPECT_EQ(UpdateSettingsFile(fresh, target), SettingsUpdate::Merged);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // An unchanged inode shows the target was not replaced by a new file, even though the result
    // is still reported as Merged.
    EXPECT_EQ(after.st_ino, before.st_ino);

    // NUL bytes make the target damaged, so it is overwritten with the fresh text.
    dir.Write("marvolt.INI", std::string("\0\0", 2));
    EXPECT_EQ(UpdateSettingsFile(fresh, target), SettingsUpdate::ReplacedDamaged);
    EXPECT_EQ(dir.Read("marvolt.INI"), kFresh);

    // A missing fresh file is thrown as an error, not reported as a status.
    EXPECT_THROW(UpdateSettingsFile(dir.File("missing.INI"), target), std::runtime_error);

    // A file that cannot be read is replaced as well (a user who reads every file cannot try it).
    std::filesystem::permissions(target, std::filesystem::perms::none);
    // Whether removing every permission really blocks reading depends on the user running the
    // test, so the ifstream probe decides if the check runs.
    if (!std::ifstream(target).good()) {
        EXPECT_EQ(UpdateSettingsFile(fresh, target), SettingsUpdate::ReplacedDamaged);
        EXPECT_EQ(dir.Read("marvolt.INI"), kFresh);
    }
}

}  // namespace
}  // namespace mv
