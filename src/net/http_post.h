#pragma once
// One HTTP POST of a form body, run on a worker thread with its own event
// loop while the caller waits: no event loop spins inside the caller's
// windows, and the limits bound how long it waits and what it holds.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

class QObject;

namespace mv {

struct HttpLimits {
    // Longest silence while the request or reply moves.
    std::chrono::milliseconds transferTimeout{5000};
    // The whole request, however slowly the reply trickles in.
    std::chrono::milliseconds deadline{15000};
    // The most of a reply that is read or held, whether it comes with a
    // length, in chunks or until the connection closes.
    int64_t maxReply = 1 << 20;
};

// The limits every league request uses (tests shorten them).
HttpLimits& LeagueHttpLimits();

// Lets another thread end a request at once: a window that stops waiting
// does not leave the transfer running to its deadline.
class HttpCancel {
public:
    void Cancel();
    bool Cancelled() const;

private:
    friend class HttpTransfer;
    // The running transfer, while there is one: a cancel calls `stop` on the
    // thread of `context`, and a call still queued goes with the context.
    bool Attach(QObject* context, std::function<void()> stop);
    void Detach();

    mutable std::mutex mutex_;
    bool cancelled_ = false;
    QObject* context_ = nullptr;
    std::function<void()> stop_;
};

// What HttpPost can send to: an http or https URL with a host; a URL without
// a scheme is taken as https.
bool IsUsableHttpUrl(std::string_view url);
// The address as HttpPost uses it, its scheme written out; empty when it is not usable.
std::string UsedHttpUrl(std::string_view url);

// http and https only; a URL without a scheme is taken as https. Fails on any
// transport error, time-out, status 401, a reply over the cap, or a cancel;
// any other status is a reply. The reply is the body's bytes as they came.
bool HttpPost(std::string_view url, std::string_view data, std::string& reply, const HttpLimits& limits,
              HttpCancel* cancel = nullptr);

}  // namespace mv
