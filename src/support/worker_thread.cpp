#include "support/worker_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace mv {
namespace {

// The priority levels as nice values, from idle to time-critical.
constexpr int kNiceOfPriority[TThreadEC::kPriorityCount] = {19, 10, 5, 0, -5, -10, -20};

}  // namespace

TThreadEC::~TThreadEC() { StopAndWait(); }

void TThreadEC::Start() {
    std::unique_lock lock(mutex_);
    if (running_) return;
    if (handle_.joinable()) handle_.join();  // the last run has ended but not yet been joined
    started_ = resumed_ = false;
    handle_ = std::thread(&TThreadEC::ThreadProcEC, this);
    running_ = true;
    changed_.wait(lock, [this] { return started_; });
    // Only now may the thread run on: a thread that frees its object must not
    // do so while this call still waits on the object's condition.
    resumed_ = true;
    changed_.notify_all();
}

uint32_t TThreadEC::ThreadProcEC(TThreadEC* self) {
    {
        std::unique_lock lock(self->mutex_);
        self->threadId_ = static_cast<uint32_t>(gettid());
        self->ApplyPriority();
        self->started_ = true;
        self->changed_.notify_all();
        self->changed_.wait(lock, [self] { return self->resumed_; });
    }
    // An error in a background task ends that task, not the program.
    try {
        self->Execute();
    } catch (...) {
    }
    bool freeSelf = false;
    {
        std::lock_guard lock(self->mutex_);
        self->terminated_ = false;
        self->threadId_ = 0;
        self->running_ = false;
        freeSelf = self->FreeOnTerminate;
        if (freeSelf) self->handle_.detach();
        self->changed_.notify_all();
    }
    if (freeSelf) delete self;
    return 0;
}

void TThreadEC::Execute() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return terminated_.load(); });
}

bool TThreadEC::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void TThreadEC::Terminate() {
    std::lock_guard lock(mutex_);
    terminated_ = true;
    changed_.notify_all();
}

bool TThreadEC::WaitFor(uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    const auto ended = [this] { return !running_; };
    if (timeoutMs == kInfinite) {
        changed_.wait(lock, ended);
        return true;
    }
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended);
}

void TThreadEC::StopAndWait() {
    Terminate();
    WaitFor(kInfinite);
    std::lock_guard lock(mutex_);
    if (handle_.joinable()) handle_.join();
}

void TThreadEC::SetPriority(int index) {
    if (index < 0 || index >= kPriorityCount)
        throw std::runtime_error("TThreadEC.SetPriority. index=" + std::to_string(index));
    std::lock_guard lock(mutex_);
    priority_ = index;
    if (running_ && started_) ApplyPriority();
}

int TThreadEC::Priority() const {
    std::lock_guard lock(mutex_);
    return priority_;
}

uint32_t TThreadEC::ThreadId() const {
    std::lock_guard lock(mutex_);
    return threadId_;
}

void TThreadEC::ApplyPriority() {
    // A nice value is per thread on Linux. Raising priority needs privileges; without
    // them the thread keeps its level, as a refused priority change does elsewhere.
    setpriority(PRIO_PROCESS, static_cast<id_t>(threadId_), kNiceOfPriority[priority_]);
}

}  // namespace mv
