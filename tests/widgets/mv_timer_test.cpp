/*
 * Tests TMvTimer. Its worker thread runs only while ticks are wanted, and ticks run in the worker
 * or in the GUI thread. Stopping or destroying the timer calls off pending GUI requests, tick
 * exceptions go to TApplication::OnException, and the timer can also tick without a thread. The
 * fixture collects exception reports in place of OnException and restores the handler afterwards.
 * It sets manual ticks, so each Thread().Step() drives one tick and the tests stay deterministic.
 */
#include "widgets/mv_timer.h"

#include <sys/resource.h>

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "event_wait.h"
#include "harness.h"
#include "support/silent_abort.h"
#include "widgets/application.h"

namespace mv {
namespace {

using test::ProcessEventsUntil;

class MvTimer : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        app_ = qobject_cast<TApplication*>(QCoreApplication::instance());
        ASSERT_NE(app_, nullptr);
        savedOnException_ = app_->OnException;
        app_->OnException = [this](const std::string& message) { reports_.push_back(message); };
        timer_ = std::make_unique<TMvTimer>();
        timer_->Thread().SetManualTicks(true);
    }
    // The timer is destroyed first, and its posted events are delivered while reports_ still
    // collects them, before the saved handler returns.
    void TearDown() override {
        timer_.reset();
        QCoreApplication::sendPostedEvents();
        app_->OnException = savedOnException_;
    }

    TApplication* app_ = nullptr;
    std::function<void(const std::string&)> savedOnException_;
    std::vector<std::string> reports_;
    std::unique_ptr<TMvTimer> timer_;
};

TEST_F(MvTimer, WorkerRunsOnlyWhileTicksAreWanted) {
    struct Case {
        uint32_t interval;
        bool enabled, assigned, threaded, running;
    };
    // The worker runs only when the interval is nonzero, the timer is enabled and threaded, and a
    // handler is assigned.
    const Case cases[] = {
        {1000, true, true, true, true},   {0, true, true, true, false},     {1000, false, true, true, false},
        {1000, true, false, true, false}, {1000, true, true, false, false},
    };
    for (const Case& c : cases) {
        TMvTimer timer;
        timer.SetInterval(c.interval);
        timer.SetEnabled(c.enabled);
        timer.SetThreaded(c.threaded);
        if (c.assigned) timer.SetOnTimer([](QObject*) {});
        EXPECT_EQ(timer.Thread().Running(), c.running) << c.interval << c.enabled << c.assigned << c.threaded;
        if (c.running) {
            // A new interval reaches the running worker without stopping it. Clearing the handler
            // stops it.
            timer.SetInterval(250);
            EXPECT_TRUE(timer.Thread().Running());
            EXPECT_EQ(timer.Thread().Interval(), 250u);
            timer.SetOnTimer(nullptr);
            EXPECT_FALSE(timer.Thread().Running());
        }
    }
}

TEST_F(MvTimer, TickRunsInWorkerOrInGuiThread) {
    const QThread* gui = QThread::currentThread();
    int ticks = 0;
    bool inGui = false;
    int nice = 0;
    QObject* sender = nullptr;
    // tpLower shows up as a nice value of at least 5 inside the tick.
    timer_->SetThreadPriority(TThreadPriority::tpLower);
    timer_->SetOnTimer([&](QObject* from) {
        ++ticks;
        inGui = QThread::currentThread() == gui;
        nice = getpriority(PRIO_PROCESS, 0);
        sender = from;
    });

    timer_->SetSyncEvent(false);
    ASSERT_TRUE(timer_->Thread().Step());
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(inGui);
    EXPECT_GE(nice, 5);  // tpLower, or the process's own lower level
    EXPECT_EQ(sender, timer_.get());

    // A synced tick is posted to the GUI thread. Step reports it, the next Step returns false
    // while it waits, and sendPostedEvents runs it.
    timer_->SetSyncEvent(true);
    ASSERT_TRUE(timer_->Thread().Step());
    EXPECT_EQ(ticks, 1);  // waits for the GUI thread
    EXPECT_FALSE(timer_->Thread().Step());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(inGui);

    bool ranAtOnce = false;
    // Called from the GUI thread, Synchronize runs the function at once.
    timer_->Synchronize([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
}

TEST_F(MvTimer, DisablingWaitsForTheTickAtWork) {
    std::mutex mutex;
    std::condition_variable changed;
    bool inTick = false;
    std::atomic<bool> finished{false};
    // Real 1 ms ticks. The tick spins until Running() turns false, so finished being true right
    // after SetEnabled(false) shows that disabling waited for it. The 20-second bound keeps a
    // broken timer from hanging the test.
    timer_->Thread().SetManualTicks(false);
    timer_->SetSyncEvent(false);
    timer_->SetInterval(1);
    timer_->SetOnTimer([&](QObject*) {
        {
            std::lock_guard lock(mutex);
            inTick = true;
        }
        changed.notify_all();
        // Still at work when the GUI thread starts to disable the timer.
        while (timer_->Thread().Running()) std::this_thread::yield();
        finished = true;
    });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return inTick; }));
    }
    timer_->SetEnabled(false);
    EXPECT_TRUE(finished);
}

