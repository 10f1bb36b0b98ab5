#include "support/codecs/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

FileStream::~FileStream() { Close(); }

// A name in a folder the player fills may be a pipe or a device: opening one
// would wait for a writer, so the name is opened without waiting and kept only
// when it is a regular file.
bool FileStream::Open(const std::string& path, bool write) {
    Close();
    const int flags = write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    const int blocking = ::fcntl(fd, F_GETFL) & ~O_NONBLOCK;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, blocking) != 0 ||
        !(file_ = ::fdopen(fd, write ? "wb" : "rb"))) {
        ::close(fd);
        return false;
    }
    return true;
}

size_t FileStream::Read(void* buffer, size_t count) {
    return file_ && count > 0 ? std::fread(buffer, 1, count, file_) : 0;
}

size_t FileStream::Write(const void* buffer, size_t count) {
    return file_ && count > 0 ? std::fwrite(buffer, 1, count, file_) : 0;
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
    if (!file_) return -1;
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    if (fseeko(file_, static_cast<off_t>(offset), whence) != 0) return -1;
    return static_cast<int64_t>(ftello(file_));
}

bool FileStream::Close() {
    if (!file_) return true;
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

}  // namespace mv
