#include "support/worker_thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <semaphore>
#include <stdexcept>

namespace mv {
namespace {

// Runs once per release: the test decides when each run ends, without sleeping.
class GatedThread : public TThreadEC {
public:
    ~GatedThread() override { StopAndWait(); }
    std::atomic<int> runs{0};
    std::counting_semaphore<> release{0};
    bool throwOnEnd = false;

protected:
    void Execute() override {
        ++runs;
        release.acquire();
        if (throwOnEnd) throw std::runtime_error("lost connection");
    }
};

TEST(WorkerThread, DefaultRunsUntilTerminated) {
    TThreadEC thread;
    EXPECT_TRUE(thread.WaitFor(0));  // never started
    thread.Start();
    EXPECT_TRUE(thread.Running());
    EXPECT_NE(thread.ThreadId(), 0u);
    EXPECT_FALSE(thread.WaitFor(0));
    thread.Terminate();
    EXPECT_TRUE(thread.WaitFor(TThreadEC::kInfinite));
    EXPECT_FALSE(thread.Running());
    EXPECT_FALSE(thread.Terminated());  // ready for the next start
    EXPECT_EQ(thread.ThreadId(), 0u);

    auto running = std::make_unique<TThreadEC>();
    running->Start();
    running.reset();  // stops the thread and waits for it
}

TEST(WorkerThread, StartedTwiceRunsOnceAtATimeAndRestarts) {
    GatedThread thread;
    thread.Start();
    thread.Start();
    thread.release.release();
    ASSERT_TRUE(thread.WaitFor(TThreadEC::kInfinite));
    EXPECT_EQ(thread.runs, 1);

    thread.throwOnEnd = true;  // an error ends the run, not the program
    thread.Start();
    thread.release.release();
    ASSERT_TRUE(thread.WaitFor(TThreadEC::kInfinite));
    EXPECT_EQ(thread.runs, 2);
}

TEST(WorkerThread, PriorityIsIdleUnlessChanged) {
    GatedThread idle;
    idle.Start();
    EXPECT_EQ(getpriority(PRIO_PROCESS, idle.ThreadId()), 19);

    GatedThread normal;
    normal.SetPriority(3);
    normal.Start();
    normal.SetPriority(0);  // applied to the running thread
    EXPECT_EQ(getpriority(PRIO_PROCESS, normal.ThreadId()), 19);
    EXPECT_EQ(normal.Priority(), 0);

    for (int index : {-1, 7, 127}) EXPECT_THROW(normal.SetPriority(index), std::runtime_error) << index;
    idle.release.release();
    normal.release.release();
}

class SelfFreeingThread : public TThreadEC {
public:
    explicit SelfFreeingThread(std::promise<void>& freed) : freed_(freed) {}
    ~SelfFreeingThread() override { freed_.set_value(); }

protected:
    void Execute() override {}

private:
    std::promise<void>& freed_;
};

TEST(WorkerThread, FreeOnTerminateFreesTheObject) {
    std::promise<void> freed;
    auto thread = std::make_unique<SelfFreeingThread>(freed);
    thread->FreeOnTerminate = true;
    thread.release()->Start();
    // A thread that never frees itself fails here instead of hanging the run.
    EXPECT_EQ(freed.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

}  // namespace
}  // namespace mv
