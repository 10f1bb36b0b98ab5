#include "support/text/chat_log.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mv {

std::string ChatLogRecord(std::string_view pattern, const DateTimeParts& when, std::string_view line) {
    std::string record = FormatDatePattern(pattern, when);
    record += ' ';
    record.append(line);
    record += "\r\n";
    return record;
}

std::string AppendToChatLog(const std::string& fileName, std::string_view record) {
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return fileName + ": " + std::strerror(errno);
    std::string error;
    if (::flock(fd, LOCK_EX) != 0) error = std::strerror(errno);
    std::size_t done = 0;
    while (error.empty() && done < record.size()) {
        const ssize_t n = ::write(fd, record.data() + done, record.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = std::strerror(n < 0 ? errno : EIO);
        else done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    return error.empty() ? error : fileName + ": " + error;
}

}  // namespace mv
