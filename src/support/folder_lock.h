#pragma once
// One copy of the game per program folder: the first copy holds a lock on a
// file in the folder for as long as it runs. A second copy started there sees
// the lock; if its player goes on anyway, it leaves the shared files (settings,
// autosave, record table, chat log) alone, so that it never writes the first copy's.
#include <string>

namespace mv {

class TFolderLock {
public:
    // Tries to take the lock of `folder` without waiting. A folder where the
    // lock file cannot be made (read-only) counts as held: nothing can be
    // written there by either copy anyway.
    explicit TFolderLock(const std::string& folder);
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // False when another copy holds the folder.
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = true;
};

// Set in a second copy whose player chose to go on: settings, autosave, record
// table and chat log are then never written.
void LeaveSharedFilesAlone(bool leave);
bool SharedFilesLeftAlone();

}  // namespace mv
