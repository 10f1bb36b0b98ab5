#include "support/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>

namespace mv {
namespace {
std::atomic<bool> leftAlone{false};
}

TFolderLock::TFolderLock(const std::string& folder) {
    const std::string name = folder + "/marvolt.running";
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    // The lock goes with the process: a copy that crashed leaves none behind.
    held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

TFolderLock::~TFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

void LeaveSharedFilesAlone(bool leave) { leftAlone = leave; }

bool SharedFilesLeftAlone() { return leftAlone; }

}  // namespace mv
