/*
 * Drives TMvTimer's ticks either from its TTimerThread worker or, when not threaded, from a
 * QObject timer of the GUI thread. Each property setter that changes a value calls UpdateTimer,
 * which pauses the worker, stops the window timer and starts the chosen source again only when an
 * interval, the enabled flag and a handler are all present. Both sources end in Timer, which fires
 * the handler unless disabled or being destroyed.
 */
#include "widgets/mv_timer.h"

#include <QTimerEvent>
#include <chrono>
#include <limits>

namespace mv {

// Gives window-mode ticks in the GUI thread; an exception of OnTimer goes on to
// the application's handling.
class TTimerWindow : public QObject {
public:
    explicit TTimerWindow(TMvTimer* owner) : owner_(owner) {}
    ~TTimerWindow() override { Kill(); }

    void Start(uint32_t interval) {
        // Qt takes the milliseconds as an int, so longer intervals are clamped to its maximum.
        const auto ms = std::min<uint32_t>(interval, std::numeric_limits<int>::max());
        timerId_ = startTimer(std::chrono::milliseconds(ms));
        // startTimer returns 0 when no timer could be made.
        if (timerId_ == 0) throw EOutOfResources("Not enough timers available");
    }
    void Kill() {
        if (timerId_ != 0) killTimer(timerId_);
        timerId_ = 0;
    }

protected:
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() == timerId_) owner_->Timer();
    }

private:
    TMvTimer* owner_;
    int timerId_ = 0;
};

TMvTimer::TMvTimer(QObject* parent) : QObject(parent), thread_(std::make_unique<TTimerThread>(this)) {}

TMvTimer::~TMvTimer() {
    // Set first, so a tick arriving during teardown returns from Timer without firing.
    destroying_ = true;
    thread_->Stop();  // a tick at work may still ask for thread_
    window_.reset();
}

bool TMvTimer::TicksWanted() const {
    std::lock_guard lock(eventMutex_);
    return interval_ != 0 && enabled_ && onTimer_;
}

void TMvTimer::UpdateTimer() {
    thread_->Pause();
    if (threaded_) {
        // Kept until the timer goes: this may run inside its own tick.
        if (window_) window_->Kill();
        if (TicksWanted()) thread_->Resume(interval_, threadPriority_);
        return;
    }
    // The window object is made on first need and reused; killing its old timer first keeps a
    // changed interval from leaving two running.
    if (window_)
        window_->Kill();
    else
        window_ = std::make_unique<TTimerWindow>(this);
    if (TicksWanted()) window_->Start(interval_);
}

void TMvTimer::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    UpdateTimer();
}

void TMvTimer::SetInterval(uint32_t interval) {
    if (interval_ == interval) return;
    interval_ = interval;
    UpdateTimer();
}

void TMvTimer::SetThreaded(bool threaded) {
    if (threaded_ == threaded) return;
    threaded_ = threaded;
    UpdateTimer();
}

void TMvTimer::SetThreadPriority(TThreadPriority priority) {
    if (threadPriority_ == priority) return;
    threadPriority_ = priority;
    if (threaded_) UpdateTimer();
}

TNotifyEvent TMvTimer::OnTimer() const {
    std::lock_guard lock(eventMutex_);
    return onTimer_;
}

void TMvTimer::SetOnTimer(TNotifyEvent event) {
    bool assignedBefore = false;
    {
        std::lock_guard lock(eventMutex_);
        assignedBefore = static_cast<bool>(onTimer_);
        onTimer_ = std::move(event);
    }
    // UpdateTimer runs only when a handler appears or disappears; swapping one handler for another
    // leaves the running ticks alone.
    if (assignedBefore != static_cast<bool>(OnTimer())) UpdateTimer();
}

void TMvTimer::Timer() {
    if (!enabled_ || destroying_) return;
    Fire(OnTimer(), this);
}

void TMvTimer::Synchronize(std::function<void()> method) {
    if (thread_->InWorker())
        thread_->Synchronize(std::move(method));
    else
        method();
}

}  // namespace mv
