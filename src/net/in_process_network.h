#pragma once
// A network inside one process, so that a host and its clients run in one
// test without sockets. Everything sent is queued and handed over in the order
// it was sent, by DeliverAll (or by the event loop when nobody calls it), so a
// test decides exactly when the peers hear each other.
#include <QObject>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "net/session_transport.h"

namespace mv {

// The computer's name in-process transports have unless they are given
// another; a name no transport has reaches nobody.
constexpr const char* kInProcessHost = "in-process";

class InProcessNetwork : public QObject {
public:
    InProcessNetwork();
    ~InProcessNetwork() override;

    // A transport of this network; several may share it, each standing for one
    // computer. Computers of the same name are one address to their peers.
    std::unique_ptr<ISessionTransport> CreateTransport(const std::string& hostName = kInProcessHost);

    // Hands over every queued event, those the handing over causes included;
    // gives how many there were.
    int DeliverAll();
    // Hands over the oldest queued event only; false when there is none.
    bool DeliverOne();
    // Deliveries and the event loop's posted calls until nothing is left to do.
    void Settle();

    SessionTimings timings;  // for the transports made from now on
    SessionLimits limits;

    // The network's own parts (used by its transport).
    struct Side;
    struct Listener;
    struct Advert;
    void Post(std::function<void()> event);
    uint16_t AddListener(Listener* listener);
    void RemoveListener(uint16_t port);
    Listener* FindListener(uint16_t port) const;
    void AddAdvert(Advert* advert);
    void RemoveAdvert(Advert* advert);
    std::vector<FoundSession> Adverts() const;
    bool Idle() const { return queue_.empty(); }
    bool KnowsHost(const std::string& name) const { return hosts_.count(name) != 0; }
    // Bytes sent and not yet taken by their receiver, now and at most so far.
    void CountHeld(ptrdiff_t bytes);
    size_t HeldBytes() const { return heldBytes_; }
    size_t PeakHeldBytes() const { return peakHeldBytes_; }
    void ResetPeakHeldBytes() { peakHeldBytes_ = heldBytes_; }

private:
    std::deque<std::function<void()>> queue_;
    bool deliveryPosted_ = false;
    std::map<uint16_t, Listener*> listeners_;
    uint16_t nextPort_ = 1;
    std::vector<Advert*> adverts_;
    std::set<std::string> hosts_;
    size_t heldBytes_ = 0;
    size_t peakHeldBytes_ = 0;
};

}  // namespace mv
