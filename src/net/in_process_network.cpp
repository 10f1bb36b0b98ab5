#include "net/in_process_network.h"

#include <QCoreApplication>
#include <algorithm>

namespace mv {

// One end of a link. Queued events hold it weakly: an end that is gone, or
// closed, hears nothing more. Bytes that arrive while it is not reading wait
// in `inbox` and still count as unsent at the other end.
struct InProcessNetwork::Side {
    struct Piece {
        std::vector<uint8_t> bytes;
        std::weak_ptr<Side> from;
        uint64_t number = 0;  // among the pieces its end sent
    };
    ILink::Events events;
    bool open = true;
    bool reading = true;
    bool handing = false;
    std::weak_ptr<Side> other;
    std::deque<Piece> inbox;
    size_t unsent = 0;    // sent from this end, not yet taken by the other
    uint64_t pieces = 0;  // sent from this end in all
    InProcessNetwork* network = nullptr;
};

struct InProcessNetwork::Listener : IListener {
    InProcessNetwork& network;
    std::string host;
    uint16_t port;
    std::function<void(std::unique_ptr<ILink>)> onAccept;

    Listener(InProcessNetwork& n, std::string h) : network(n), host(std::move(h)), port(n.AddListener(this)) {}
    ~Listener() override { network.RemoveListener(port); }
    uint16_t Port() const override { return port; }
    void SetOnAccept(std::function<void(std::unique_ptr<ILink>)> accept) override { onAccept = std::move(accept); }
};

struct InProcessNetwork::Advert : IAdvertisement {
    InProcessNetwork& network;
    std::string host;
    std::function<SessionAdvert()> describe;

    Advert(InProcessNetwork& n, std::string h, std::function<SessionAdvert()> d)
        : network(n), host(std::move(h)), describe(std::move(d)) {
        network.AddAdvert(this);
    }
    ~Advert() override { network.RemoveAdvert(this); }
};

namespace {

using Side = InProcessNetwork::Side;

// A piece has reached its end (or never will): it no longer counts as unsent,
// and its sender hears so from the event loop.
void Taken(InProcessNetwork& network, const Side::Piece& piece) {
    if (const auto from = piece.from.lock()) {
        from->unsent -= piece.bytes.size();
        network.Post([from = piece.from] {
            const auto side = from.lock();
            if (side && side->open && side->events.sent) side->events.sent();
        });
    }
    network.CountHeld(-static_cast<ptrdiff_t>(piece.bytes.size()));
}

// Gives the waiting pieces to a reading end, oldest first.
void HandOver(const std::shared_ptr<Side>& side) {
    if (side->handing) return;  // a handler that turns reading on again needs no second loop
    side->handing = true;
    while (side->open && side->reading && !side->inbox.empty()) {
        Side::Piece piece = std::move(side->inbox.front());
        side->inbox.pop_front();
        Taken(*side->network, piece);
        if (side->events.received) side->events.received(piece.bytes.data(), piece.bytes.size());
    }
    side->handing = false;
}

void ForgetInbox(
    Side& side, const std::function<bool(const Side::Piece&)>& which = [](const Side::Piece&) { return true; }) {
    std::deque<Side::Piece> kept;
    for (Side::Piece& piece : side.inbox)
        if (which(piece))
            Taken(*side.network, piece);
        else
            kept.push_back(std::move(piece));
    side.inbox = std::move(kept);
}

void PostClosed(InProcessNetwork& network, const std::weak_ptr<Side>& to, std::string reason) {
    network.Post([to, reason] {
        const auto side = to.lock();
        if (!side || !side->open) return;
        side->reading = true;  // what came before the end still counts
        HandOver(side);
        if (!side->open) return;
        side->open = false;
        if (side->events.closed) side->events.closed(reason);
    });
}

class InProcessLink : public ILink {
public:
    InProcessLink(InProcessNetwork& network, std::shared_ptr<Side> side, std::string local, std::string remote)
        : network_(network), side_(std::move(side)), local_(std::move(local)), remote_(std::move(remote)) {}
    ~InProcessLink() override { Close(); }

    void SetEvents(Events events) override { side_->events = std::move(events); }

    void Send(const std::vector<uint8_t>& bytes) override {
        if (!side_->open) return;
        side_->unsent += bytes.size();
        network_.CountHeld(static_cast<ptrdiff_t>(bytes.size()));
        network_.Post(
            [&network = network_, to = side_->other, piece = Side::Piece{bytes, side_, side_->pieces++}]() mutable {
                const auto side = to.lock();
                if (!side || !side->open) {
                    Taken(network, piece);
                    return;
                }
                side->inbox.push_back(std::move(piece));
                HandOver(side);
            });
    }

    size_t UnsentBytes() const override { return side_->unsent; }

    void SetReading(bool reading) override {
        side_->reading = reading;
        if (reading && !side_->inbox.empty())
            network_.Post([side = std::weak_ptr<Side>(side_)] {
                if (const auto s = side.lock()) HandOver(s);
            });
    }

    void Close() override {
        if (!side_->open) return;
        side_->open = false;
        ForgetInbox(*side_);
        PostClosed(network_, side_->other, "closed by the peer");
    }

    // The other end's inbox holds what it has not taken yet, all of it from this end.
    void Discard(const std::function<bool(uint64_t)>& which) override {
        const auto other = side_->other.lock();
        if (!side_->open || !other) return;
        ForgetInbox(*other, [&](const Side::Piece& piece) { return which(piece.number); });
    }

    std::string RemoteHost() const override { return remote_; }
    std::string LocalHost() const override { return local_; }

private:
    InProcessNetwork& network_;
    std::shared_ptr<Side> side_;
    std::string local_, remote_;
};

class InProcessTransport : public ISessionTransport {
public:
    InProcessTransport(InProcessNetwork& network, std::string hostName)
        : network_(network), hostName_(std::move(hostName)), timings_(network.timings) {}

