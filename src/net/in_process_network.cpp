#include "net/in_process_network.h"

#include <QCoreApplication>

#include <algorithm>

namespace mv {

// One end of a link. Queued events hold it weakly: an end that is gone, or
// closed, hears nothing more.
struct InProcessNetwork::Side {
    ILink::Events events;
    bool open = true;
    std::weak_ptr<Side> other;
};

struct InProcessNetwork::Listener : IListener {
    InProcessNetwork& network;
    uint16_t port;
    std::function<void(std::unique_ptr<ILink>)> onAccept;

    explicit Listener(InProcessNetwork& n) : network(n), port(n.AddListener(this)) {}
    ~Listener() override { network.RemoveListener(port); }
    uint16_t Port() const override { return port; }
    void SetOnAccept(std::function<void(std::unique_ptr<ILink>)> accept) override { onAccept = std::move(accept); }
};

struct InProcessNetwork::Advert : IAdvertisement {
    InProcessNetwork& network;
    std::function<SessionAdvert()> describe;

    Advert(InProcessNetwork& n, std::function<SessionAdvert()> d) : network(n), describe(std::move(d)) {
        network.AddAdvert(this);
    }
    ~Advert() override { network.RemoveAdvert(this); }
};

namespace {

using Side = InProcessNetwork::Side;

void PostClosed(InProcessNetwork& network, const std::weak_ptr<Side>& to, std::string reason) {
    network.Post([to, reason] {
        const auto side = to.lock();
        if (!side || !side->open) return;
        side->open = false;
        if (side->events.closed) side->events.closed(reason);
    });
}

class InProcessLink : public ILink {
public:
    InProcessLink(InProcessNetwork& network, std::shared_ptr<Side> side) : network_(network), side_(std::move(side)) {}
    ~InProcessLink() override { Close(); }

    void SetEvents(Events events) override { side_->events = std::move(events); }

    void Send(const std::vector<uint8_t>& bytes) override {
        if (!side_->open) return;
        network_.Post([to = side_->other, bytes] {
            const auto side = to.lock();
            if (side && side->open && side->events.received) side->events.received(bytes.data(), bytes.size());
        });
    }

    void Close() override {
        if (!side_->open) return;
        side_->open = false;
        PostClosed(network_, side_->other, "closed by the peer");
    }

    std::string RemoteHost() const override { return kInProcessHost; }
    std::string LocalHost() const override { return kInProcessHost; }

private:
    InProcessNetwork& network_;
    std::shared_ptr<Side> side_;
};

class InProcessTransport : public ISessionTransport {
public:
    explicit InProcessTransport(InProcessNetwork& network) : network_(network), timings_(network.timings) {}

    std::vector<FoundSession> EnumSessions(const TGUID& application) override {
        std::vector<FoundSession> found;
        for (const SessionAdvert& advert : network_.Adverts())
            if (application == TGUID{} || advert.application == application)
                found.push_back(FoundSession{advert, kInProcessHost});
        return found;
    }

    std::unique_ptr<IListener> Listen(const std::string&, bool) override {
        return std::make_unique<InProcessNetwork::Listener>(network_);
    }

    std::unique_ptr<ILink> Connect(const Contact& to) override {
        auto near = std::make_shared<Side>();
        auto far = std::make_shared<Side>();
        near->other = far;
        far->other = near;
        auto link = std::make_unique<InProcessLink>(network_, near);
        if (to.host != kInProcessHost) {
            PostClosed(network_, near, "no such host");
            return link;
        }
        InProcessNetwork& network = network_;
        const uint16_t port = to.port;
        network_.Post([&network, port, near = std::weak_ptr<Side>(near), far] {
            InProcessNetwork::Listener* listener = network.FindListener(port);
            if (!listener || !listener->onAccept) {
                PostClosed(network, near, "connection refused");
                return;
            }
            listener->onAccept(std::make_unique<InProcessLink>(network, far));
            network.Post([near] {
                const auto side = near.lock();
                if (side && side->open && side->events.connected) side->events.connected();
            });
        });
        return link;
    }

    std::unique_ptr<IAdvertisement> Advertise(std::function<SessionAdvert()> describe) override {
        return std::make_unique<InProcessNetwork::Advert>(network_, std::move(describe));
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

private:
    InProcessNetwork& network_;
    SessionTimings timings_;
};

}  // namespace

InProcessNetwork::InProcessNetwork() {
    // Sockets are not involved, so keep-alives and handshake limits would only
    // make tests depend on time; a short wait for players to come back does not.
    timings.keepAliveMs = 0;
    timings.idleDropMs = 0;
    timings.handshakeMs = 0;
    timings.rejoinGraceMs = 1000;
}

InProcessNetwork::~InProcessNetwork() = default;

std::unique_ptr<ISessionTransport> InProcessNetwork::CreateTransport() {
    return std::make_unique<InProcessTransport>(*this);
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

std::vector<SessionAdvert> InProcessNetwork::Adverts() const {
    std::vector<SessionAdvert> adverts;
    for (const Advert* advert : adverts_) adverts.push_back(advert->describe());
    return adverts;
}

}  // namespace mv
