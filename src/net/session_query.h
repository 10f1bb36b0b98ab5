#pragma once
// Asking one host which session it holds on its session port, over a link of
// the session's own kind instead of a discovery datagram: a typed address then
// reaches its session even where datagrams do not (another program holding
// the discovery port on that computer).
#include <optional>

#include "net/peer_session.h"

namespace mv {

struct SessionAtHost {
    std::optional<FoundSession> session;  // none when nobody there answers as a session host
    // Something at the address took the link or turned it away: a computer is there.
    bool answered = false;
};

// What is at `at`, told within a few seconds. Raises ESessionRefused when the
// host says why not (another protocol version).
SessionAtHost DescribeSessionAt(ISessionTransport& transport, const Contact& at, const TGUID& application);

}  // namespace mv
