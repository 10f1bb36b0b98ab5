#pragma once
// A minimal worker thread: a descendant overrides Execute, which should return
// soon after Terminated() becomes true. The object can be started again after
// its thread has ended.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace mv {

class TThreadEC {
public:
    static constexpr uint32_t kInfinite = UINT32_MAX;
    static constexpr int kPriorityCount = 7;  // idle, lowest, below normal, normal, above, highest, time-critical

    TThreadEC() = default;
    TThreadEC(const TThreadEC&) = delete;
    TThreadEC& operator=(const TThreadEC&) = delete;
    // A running thread is asked to stop and waited for without limit.
    virtual ~TThreadEC();

    // Does nothing while the thread runs. Returns once the thread has its priority.
    void Start();
    bool Running() const;
    void Terminate();
    bool Terminated() const { return terminated_; }
    // True when no thread runs or it ended within timeoutMs (kInfinite: no limit).
    bool WaitFor(uint32_t timeoutMs);

    // 0..kPriorityCount-1, anything else raises. Starts at 0, idle: background
    // work that nobody re-prioritises never competes with the game.
    void SetPriority(int index);
    int Priority() const;
    // The system's id of the running thread, 0 while none runs.
    uint32_t ThreadId() const;

    // Set before Start on an object made with new whose owner then lets go of it:
    // the thread frees the object when Execute returns.
    bool FreeOnTerminate = false;

protected:
    // The default waits until Terminate is called.
    virtual void Execute();
    // A descendant whose Execute uses the descendant's own members calls this
    // first in its destructor: those members are gone before ours runs.
    void StopAndWait();

private:
    static uint32_t ThreadProcEC(TThreadEC* self);
    void ApplyPriority();  // with mutex_ held and the thread running

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread handle_;
    bool running_ = false;
    bool started_ = false;  // the thread has taken its id and priority
    bool resumed_ = false;  // Start has seen that and let the thread run on
    uint32_t threadId_ = 0;
    int priority_ = 0;
    // Read without the mutex by Execute loops.
    std::atomic<bool> terminated_{false};
};

}  // namespace mv
