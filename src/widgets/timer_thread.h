#pragma once
// The worker behind a thread-mode TMvTimer. While it runs it waits one interval
// at a time and then lets its timer tick: in the worker itself, or (SyncEvent)
// in the GUI thread while the worker waits for it. Pausing takes effect at that
// wait, never inside a tick, and returns only once no tick of the worker is
// still at work, so whoever pauses may free what a tick uses.
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace mv {

class TMvTimer;

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TTimerThread {
public:
    // Starts the worker paused. The owner lives in the GUI thread.
    explicit TTimerThread(TMvTimer* owner);
    TTimerThread(const TTimerThread&) = delete;
    TTimerThread& operator=(const TTimerThread&) = delete;
    ~TTimerThread();
    // Ends the worker and waits for it; inside one of its own ticks it cannot
    // wait, so the worker then ends on its own without touching the owner.
    // The object stays usable for the questions below.
    void Stop();

    // Runs ticks every `interval` ms (the wait starts afresh) at `priority`.
    void Resume(uint32_t interval, TThreadPriority priority);
    // Stops the ticks. A tick waiting for the GUI thread is called off; a tick
    // at work in the worker is waited for, except from inside a tick.
    void Pause();
    bool Running() const;
    uint32_t Interval() const;

    bool InWorker() const;
    // From the worker: runs `method` in the GUI thread and waits for it. Skipped
    // when the worker is paused or ending, or is while it waits.
    void Synchronize(std::function<void()> method);

    // Tests drive the ticks: in manual mode none comes from the clock, and Step
    // lets one happen, returning once the worker has done with it or waits for
    // the GUI thread. False when the worker does not run or already waits.
    void SetManualTicks(bool manual);
    bool Step();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread worker_;
};

}  // namespace mv
