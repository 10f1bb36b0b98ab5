#pragma once
// A timer whose ticks come from a worker thread of its own, so they keep their
// pace while the GUI thread is busy; with SyncEvent the worker hands each tick
// to the GUI thread and waits for it. Threaded false gives a plain timer of
// the GUI thread instead. Properties are set in the GUI thread only.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "widgets/notify_event.h"
#include "widgets/timer_thread.h"

namespace mv {

class EOutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TTimerWindow;

class TMvTimer : public QObject {
    Q_OBJECT
public:
    explicit TMvTimer(QObject* parent = nullptr);
    // Waits for a tick at work in the worker; a tick waiting for the GUI thread is called off.
    ~TMvTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t interval);  // ms; 0 gives no ticks
    bool SyncEvent() const { return syncEvent_; }
    void SetSyncEvent(bool sync) { syncEvent_ = sync; }
    bool Threaded() const { return threaded_; }
    void SetThreaded(bool threaded);
    TThreadPriority ThreadPriority() const { return threadPriority_; }
    void SetThreadPriority(TThreadPriority priority);
    TNotifyEvent OnTimer() const;
    // Without SyncEvent OnTimer runs in the worker: it may paint into images
    // but touches widgets and this timer only through Synchronize.
    void SetOnTimer(TNotifyEvent event);

    // Fires OnTimer when enabled and not being destroyed.
    void Timer();
    // Called from a tick in the worker, runs `method` in the GUI thread while
    // the worker waits (not at all when the timer stops meanwhile); called
    // from any other thread, runs it at once.
    void Synchronize(std::function<void()> method);

    TTimerThread& Thread() { return *thread_; }

private:
    void UpdateTimer();
    bool TicksWanted() const;

    std::atomic<bool> enabled_{true};
    std::atomic<bool> syncEvent_{true};
    std::atomic<bool> destroying_{false};
    uint32_t interval_ = 1000;
    bool threaded_ = true;
    TThreadPriority threadPriority_ = TThreadPriority::tpNormal;
    mutable std::mutex eventMutex_;  // OnTimer is read by the worker
    TNotifyEvent onTimer_;
    std::unique_ptr<TTimerThread> thread_;
    std::unique_ptr<TTimerWindow> window_;
};

}  // namespace mv
