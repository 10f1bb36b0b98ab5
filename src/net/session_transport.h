#pragma once
// How a game session reaches other peers: byte links to single peers, a
// listener that takes links in, session discovery, and a way to wait for the
// network. The session protocol runs unchanged on every transport (TCP on the
// network, or all peers inside one process for tests).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/guid.h"
#include "support/wire/session_datagrams.h"

namespace mv {

// Where a peer can be reached: an address and a port in the transport's own terms.
struct Contact {
    std::string host;
    uint16_t port = 0;
};

// A host named for a join whose name has no address.
class EHostNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FoundSession {
    SessionAdvert advert;
    std::string host;  // where the answer came from; the session listens there on advert.port
};

// A reliable, ordered byte stream to one peer. Events come from the event loop,
// never from inside Send or Close, and none comes after Close or destruction.
class ILink {
public:
    struct Events {
        std::function<void()> connected;
        std::function<void(const uint8_t* data, size_t size)> received;
        std::function<void(const std::string& reason)> closed;
        // Some of what was sent has been taken by the network.
        std::function<void()> sent;
    };

    virtual ~ILink() = default;
    virtual void SetEvents(Events events) = 0;
    virtual void Send(const std::vector<uint8_t>& bytes) = 0;
    // Bytes sent that the network has not taken yet (a peer that does not
    // read makes them pile up here).
    virtual size_t UnsentBytes() const = 0;
    // While off, nothing more is received and the peer is held back by the
    // transport's own flow control; what arrived meanwhile comes after turning it on.
    virtual void SetReading(bool reading) = 0;
    // Throws away what has been sent but has not begun to go out, in whole
    // pieces as they were given to Send, of the pieces `which` picks by their
    // number (the link's first piece is 0); the others go out in order.
    virtual void Discard(const std::function<bool(uint64_t piece)>& which) = 0;
    // Bytes already sent still go out; then the link ends.
    virtual void Close() = 0;
    // The peer's address, and this end's, as the transport names them.
    virtual std::string RemoteHost() const = 0;
    virtual std::string LocalHost() const = 0;
    // The peer's computer turned the link away: it is there, but nobody takes
    // links on that port.
    virtual bool Refused() const { return false; }
};

class IListener {
public:
    virtual ~IListener() = default;
    virtual uint16_t Port() const = 0;
    virtual void SetOnAccept(std::function<void(std::unique_ptr<ILink>)> onAccept) = 0;
};

// Keeps a hosted session answering discovery while it lives.
class IAdvertisement {
public:
    virtual ~IAdvertisement() = default;
};

// Times of the session protocol, in milliseconds; 0 turns a check off.
struct SessionTimings {
    int connectMs = 10000;   // a join or rejoin answered
    int keepAliveMs = 5000;  // a quiet link sends a ping this often
    // A link that brought nothing for this long is dropped; so is a player who
    // took nothing of what waited for him.
    int idleDropMs = 30000;
    int handshakeMs = 10000;  // a link without a player after this long is dropped
    // A joiner let in must make its player this soon after (plus the time its
    // Accept takes at SessionLimits::slowestFrameBytesPerSecond), or it gives
    // its place up; an honest joiner does so at once.
    int createPlayerMs = 2000;
    // A joiner waiting for a place is told to come back later after this long.
    int joinQueueMs = 5000;
    int rejoinGraceMs = 10000;  // a new host waits this long for the others to come back
    // A frame that has begun must be complete after this long plus its size
    // at SessionLimits::slowestFrameBytesPerSecond.
    int partialFrameMs = 15000;
    int successorMs = 3000;  // a successor that has not taken a player back by then is passed over
    // A player held back (see SessionLimits::relayHoldBytes) whose relayed
    // messages have not all been taken this long after, by a player who has
    // read since, is dropped as a flood.
    int floodDropMs = 15000;
    // A joiner the host turned away as busy tries again after a wait that
    // starts here and doubles up to the longest, until it gives up.
    int busyRetryFirstMs = 100;
    int busyRetryLongestMs = 2000;
    int busyGiveUpMs = 60000;
};

// What the session lets a peer make it hold.
struct SessionLimits {
    // A link's unsent output; past it the player with most of it waiting there
    // is dropped, or the peer itself when none of it is another player's.
    size_t maxUnsentBytes = 64u << 20;
    size_t slowestFrameBytesPerSecond = 64u << 10;  // how slowly a frame may arrive
    // The host stops reading a player while more of its relayed messages than
    // this wait at any one other player.
    size_t relayHoldBytes = 4u << 20;
    // Links without a player, in all and from one address: each of the links
    // that have said nothing yet, that wait for a place to join, and that are
    // joining counts this many at most.
    size_t handshakingLinks = 32;
    size_t handshakingLinksPerAddress = 4;
    int framesPerTurn = 256;  // handled from one link before the others get a turn
};

class ISessionTransport {
public:
    virtual ~ISessionTransport() = default;

    // Sessions of the application (all applications for the zero GUID) that answer now.
    virtual std::vector<FoundSession> EnumSessions(const TGUID& application) = 0;
    // Takes links in: hosting on the session port when it can, else on any port,
    // reachable where `localHost` is (empty: wherever the transport hosts). Null when impossible.
    virtual std::unique_ptr<IListener> Listen(const std::string& localHost, bool hosting) = 0;
    virtual std::unique_ptr<ILink> Connect(const Contact& to) = 0;
    // Raises std::runtime_error when the session cannot be made visible.
    virtual std::unique_ptr<IAdvertisement> Advertise(std::function<SessionAdvert()> describe) = 0;
    // Lets the network work until `done` holds; false when the time ran out first.
    virtual bool WaitUntil(const std::function<bool()>& done, int timeoutMs) = 0;
    virtual SessionTimings Timings() const = 0;
    virtual SessionLimits Limits() const { return SessionLimits{}; }
    // The one host a join was pointed at by its address, where the session
    // there can be asked over a link; none when sessions are searched for.
    // Raises EHostNotFound when that host's name has no address.
    virtual std::optional<Contact> NamedHost() const { return std::nullopt; }
    // Where a host of another protocol version answered the last EnumSessions, if one did.
    virtual std::optional<Contact> OtherVersionAnswered() const { return std::nullopt; }
    // Runs `work` later, from the event loop, as part of the network's own work.
    virtual void Defer(std::function<void()> work) = 0;
};

}  // namespace mv
