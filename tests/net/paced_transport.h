#pragma once
// The TCP/IP provider with links that read at a set pace, as a player's
// computer does that handles what it is sent before it takes more, and that
// the test can see (what one has not sent yet, say).
#include <memory>
#include <vector>

#include "net/session_connection.h"

namespace mv::test {

struct PacedLinks {
    size_t bytesPerSecond = 0;  // 0: as fast as bytes come
    std::vector<ILink*> links;  // the links made by connecting, while they live
};

// `provider` with links that read at `pace`.
NetPlayProvider Paced(NetPlayProvider provider, std::shared_ptr<PacedLinks> pace);
NetPlayProvider PacedTcpIpProvider(const TcpOptions& options, std::shared_ptr<PacedLinks> pace);

}  // namespace mv::test
