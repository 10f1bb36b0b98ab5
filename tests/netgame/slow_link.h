#pragma once
// A slow link between players and a host on loopback, for tests: it takes
// links on another loopback address at the host's own port (so the port a
// host names in its answers leads through it again) and joins each to the
// host. What the host sends passes at a set rate; what a player sends goes on
// at once. Its buffers are small and it reads from the host only as fast as
// it passes bytes on, so the host meets a slow link, not a large queue.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace mv::test {

class SlowLink {
public:
    // Listens on `address`:`port` and joins each link to 127.0.0.1:`port`.
    SlowLink(const std::string& address, uint16_t port, size_t bytesPerSecond);
    ~SlowLink();
    SlowLink(const SlowLink&) = delete;
    SlowLink& operator=(const SlowLink&) = delete;

    bool Listening() const { return listener_ >= 0; }

private:
    void Run();

    int listener_ = -1;
    uint16_t port_;
    size_t bytesPerSecond_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace mv::test
