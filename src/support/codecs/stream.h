#pragma once
// A byte stream with a position, as the compressed container reads and writes
// it: a file or a block of memory.
#include <cstddef>
#include <cstdint>

namespace mv {

enum class SeekOrigin { Begin, Current, End };

class Stream {
public:
    virtual ~Stream() = default;

    // Both return how many bytes moved; fewer than asked means the end or a failure.
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t count) = 0;

    // The new position, or -1 when the stream cannot get there.
    virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, SeekOrigin::Current); }

    // The whole length, the position unchanged; -1 when it cannot be had.
    int64_t Size() {
        const int64_t here = Position();
        if (here < 0) return -1;
        const int64_t end = Seek(0, SeekOrigin::End);
        if (Seek(here, SeekOrigin::Begin) != here) return -1;
        return end;
    }
};

}  // namespace mv
