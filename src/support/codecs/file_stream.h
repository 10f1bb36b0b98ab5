#pragma once
// A named file as a stream, opened for reading or created for writing.
#include <cstdio>
#include <string>

#include "support/codecs/stream.h"

namespace mv {

class FileStream final : public Stream {
public:
    FileStream() = default;
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // False when the file cannot be opened or created, or is not a regular file.
    bool OpenRead(const std::string& path) { return Open(path, false); }
    bool Create(const std::string& path) { return Open(path, true); }

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;

    // Writes out what is buffered and closes; false when that fails.
    bool Close();

private:
    bool Open(const std::string& path, bool write);
    std::FILE* file_ = nullptr;
};

}  // namespace mv
