#pragma once
// The session transport over the network: sessions hosted on a TCP port and
// found by a UDP query, broadcast on the local network only (routers do not
// pass the limited broadcast address on) or sent to the one host named in the
// TCP/IP setting.
#include "net/session_connection.h"
#include "net/session_transport.h"

namespace mv {

class TcpTransport : public ISessionTransport {
public:
    TcpTransport(TcpOptions options, const TNetPlayTCPIPSetting& setting);

    std::vector<FoundSession> EnumSessions(const TGUID& application) override;
    std::unique_ptr<IListener> Listen(const std::string& localHost, bool hosting) override;
    std::unique_ptr<ILink> Connect(const Contact& to) override;
    std::unique_ptr<IAdvertisement> Advertise(std::function<SessionAdvert()> describe) override;
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs) override;
    SessionTimings Timings() const override { return options_.timings; }
    SessionLimits Limits() const override { return options_.limits; }
    std::optional<Contact> NamedHost() const override;
    std::optional<Contact> OtherVersionAnswered() const override { return otherVersionAnswered_; }
    void Defer(std::function<void()> work) override;

private:
    QHostAddress QueryTarget() const;
    QHostAddress NamedHostAddress() const;

    TcpOptions options_;
    std::string hostName_;  // empty: the whole local network
    uint16_t port_;
    mutable QHostAddress namedHostAddress_;
    std::optional<Contact> otherVersionAnswered_;
};

}  // namespace mv
