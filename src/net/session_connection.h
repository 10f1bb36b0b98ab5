#pragma once
// The ways of playing over a network that the game offers (providers), and the
// object one of them gives: a transport with, once opened, one session on it.
// The connection wizard makes such an object too and hands it to the component.
#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/peer_session.h"
#include "net/session_transport.h"
#include "support/guid.h"

namespace mv {

class InProcessNetwork;

// The TCP/IP provider's settings: for a join, Enabled with HostName asks that
// host alone for its sessions instead of the whole local network; Port, when
// not 0, replaces the port sessions are found and hosted on.
struct TNetPlayTCPIPSetting {
    bool Enabled = false;
    std::string HostName;
    uint16_t Port = 0;
};

struct NetPlayProvider {
    std::string name;
    TGUID guid{};
    // Raises std::runtime_error when the provider cannot be used.
    std::function<std::unique_ptr<ISessionTransport>(const TNetPlayTCPIPSetting&)> createTransport;
};

constexpr uint16_t kDefaultSessionPort = 47300;

struct TcpOptions {
    QHostAddress listenAddress = QHostAddress::Any;  // where sessions are hosted
    uint16_t port = kDefaultSessionPort;             // discovery, and hosting when free
    int enumerationMs = 1000;                        // how long answers are awaited
    SessionTimings timings;                          // the session's own (tests shorten them)
    SessionLimits limits;
    // The addresses of a host name; none given asks the system's resolver,
    // for a few seconds at most.
    std::function<QList<QHostAddress>(const QString& name)> lookUpHost;
};

NetPlayProvider TcpIpProvider(TcpOptions options = {});
NetPlayProvider InProcessProvider(InProcessNetwork& network);
// What a player is offered: TCP/IP.
std::vector<NetPlayProvider> SystemProviders();

// Why a search found no session, so the player can be told what to check.
enum class SearchMiss {
    None,              // sessions were found
    NothingOnNetwork,  // nothing answered the search of the local network
    HostNotFound,      // the named host's name has no address
    HostSilent,        // nothing at the named host's address answered
    NoSessionAtHost,   // the named host answered, but holds no session
    OtherVersion,      // only a host of another protocol version answered
};

struct SessionSearch {
    std::vector<FoundSession> sessions;
    SearchMiss miss = SearchMiss::None;
    std::optional<Contact> asked;         // the named host, by address and port, when there is one
    std::optional<Contact> otherVersion;  // where the host of another version answered
};

// An address as a player types it: "host", "host:port", "[IPv6]:port" or a
// bare IPv6 address. A port that is not 1..65535 leaves `portValid` false.
struct TypedAddress {
    std::string host;
    uint16_t port = 0;  // 0: none typed
    bool portValid = true;
};
TypedAddress ParseTypedAddress(const std::string& text);

class SessionConnection {
public:
    explicit SessionConnection(std::unique_ptr<ISessionTransport> transport) : transport_(std::move(transport)) {}

    // Raise std::runtime_error (the session layer's ESessionFailure among them).
    // A named host is asked over a link first: its session port answers even
    // when its discovery port is held by another program. No session found
    // comes back with the reason.
    SessionSearch SearchSessions(const TGUID& application);
    void OpenCreate(const TGUID& application, const std::string& name, uint16_t maxPlayers);
    void OpenJoin(const TGUID& application, const FoundSession& session);
    void CloseSession() { session_.reset(); }

    PeerSession* Session() { return session_.get(); }
    ISessionTransport& Transport() { return *transport_; }

private:
    std::unique_ptr<ISessionTransport> transport_;
    std::unique_ptr<PeerSession> session_;
};

}  // namespace mv