// A tick in the worker waits for the GUI thread when the timer stops: the
// request is called off instead of waiting for ever, and never runs later.
TEST_F(MvTimer, StoppingCallsOffTheWaitForTheGuiThread) {
    // The same check, once for disabling the timer and once for destroying it.
    for (const bool destroy : {false, true}) {
        timer_ = std::make_unique<TMvTimer>();
        timer_->Thread().SetManualTicks(true);
        timer_->SetSyncEvent(false);
        bool ran = false;
        TMvTimer* timer = timer_.get();
        timer_->SetOnTimer([timer, &ran](QObject*) { timer->Synchronize([&ran] { ran = true; }); });
        ASSERT_TRUE(timer_->Thread().Step());
        if (destroy)
            timer_.reset();
        else
            timer_->SetEnabled(false);
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(ran) << destroy;
    }
}

// Destroying the timer from its own synced tick, in the GUI thread, must leave the test running
// with one tick counted.
TEST_F(MvTimer, DestroyedInsideItsOwnTick) {
    int ticks = 0;
    timer_->SetSyncEvent(true);
    timer_->SetOnTimer([&](QObject*) {
        ++ticks;
        timer_.reset();
    });
    ASSERT_TRUE(timer_->Thread().Step());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer_, nullptr);
}

TEST_F(MvTimer, ExceptionsOfTicksReachTheApplication) {
    enum class Mode { Worker, Synced, Window };
    struct Case {
        Mode mode;
        bool abort;
        size_t reports;
    };
    // Cases that call Abort expect no report. All others expect exactly one, carrying the
    // exception's message.
    const Case cases[] = {
        {Mode::Worker, false, 1}, {Mode::Worker, true, 0},  {Mode::Synced, false, 1},
        {Mode::Synced, true, 0},  {Mode::Window, false, 1},
    };
    for (const Case& c : cases) {
        reports_.clear();
        timer_ = std::make_unique<TMvTimer>();
        timer_->Thread().SetManualTicks(true);
        timer_->SetSyncEvent(c.mode == Mode::Synced);
        timer_->SetThreaded(c.mode != Mode::Window);
        timer_->SetInterval(1);
        int ticks = 0;
        timer_->SetOnTimer([&](QObject*) {
            // Only the first tick fails, so a second tick arriving shows the timer kept going.
            if (++ticks > 1) return;
            if (c.abort) Abort();
            throw std::runtime_error("tick failed");
        });
        for (int tick = 0; tick < 2; ++tick) {
            if (c.mode != Mode::Window) {
                ASSERT_TRUE(timer_->Thread().Step());
            }
            // The first round waits only for the tick. The second also waits for the expected
            // reports, which may be delivered through events after the failing tick.
            ASSERT_TRUE(ProcessEventsUntil([&] { return ticks > tick && reports_.size() >= (tick ? c.reports : 0); }));
        }
        // The timer goes on after a failed tick.
        EXPECT_EQ(ticks, 2);
        ASSERT_EQ(reports_.size(), c.reports) << static_cast<int>(c.mode);
        if (c.reports) {
            EXPECT_EQ(reports_[0], "tick failed");
        }
    }
}

// Without a thread there is no worker, and the ticks come from the GUI event loop.
TEST_F(MvTimer, WindowModeTicksInTheGuiThread) {
    const QThread* gui = QThread::currentThread();
    int ticks = 0;
    bool allInGui = true;
    timer_->SetThreaded(false);
    timer_->SetInterval(1);
    timer_->SetOnTimer([&](QObject*) {
        ++ticks;
        allInGui = allInGui && QThread::currentThread() == gui;
    });
    EXPECT_FALSE(timer_->Thread().Running());
    ASSERT_TRUE(ProcessEventsUntil([&] { return ticks >= 3; }));
    EXPECT_TRUE(allInGui);

    // Switching to threaded starts the worker. With manual ticks, processing events no longer
    // ticks.
    timer_->SetThreaded(true);
    EXPECT_TRUE(timer_->Thread().Running());
    const int before = ticks;
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, before);  // manual worker ticks only
}

}  // namespace
}  // namespace mv
