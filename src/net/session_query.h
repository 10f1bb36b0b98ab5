#pragma once
// Asking one host which session it holds on its session port, over a link of
// the session's own kind instead of a discovery datagram: a typed address then
// reaches its session even where datagrams do not (another program holding
// the discovery port on that computer).
#include <optional>

#include "net/peer_session.h"

namespace mv {

// The session at `at`; none when nobody there answers as a session host.
// Raises ESessionRefused when the host says why not (another protocol version,
// another application).
std::optional<FoundSession> DescribeSessionAt(ISessionTransport& transport, const Contact& at, const TGUID& application);

}  // namespace mv
