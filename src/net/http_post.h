#pragma once
// One HTTP POST of a form body, run on a worker thread with its own event
// loop while the caller waits: no event loop spins inside the caller's
// windows, and the limits bound how long it waits.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

struct HttpLimits {
    // Longest silence while the request or reply moves.
    std::chrono::milliseconds transferTimeout{5000};
    // The whole request, however slowly the reply trickles in.
    std::chrono::milliseconds deadline{15000};
    int64_t maxReply = 1 << 20;
};

// The limits every league request uses (tests shorten them).
HttpLimits& LeagueHttpLimits();

// http and https only; a URL without a scheme is taken as https. Fails on any
// transport error, time-out, status 401, or a reply over the cap; any other
// status is a reply. The reply is the body's bytes as they came.
bool HttpPost(std::string_view url, std::string_view data, std::string& reply, const HttpLimits& limits);

}  // namespace mv
