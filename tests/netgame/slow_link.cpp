#include "slow_link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <list>
#include <vector>

namespace mv::test {
namespace {

// What the link holds of each direction: a few kilobytes, as a router would.
constexpr size_t kHeld = 16 * 1024;
// The host's window into the link: small, so its bytes wait at the host.
constexpr int kReceiveBuffer = 16 * 1024;
constexpr size_t kBurst = 4 * 1024;  // passed at once after a pause
constexpr int kPollMs = 10;

using Clock = std::chrono::steady_clock;

sockaddr_in Address(const std::string& host, uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    return address;
}

void NonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// One direction of a joined pair of sockets.
struct Direction {
    int from = -1, to = -1;
    std::vector<uint8_t> held;
    bool ended = false;  // `from` has closed its side
    bool shut = false;   // and `to` has been told so

    bool WantsInput() const { return !ended && held.size() < kHeld; }

    // False when the link broke.
    bool Read() {
        uint8_t buffer[kHeld];
        const ssize_t got = recv(from, buffer, kHeld - held.size(), 0);
        if (got > 0) held.insert(held.end(), buffer, buffer + got);
        if (got == 0) ended = true;
        return got >= 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }

    // Passes on up to `most` bytes, and the end once all has gone.
    bool Write(size_t most) {
        const size_t size = std::min(most, held.size());
        const ssize_t put = size == 0 ? 0 : send(to, held.data(), size, MSG_NOSIGNAL);
        if (put > 0) held.erase(held.begin(), held.begin() + put);
        if (ended && held.empty() && !shut) {
            shutdown(to, SHUT_WR);
            shut = true;
        }
        return put >= 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
};

struct Pair {
    Direction down, up;  // host to player, player to host
    bool broken = false;

    Pair() = default;
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;
    ~Pair() {
        close(down.from);
        close(down.to);
    }
    bool Done() const { return broken || (down.shut && up.shut); }
};

// A socket nothing is wanted from is left out, so that its closed ends do not wake the loop.
pollfd Watch(int fd, bool in, bool out) {
    return {in || out ? fd : -1, static_cast<short>((in ? POLLIN : 0) | (out ? POLLOUT : 0)), 0};
}

}  // namespace

SlowLink::SlowLink(const std::string& address, uint16_t port, size_t bytesPerSecond)
    : port_(port), bytesPerSecond_(bytesPerSecond) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in at = Address(address, port);
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(listener_, 16) != 0) {
        close(listener_);
        listener_ = -1;
        return;
    }
    NonBlocking(listener_);
    thread_ = std::thread([this] { Run(); });
}

SlowLink::~SlowLink() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

void SlowLink::Run() {
    std::list<Pair> pairs;
    double allowance = 0;  // bytes the host's direction may pass now
    Clock::time_point last = Clock::now();
    while (!stop_) {
        const Clock::time_point now = Clock::now();
        allowance = std::min<double>(kBurst, allowance + std::chrono::duration<double>(now - last).count() *
                                                             static_cast<double>(bytesPerSecond_));
        last = now;
        std::vector<pollfd> watched{{listener_, POLLIN, 0}};
        for (const Pair& pair : pairs) {
            const bool mayPass = !pair.down.held.empty() && allowance >= 1;
            watched.push_back(Watch(pair.down.from, pair.down.WantsInput(), !pair.up.held.empty()));
            watched.push_back(Watch(pair.down.to, pair.up.WantsInput(), mayPass));
        }
        if (poll(watched.data(), watched.size(), kPollMs) < 0 && errno != EINTR) return;

        size_t at = 1;
        for (Pair& pair : pairs) {
            const short host = watched[at++].revents, player = watched[at++].revents;
            const short ready = POLLIN | POLLHUP | POLLERR;
            if ((host & ready) && pair.down.WantsInput()) pair.broken |= !pair.down.Read();
            if ((player & ready) && pair.up.WantsInput()) pair.broken |= !pair.up.Read();
            pair.broken |= !pair.up.Write(kHeld);
            const size_t before = pair.down.held.size();
            pair.broken |= !pair.down.Write(static_cast<size_t>(allowance));
            allowance -= static_cast<double>(before - pair.down.held.size());
        }
        pairs.remove_if([](const Pair& pair) { return pair.Done(); });

        if (watched[0].revents & POLLIN) {
            const int player = accept(listener_, nullptr, nullptr);
            if (player < 0) continue;
            const int host = socket(AF_INET, SOCK_STREAM, 0);
            setsockopt(host, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
            const sockaddr_in to = Address("127.0.0.1", port_);
            if (connect(host, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
                close(player);
                close(host);
                continue;
            }
            NonBlocking(player);
            NonBlocking(host);
            Pair& pair = pairs.emplace_back();
            pair.down.from = pair.up.to = host;
            pair.down.to = pair.up.from = player;
        }
    }
}

}  // namespace mv::test
