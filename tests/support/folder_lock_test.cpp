/*
 * Checks that only one holder at a time gets the lock on a folder, and that the lock is free again
 * once that holder is destroyed. It also checks that while the shared-files switch is on, settings
 * writes fail without changing the file or calling the failure reporter.
 */
#include "support/folder_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/temp_folder.h"
#include "support/text/profile_file.h"

namespace mv {
namespace {

using testing::TempFolder;

// Locks of one file taken through separate opens conflict as two programs' would.
TEST(FolderLock, OneCopyHoldsTheFolderUntilItEnds) {
    TempFolder dir;
    std::optional<TFolderLock> first(dir.Path().string());
    EXPECT_TRUE(first->Held());
    EXPECT_FALSE(TFolderLock(dir.Path().string()).Held()) << "a second copy";
    first.reset();
    EXPECT_TRUE(TFolderLock(dir.Path().string()).Held()) << "the first copy has ended";
    // A path that is not an existing folder still reports the lock as held.
    EXPECT_TRUE(TFolderLock(dir.File("no-such-folder")).Held()) << "nothing can be written there anyway";
}

TEST(FolderLock, ASecondCopyThatGoesOnWritesNoSettings) {
    TempFolder dir;
    TIniFile ini(dir.Write("m.INI", "[A]\nx=1\n"));
    int reports = 0;
    SetWriteFailureReporter([&](const std::string&) { ++reports; });
    LeaveSharedFilesAlone(true);
    EXPECT_FALSE(ini.WriteString("A", "x", "2"));
    EXPECT_FALSE(ini.WriteString("B", "y", "3"));
    LeaveSharedFilesAlone(false);
    EXPECT_EQ(dir.Read("m.INI"), "[A]\nx=1\n");
    EXPECT_EQ(reports, 0) << "the player was told at the start";
    // The reporter above captures a local counter by reference, so a do-nothing reporter replaces
    // it before the test returns.
    SetWriteFailureReporter([](const std::string&) {});
}

}  // namespace
}  // namespace mv
