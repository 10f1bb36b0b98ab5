#include "widgets/timer_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QScopeGuard>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "support/silent_abort.h"
#include "widgets/application.h"
#include "widgets/mv_timer.h"

namespace mv {

namespace {

// The priorities as nice values, from idle to time-critical.
constexpr int kNiceOfPriority[] = {19, 10, 5, 0, -5, -10, -20};

struct SyncRequest {
    enum class Status { Pending, Running, Done, Cancelled };
    std::function<void()> method;
    Status status = Status::Pending;
};

// The worker must not show anything itself: the application reports in the GUI thread.
void ReportInGuiThread(const std::string& message) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [message] {
            auto* application = qobject_cast<TApplication*>(QCoreApplication::instance());
            if (application && application->OnException)
                application->OnException(message);
            else
                qWarning("%s", message.c_str());
        },
        Qt::QueuedConnection);
}

}  // namespace

// Shared by the owner's side and the worker, so a worker left to end on its own
// still has it.
struct TTimerThread::State {
    std::mutex mutex;
    std::condition_variable changed;
    TMvTimer* owner = nullptr;  // null once the owner is gone
    std::thread::id workerId;
    bool running = false;
    bool terminated = false;
    uint64_t epoch = 0;  // every pause and resume restarts the interval wait
    uint32_t interval = 1000;
    TThreadPriority priority = TThreadPriority::tpNormal;
    int appliedPriority = -1;
    bool tickBusy = false;
    bool syncRunning = false;  // the GUI thread runs this worker's request
    std::shared_ptr<SyncRequest> request;
    bool manual = false;
    uint64_t granted = 0;
    uint64_t ticksTaken = 0;

    bool RequestPending() const { return request && request->status == SyncRequest::Status::Pending; }

    void CancelRequest() {
        if (RequestPending()) request->status = SyncRequest::Status::Cancelled;
    }

    // With the mutex held: true when the next tick is due, false when the wait
    // was interrupted by a pause, a resume or the end.
    bool WaitForTick(std::unique_lock<std::mutex>& lock) {
        const uint64_t started = epoch;
        const auto interrupted = [&] { return terminated || !running || epoch != started; };
        if (manual) {
            changed.wait(lock, [&] { return interrupted() || granted > 0; });
            if (interrupted()) return false;
            --granted;
            return true;
        }
        return !changed.wait_for(lock, std::chrono::milliseconds(interval), interrupted);
    }

    void ApplyPriority() {
        const int wanted = static_cast<int>(priority);
        if (appliedPriority == wanted) return;
        appliedPriority = wanted;
        // Raising a priority needs privileges; without them the worker keeps its level.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceOfPriority[wanted]);
    }
};

namespace {

void RunTickInWorker(TMvTimer* owner) {
    try {
        owner->Timer();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ReportInGuiThread(e.what());
    } catch (...) {
        ReportInGuiThread("Unknown exception in a timer event");
    }
}

void RunInGuiThread(const std::shared_ptr<TTimerThread::State>& state, const std::shared_ptr<SyncRequest>& request) {
    {
        std::lock_guard lock(state->mutex);
        if (request->status != SyncRequest::Status::Pending) return;
        request->status = SyncRequest::Status::Running;
        state->syncRunning = true;
    }
    // An exception goes on to the application; the worker is released either way.
    const auto release = qScopeGuard([&] {
        std::lock_guard lock(state->mutex);
        request->status = SyncRequest::Status::Done;
        state->syncRunning = false;
        state->changed.notify_all();
    });
    request->method();
}

// Takes its own share of the state: the thread object may go while this waits.
void SynchronizeFromWorker(std::shared_ptr<TTimerThread::State> state, std::function<void()> method) {
    auto request = std::make_shared<SyncRequest>();
    request->method = std::move(method);
    std::unique_lock lock(state->mutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (state->terminated || !state->running || !state->owner || !app) return;
    state->request = request;
    // To the application, not the owner: the owner may go inside the request, or
    // before it runs, which calls it off.
    QMetaObject::invokeMethod(
        app, [state, request] { RunInGuiThread(state, request); }, Qt::QueuedConnection);
    state->changed.notify_all();
    state->changed.wait(lock, [&] {
        return request->status == SyncRequest::Status::Done || request->status == SyncRequest::Status::Cancelled;
    });
    state->request.reset();
}

void WorkerLoop(const std::shared_ptr<TTimerThread::State>& state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&] { return state->terminated || state->running; });
        if (state->terminated) return;
        state->ApplyPriority();
        if (!state->WaitForTick(lock)) continue;
        TMvTimer* owner = state->owner;
        state->tickBusy = true;
        ++state->ticksTaken;
        state->changed.notify_all();
        lock.unlock();
        if (owner->SyncEvent())
            SynchronizeFromWorker(state, [owner] { owner->Timer(); });
        else
            RunTickInWorker(owner);
        lock.lock();
        state->tickBusy = false;
        state->changed.notify_all();
    }
}

}  // namespace

