#include "net/session_connection.h"

#include "net/in_process_network.h"
#include "net/session_query.h"
#include "net/tcp_transport.h"

namespace mv {

std::vector<FoundSession> SessionConnection::EnumSessions(const TGUID& application) {
    if (const std::optional<Contact> named = transport_->NamedHost())
        if (std::optional<FoundSession> found = DescribeSessionAt(*transport_, *named, application)) return {*found};
    return transport_->EnumSessions(application);
}

void SessionConnection::OpenCreate(const TGUID& application, const std::string& name, uint16_t maxPlayers) {
    session_.reset();
    auto session = std::make_unique<PeerSession>(*transport_);
    session->Create(application, name, maxPlayers);
    session_ = std::move(session);
}

void SessionConnection::OpenJoin(const TGUID& application, const FoundSession& found) {
    session_.reset();
    auto session = std::make_unique<PeerSession>(*transport_);
    session->Join(application, found);
    session_ = std::move(session);
}

NetPlayProvider TcpIpProvider(TcpOptions options) {
    NetPlayProvider provider;
    provider.name = "TCP/IP";
    provider.guid = TGUID{0x6A2C61D3, 0x0B7E, 0x4F21, {0x9C, 0x5D, 0x31, 0x7A, 0xE2, 0x48, 0x0F, 0x96}};
    provider.createTransport = [options](const TNetPlayTCPIPSetting& setting) {
        return std::unique_ptr<ISessionTransport>(std::make_unique<TcpTransport>(options, setting));
    };
    return provider;
}

NetPlayProvider InProcessProvider(InProcessNetwork& network) {
    NetPlayProvider provider;
    provider.name = "In-process";
    provider.guid = TGUID{0xC41F0E27, 0x5A93, 0x4D6B, {0x8E, 0x02, 0xB7, 0x1C, 0x64, 0xD9, 0x3A, 0x55}};
    provider.createTransport = [&network](const TNetPlayTCPIPSetting&) { return network.CreateTransport(); };
    return provider;
}

std::vector<NetPlayProvider> SystemProviders() { return {TcpIpProvider()}; }

}  // namespace mv
