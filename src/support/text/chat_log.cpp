#include "support/text/chat_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mv {

std::string ChatLogRecord(std::string_view pattern, const DateTimeParts& when, std::string_view line) {
    std::string record = FormatDatePattern(pattern, when);
    record += ' ';
    record.append(line);
    record += "\r\n";
    return record;
}

namespace {

// Empty on success, else what failed.
std::string WriteAll(int fd, const char* data, std::size_t size, off_t at) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = at < 0 ? ::write(fd, data + done, size - done)
                                 : ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::strerror(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    return std::string();
}

// Keeps the newest half of a log past its bound, from the first whole record
// on. Done in place, under the lock the caller holds, so that writers waiting
// for it append to this same file; a second descriptor, because writes through
// one opened for appending always go to the end.
std::string CutToNewestHalf(const std::string& fileName, int lockedFd, std::size_t mostBytes) {
    struct stat info {};
    if (::fstat(lockedFd, &info) != 0) return std::strerror(errno);
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size <= mostBytes) return std::string();
    const int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    std::string kept(mostBytes / 2, '\0');
    std::string error;
    const ssize_t got = ::pread(fd, kept.data(), kept.size(), static_cast<off_t>(size - kept.size()));
    if (got != static_cast<ssize_t>(kept.size())) error = got < 0 ? std::strerror(errno) : "the log changed while cut";
    if (error.empty()) {
        const std::size_t lineStart = kept.find('\n');
        kept.erase(0, lineStart == std::string::npos ? kept.size() : lineStart + 1);
        error = WriteAll(fd, kept.data(), kept.size(), 0);
        if (error.empty() && ::ftruncate(fd, static_cast<off_t>(kept.size())) != 0) error = std::strerror(errno);
    }
    ::close(fd);
    return error;
}

}  // namespace

std::string AppendToChatLog(const std::string& fileName, std::string_view record, std::size_t mostBytes) {
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return fileName + ": " + std::strerror(errno);
    std::string error;
    if (::flock(fd, LOCK_EX) != 0) error = std::strerror(errno);
    if (error.empty()) error = WriteAll(fd, record.data(), record.size(), -1);
    if (error.empty()) error = CutToNewestHalf(fileName, fd, mostBytes);
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    return error.empty() ? error : fileName + ": " + error;
}

}  // namespace mv