    std::vector<FoundSession> EnumSessions(const TGUID& application) override {
        std::vector<FoundSession> found;
        for (const FoundSession& session : network_.Adverts())
            if (application == TGUID{} || session.advert.application == application) found.push_back(session);
        return found;
    }

    std::unique_ptr<IListener> Listen(const std::string&, bool) override {
        return std::make_unique<InProcessNetwork::Listener>(network_, hostName_);
    }

    std::unique_ptr<ILink> Connect(const Contact& to) override {
        auto near = std::make_shared<Side>();
        auto far = std::make_shared<Side>();
        near->network = far->network = &network_;
        near->other = far;
        far->other = near;
        auto link = std::make_unique<InProcessLink>(network_, near, hostName_, to.host);
        if (!network_.KnowsHost(to.host)) {
            PostClosed(network_, near, "no such host");
            return link;
        }
        InProcessNetwork& network = network_;
        network_.Post([&network, to, from = hostName_, near = std::weak_ptr<Side>(near), far] {
            InProcessNetwork::Listener* listener = network.FindListener(to.port);
            if (!listener || listener->host != to.host || !listener->onAccept) {
                PostClosed(network, near, "connection refused");
                return;
            }
            // As over TCP, the joiner hears it is connected before anything the listener sends at once.
            network.Post([near] {
                const auto side = near.lock();
                if (side && side->open && side->events.connected) side->events.connected();
            });
            listener->onAccept(std::make_unique<InProcessLink>(network, far, to.host, from));
        });
        return link;
    }

    std::unique_ptr<IAdvertisement> Advertise(std::function<SessionAdvert()> describe) override {
        return std::make_unique<InProcessNetwork::Advert>(network_, hostName_, std::move(describe));
    }

    // Time plays no part: the network works until it has nothing left to do.
    bool WaitUntil(const std::function<bool()>& done, int) override {
        while (!done()) {
            const int delivered = network_.DeliverAll();
            QCoreApplication::sendPostedEvents();
            if (delivered == 0 && network_.Idle()) return done();
        }
        return true;
    }

    SessionTimings Timings() const override { return timings_; }
    SessionLimits Limits() const override { return limits_; }
    void Defer(std::function<void()> work) override { network_.Post(std::move(work)); }

private:
    InProcessNetwork& network_;
    std::string hostName_;
    SessionTimings timings_;
    SessionLimits limits_ = network_.limits;
};

}  // namespace

InProcessNetwork::InProcessNetwork() {
    // Sockets are not involved, so keep-alives and handshake limits would only
    // make tests depend on time; a short wait for players to come back does not.
    timings.keepAliveMs = 0;
    timings.idleDropMs = 0;
    timings.handshakeMs = 0;
    timings.createPlayerMs = 0;
    timings.joinQueueMs = 0;
    timings.rejoinGraceMs = 1000;
    timings.partialFrameMs = 0;
    timings.successorMs = 0;
    timings.floodDropMs = 0;
}

InProcessNetwork::~InProcessNetwork() = default;

std::unique_ptr<ISessionTransport> InProcessNetwork::CreateTransport(const std::string& hostName) {
    hosts_.insert(hostName);
    return std::make_unique<InProcessTransport>(*this, hostName);
}

void InProcessNetwork::Post(std::function<void()> event) {
    queue_.push_back(std::move(event));
    if (!deliveryPosted_) {
        deliveryPosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                deliveryPosted_ = false;
                DeliverAll();
            },
            Qt::QueuedConnection);
    }
}

bool InProcessNetwork::DeliverOne() {
    if (queue_.empty()) return false;
    auto event = std::move(queue_.front());
    queue_.pop_front();
    event();
    return true;
}

int InProcessNetwork::DeliverAll() {
    int delivered = 0;
    while (DeliverOne()) ++delivered;
    return delivered;
}

void InProcessNetwork::Settle() {
    // A posted call may post another (a drain retried after a failure), which
    // the same pass of the event queue leaves for the next: quiet twice is done.
    for (int quietRounds = 0; quietRounds < 2;) {
        const int delivered = DeliverAll();
        QCoreApplication::sendPostedEvents();
        quietRounds = delivered == 0 && queue_.empty() ? quietRounds + 1 : 0;
    }
}

uint16_t InProcessNetwork::AddListener(Listener* listener) {
    while (listeners_.count(nextPort_) || nextPort_ == 0) ++nextPort_;
    listeners_[nextPort_] = listener;
    return nextPort_++;
}

void InProcessNetwork::RemoveListener(uint16_t port) { listeners_.erase(port); }

InProcessNetwork::Listener* InProcessNetwork::FindListener(uint16_t port) const {
    const auto it = listeners_.find(port);
    return it == listeners_.end() ? nullptr : it->second;
}

void InProcessNetwork::AddAdvert(Advert* advert) { adverts_.push_back(advert); }

void InProcessNetwork::RemoveAdvert(Advert* advert) {
    adverts_.erase(std::remove(adverts_.begin(), adverts_.end(), advert), adverts_.end());
}

std::vector<FoundSession> InProcessNetwork::Adverts() const {
    std::vector<FoundSession> adverts;
    for (const Advert* advert : adverts_) adverts.push_back(FoundSession{advert->describe(), advert->host});
    return adverts;
}

void InProcessNetwork::CountHeld(ptrdiff_t bytes) {
    heldBytes_ = static_cast<size_t>(static_cast<ptrdiff_t>(heldBytes_) + bytes);
    peakHeldBytes_ = std::max(peakHeldBytes_, heldBytes_);
}

}  // namespace mv
