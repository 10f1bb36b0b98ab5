/*
 * Wraps a provider's transport so that every link it connects counts the bytes it receives and
 * stops reading when it gets ahead of a shared pace. PacedTransport forwards every call unchanged
 * except Connect, whose link it wraps; links accepted by a listener are not paced. All links made
 * with one PacedLinks share it: each registers in its list while alive, and each reads
 * bytesPerSecond on every arrival, so a test can change the pace mid-run.
 */
#include "paced_transport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace mv::test {
namespace {

constexpr size_t kBurstBytes = 64 * 1024;  // taken at once before the pace counts

class PacedLink : public ILink {
public:
    PacedLink(std::unique_ptr<ILink> inner, std::shared_ptr<PacedLinks> pace)
        : inner_(std::move(inner)), pace_(std::move(pace)), rate_(pace_->bytesPerSecond) {
        // Registered here and removed in the destructor, so the list only holds live links.
        pace_->links.push_back(this);
        clock_.start();
    }
    ~PacedLink() override {
        inner_.reset();
        pace_->links.erase(std::remove(pace_->links.begin(), pace_->links.end(), this), pace_->links.end());
    }

    void SetEvents(Events events) override {
        outer_ = std::move(events);
        // Only `received` is replaced; the other handlers pass through unchanged. Bytes are
        // counted before the outer handler runs, and the pace is checked after it, so the piece
        // just handed on counts.
        Events own = outer_;
        own.received = [this](const uint8_t* data, size_t size) {
            received_ += size;
            if (outer_.received) outer_.received(data, size);
            KeepPace();
        };
        inner_->SetEvents(std::move(own));
    }
    void Send(const std::vector<uint8_t>& bytes) override { inner_->Send(bytes); }
    size_t UnsentBytes() const override { return inner_->UnsentBytes(); }
    void SetReading(bool reading) override {
        wanted_ = reading;
        // While paused for the pace, the wanted state is only recorded; the timer applies it when
        // the pause ends.
        if (!pausedForPace_) inner_->SetReading(reading);
    }
    void Discard(const std::function<bool(uint64_t)>& which) override { inner_->Discard(which); }
    void Close() override { inner_->Close(); }
    std::string RemoteHost() const override { return inner_->RemoteHost(); }
    std::string LocalHost() const override { return inner_->LocalHost(); }

private:
    // Ahead of the pace, the link stops reading until the pace has caught up.
    // A new pace counts from when it was set.
    void KeepPace() {
        const size_t rate = pace_->bytesPerSecond;
        if (rate != rate_) {
            rate_ = rate;
            clock_.restart();
            received_ = 0;
        }
        if (rate == 0 || pausedForPace_) return;
        // For example, at 10000 bytes per second and 500 ms elapsed, allowed is 65536 + 5000 =
        // 70536. With 80536 received, the excess of 10000 gives a wait of 10000 * 1000 / 10000 =
        // 1000 ms. The max keeps the wait at 1 ms or more.
        const size_t allowed = kBurstBytes + rate * static_cast<size_t>(clock_.elapsed()) / 1000;
        if (received_ <= allowed) return;
        pausedForPace_ = true;
        inner_->SetReading(false);
        const int waitMs = static_cast<int>(std::max<size_t>(1, (received_ - allowed) * 1000 / rate));
        QTimer::singleShot(waitMs, &context_, [this] {
            pausedForPace_ = false;
            // Reading resumes only if the caller still wants it, since SetReading may have been
            // called during the pause.
            inner_->SetReading(wanted_);
        });
    }

    std::unique_ptr<ILink> inner_;
    std::shared_ptr<PacedLinks> pace_;
    Events outer_;
    QElapsedTimer clock_;
    size_t received_ = 0;
    size_t rate_ = 0;
    bool wanted_ = true;
    bool pausedForPace_ = false;
    QObject context_;  // the pace's timer reaches this link only while it lives
};

class PacedTransport : public ISessionTransport {
public:
    PacedTransport(std::unique_ptr<ISessionTransport> inner, std::shared_ptr<PacedLinks> pace)
        : inner_(std::move(inner)), pace_(std::move(pace)) {}

    std::vector<FoundSession> EnumSessions(const TGUID& application) override {
        return inner_->EnumSessions(application);
    }
    std::unique_ptr<IListener> Listen(const std::string& localHost, bool hosting) override {
        return inner_->Listen(localHost, hosting);
    }
    std::unique_ptr<ILink> Connect(const Contact& to) override {
        return std::make_unique<PacedLink>(inner_->Connect(to), pace_);
    }
    std::unique_ptr<IAdvertisement> Advertise(std::function<SessionAdvert()> describe) override {
        return inner_->Advertise(std::move(describe));
    }
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs) override {
        return inner_->WaitUntil(done, timeoutMs);
    }
    SessionTimings Timings() const override { return inner_->Timings(); }
    SessionLimits Limits() const override { return inner_->Limits(); }
    std::optional<Contact> NamedHost() const override { return inner_->NamedHost(); }
    void Defer(std::function<void()> work) override { inner_->Defer(std::move(work)); }

private:
    std::unique_ptr<ISessionTransport> inner_;
    std::shared_ptr<PacedLinks> pace_;
};

}  // namespace

NetPlayProvider Paced(NetPlayProvider provider, std::shared_ptr<PacedLinks> pace) {
    // The old factory and the pace are captured by value, so every transport this provider makes
    // is wrapped in a PacedTransport sharing that pace.
    provider.createTransport = [inner = provider.createTransport, pace](const TNetPlayTCPIPSetting& setting) {
        return std::unique_ptr<ISessionTransport>(std::make_unique<PacedTransport>(inner(setting), pace));
    };
    return provider;
}

NetPlayProvider PacedTcpIpProvider(const TcpOptions& options, std::shared_ptr<PacedLinks> pace) {
    return Paced(TcpIpProvider(options), std::move(pace));
}

}  // namespace mv::test
