#include "support/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace mv {

namespace {

// A fresh file beside `path`. Its name does not grow with the target's, so a
// target whose name fills a folder entry still gets one.
int CreateTempBeside(const std::string& path, std::string& temp) {
    const auto slash = path.rfind('/');
    temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".mvtmpXXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    temp.assign(name.data());
    if (fd >= 0) ::fchmod(fd, 0644);  // mkstemp makes it private; the file it replaces was not
    return fd;
}

bool WriteAll(int fd, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;  // a write that takes nothing would never end
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::error_code TryWriteFileAtomically(const std::string& path, std::string_view content) {
    std::string temp;
    const int fd = CreateTempBeside(path, temp);
    if (fd < 0) return {errno, std::generic_category()};
    int fault = WriteAll(fd, content) && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && fault == 0) fault = errno;
    if (fault == 0 && ::rename(temp.c_str(), path.c_str()) != 0) fault = errno;
    if (fault != 0) {
        ::unlink(temp.c_str());
        return {fault, std::generic_category()};
    }
    return {};
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    return !TryWriteFileAtomically(path, content);
}

}  // namespace mv
