/*
 * Finds, opens and closes game sessions over one transport, and builds the providers that make
 * such transports. SearchSessions first asks a named host over a link, then falls back to
 * discovery datagrams, and turns an empty result into a SearchMiss. ParseTypedAddress splits
 * player-typed text into host and port. OpenCreate and OpenJoin each replace any current session
 * with a new PeerSession on the shared transport.
 */
#include "net/session_connection.h"

#include <algorithm>

#include "net/in_process_network.h"
#include "net/session_query.h"
#include "net/tcp_transport.h"

namespace mv {

SessionSearch SessionConnection::SearchSessions(const TGUID& application) {
    SessionSearch search;
    // NamedHost resolves the name here, so an unknown name ends the search before anything is
    // sent.
    try {
        search.asked = transport_->NamedHost();
    } catch (const EHostNotFound&) {
        search.miss = SearchMiss::HostNotFound;
        return search;
    }
    if (search.asked) {
        SessionAtHost there;
        try {
            there = DescribeSessionAt(*transport_, *search.asked, application);
        } catch (const ESessionRefused&) {
            search.miss = SearchMiss::OtherVersion;  // the only refusal a description passes on
            search.otherVersion = search.asked;
            return search;
        }
        if (there.session) {
            search.sessions.push_back(std::move(*there.session));
            return search;
        }
        // Where nothing took a link, no datagram is answered either.
        if (!there.answered) {
            search.miss = SearchMiss::HostSilent;
            return search;
        }
    }
    // Reached with no named host, or when the named host answered without a session of this
    // application; datagrams then search further.
    search.sessions = transport_->EnumSessions(application);
    if (!search.sessions.empty()) return search;
    search.otherVersion = transport_->OtherVersionAnswered();
    // Another version outranks the other misses, since it tells the player what actually stopped
    // the join.
    search.miss = search.otherVersion ? SearchMiss::OtherVersion
                  : search.asked      ? SearchMiss::NoSessionAtHost
                                      : SearchMiss::NothingOnNetwork;
    return search;
}

TypedAddress ParseTypedAddress(const std::string& text) {
    TypedAddress typed;
    std::string port;
    const size_t colon = text.find(':');
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        // An unclosed bracket keeps the whole text as the host, with no port and portValid true.
        if (close == std::string::npos) return TypedAddress{text};
        typed.host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            // Text after the bracket must start with a colon, so "[::1]x" is rejected outright.
            if (text[close + 1] != ':') return TypedAddress{text, 0, false};
            port = text.substr(close + 2);
            if (port.empty()) typed.portValid = false;
        }
    } else if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
        typed.host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty()) typed.portValid = false;
    } else {
        typed.host = text;  // no port, or a bare IPv6 address
    }
    if (!port.empty()) {
        // The five-digit cap keeps stoi from overflowing; "65536" still parses but fails the range
        // check, as does "0".
        const bool digits =
            port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int value = digits ? std::stoi(port) : 0;
        typed.portValid = value >= 1 && value <= 65535;
        typed.port = typed.portValid ? static_cast<uint16_t>(value) : 0;
    }
    return typed;
}

void SessionConnection::OpenCreate(const TGUID& application, const std::string& name, uint16_t maxPlayers) {
    // The old session is destroyed before the new one exists; if Create throws, no session is left
    // open.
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
    // Each transport gets its own copy of the captured options.
    provider.createTransport = [options](const TNetPlayTCPIPSetting& setting) {
        return std::unique_ptr<ISessionTransport>(std::make_unique<TcpTransport>(options, setting));
    };
    return provider;
}

NetPlayProvider InProcessProvider(InProcessNetwork& network) {
    NetPlayProvider provider;
    provider.name = "In-process";
    provider.guid = TGUID{0xC41F0E27, 0x5A93, 0x4D6B, {0x8E, 0x02, 0xB7, 0x1C, 0x64, 0xD9, 0x3A, 0x55}};
    // The network is captured by reference, so it must outlive the provider and every transport
    // made from it.
    provider.createTransport = [&network](const TNetPlayTCPIPSetting&) { return network.CreateTransport(); };
    return provider;
}

std::vector<NetPlayProvider> SystemProviders() { return {TcpIpProvider()}; }

}  // namespace mv