TTimerThread::TTimerThread(TMvTimer* owner) : state_(std::make_shared<State>()) {
    state_->owner = owner;
    std::lock_guard lock(state_->mutex);
    worker_ = std::thread(WorkerLoop, state_);
    state_->workerId = worker_.get_id();
}

TTimerThread::~TTimerThread() { Stop(); }

void TTimerThread::Stop() {
    if (!worker_.joinable()) return;
    bool fromInsideTick = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->owner = nullptr;
        state_->terminated = true;
        state_->running = false;
        state_->CancelRequest();
        state_->changed.notify_all();
        fromInsideTick = state_->syncRunning || std::this_thread::get_id() == state_->workerId;
    }
    if (fromInsideTick)
        worker_.detach();
    else
        worker_.join();
}

void TTimerThread::Resume(uint32_t interval, TThreadPriority priority) {
    std::lock_guard lock(state_->mutex);
    state_->interval = interval;
    state_->priority = priority;
    state_->running = true;
    ++state_->epoch;
    state_->changed.notify_all();
}

void TTimerThread::Pause() {
    std::unique_lock lock(state_->mutex);
    state_->running = false;
    ++state_->epoch;
    state_->CancelRequest();
    state_->changed.notify_all();
    // The GUI thread running this worker's request is inside the tick: waiting would never end.
    if (state_->syncRunning || std::this_thread::get_id() == state_->workerId) return;
    state_->changed.wait(lock, [&] { return !state_->tickBusy; });
}

bool TTimerThread::Running() const {
    std::lock_guard lock(state_->mutex);
    return state_->running;
}

uint32_t TTimerThread::Interval() const {
    std::lock_guard lock(state_->mutex);
    return state_->interval;
}

bool TTimerThread::InWorker() const {
    std::lock_guard lock(state_->mutex);
    return std::this_thread::get_id() == state_->workerId;
}

void TTimerThread::Synchronize(std::function<void()> method) { SynchronizeFromWorker(state_, std::move(method)); }

void TTimerThread::SetManualTicks(bool manual) {
    std::lock_guard lock(state_->mutex);
    state_->manual = manual;
    state_->granted = 0;
    ++state_->epoch;
    state_->changed.notify_all();
}

bool TTimerThread::Step() {
    std::unique_lock lock(state_->mutex);
    if (!state_->manual || !state_->running || state_->terminated || state_->RequestPending()) return false;
    const uint64_t target = state_->ticksTaken + 1;
    ++state_->granted;
    state_->changed.notify_all();
    state_->changed.wait(lock, [&] {
        const bool handled = state_->ticksTaken >= target && (!state_->tickBusy || state_->RequestPending());
        return handled || !state_->running || state_->terminated;
    });
    if (state_->ticksTaken >= target) return true;
    state_->granted = 0;
    return false;
}

}  // namespace mv
