/*
 * Wraps a C stdio FILE as a Stream; while no file is open every call reports nothing moved or -1,
 * and the destructor closes the file.
 */
#include "support/file_stream.h"

namespace mv {

FileStream::~FileStream() { Close(); }

bool FileStream::Open(const std::string& path, const char* mode) {
    // Any file already held is closed first, so its handle is released before the new one is
    // opened.
    Close();
    file_ = std::fopen(path.c_str(), mode);
    return file_ != nullptr;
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
    // The pointer is dropped even when fclose fails, because the FILE may not be used after fclose
    // in either case.
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

}  // namespace mv
