/*
 * Runs league requests on detached worker threads that a process-wide counter tracks, so the
 * program's end can wait for them within a limit and abort their transfers. TLeagueRequest::Start
 * fixes a deadline, runs AskInTurn on a worker, and posts Finish back to receiver_ through the Qt
 * event loop. Finish discards an answer whose Pending is no longer current. Cancel and StopWaiting
 * clear the Pending's receiver under its mutex, so a worker that finishes later posts nothing. Ask
 * runs a nested QEventLoop, which End quits.
 */
#include "net/league_request.h"

#include <QEventLoop>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "net/http_post.h"
#include "net/league_client.h"
#include "support/wire/league_values.h"

namespace mv {
namespace {

// Guarded by mutex. running counts live workers, transfers holds the cancels of live transfers,
// and aborting makes new registrations cancel at once.
struct LeagueThreads {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
    std::vector<HttpCancel*> transfers;
    bool aborting = false;
};

// Never destroyed: a thread still running when the process ends finds it whole.
LeagueThreads& Threads() {
    static auto* const threads = new LeagueThreads;
    return *threads;
}

}  // namespace

struct TLeagueRequest::Pending {
    std::mutex mutex;
    QObject* receiver = nullptr;  // cleared under the mutex when the request is given up
    HttpCancel cancel;
    Done done;
};

void StartLeagueThread(std::function<void()> work) {
    LeagueThreads& t = Threads();
    {
        std::lock_guard lock(t.mutex);
        ++t.running;
    }
    // The decrement runs only after work returns, so a waiter sees running reach 0 only when every
    // piece of work has finished.
    std::thread([&t, work = std::move(work)] {
        work();
        std::lock_guard lock(t.mutex);
        --t.running;
        t.ended.notify_all();
    }).detach();
}

void WaitForLeagueThreads() {
    LeagueThreads& t = Threads();
    std::unique_lock lock(t.mutex);
    t.ended.wait(lock, [&t] { return t.running == 0; });
}

bool WaitForLeagueThreads(std::chrono::milliseconds limit) {
    LeagueThreads& t = Threads();
    std::unique_lock lock(t.mutex);
    return t.ended.wait_for(lock, limit, [&t] { return t.running == 0; });
}

TLeagueTransfer::TLeagueTransfer(HttpCancel& cancel) : cancel_(cancel) {
    LeagueThreads& t = Threads();
    std::lock_guard lock(t.mutex);
    // A transfer that registers during an abort is cancelled as it registers.
    if (t.aborting) cancel_.Cancel();
    t.transfers.push_back(&cancel_);
}

TLeagueTransfer::~TLeagueTransfer() {
    LeagueThreads& t = Threads();
    std::lock_guard lock(t.mutex);
    std::erase(t.transfers, &cancel_);
}

void AbortLeagueTransfers(bool abort) {
    LeagueThreads& t = Threads();
    std::lock_guard lock(t.mutex);
    t.aborting = abort;
    if (abort)
        for (HttpCancel* cancel : t.transfers) cancel->Cancel();
}

TLeagueRequest::TLeagueRequest() = default;

TLeagueRequest::~TLeagueRequest() { Cancel(); }

namespace {

// The request within what is left of its deadline once the announcements before it have gone out.
TLeagueReply AskInTurn(const std::string& url, const std::string& text, HttpCancel& cancel, LeagueOrder order,
                       uint64_t after, std::chrono::steady_clock::time_point deadline) {
    // Only the report waits here. A timeout or a cancel gives the default reply, Unreachable with
    // empty text.
    if (order == LeagueOrder::AfterAnnouncements && !WaitForAnnouncementsSent(after, deadline, cancel)) return {};
    HttpLimits limits = LeagueHttpLimits();
    // The post gets only what is left of the shared deadline. For example, if the wait used 4 s of
    // a 10 s deadline, the post gets 6 s.
    limits.deadline =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (limits.deadline <= std::chrono::milliseconds::zero()) return {};
    return AskLeague(url, text, &cancel, limits);
}

}  // namespace

bool TLeagueRequest::Start(std::string url, std::string text, Done done, LeagueOrder order) {
    // One request per object at a time; the object stays busy until End resets pending_.
    if (pending_) return false;
    auto pending = std::make_shared<Pending>();
    pending->receiver = &receiver_;
    pending->done = std::move(done);
    pending_ = pending;
    if (OnWaiting) OnWaiting(true);
    // Fixed here, so the wait for announcements and the post share a single deadline.
    const auto deadline = std::chrono::steady_clock::now() + LeagueHttpLimits().deadline;
    // after is read at Start, so only announcements made before this request are waited for.
    StartLeagueThread([this, pending, order, deadline, after = AnnouncementsMade(), url = std::move(url),
                       text = std::move(text)]() mutable {
        const TLeagueReply reply = AskInTurn(url, text, pending->cancel, order, after, deadline);
        WipeSecret(text);  // the plain request may carry a password
        // The mutex is held from the check through the post, so StopWaiting cannot clear the
        // receiver in between, and the object (with receiver_) cannot be destroyed before its
        // destructor's Cancel takes the mutex.
        std::lock_guard lock(pending->mutex);
        // Posted to the receiver: a request object destroyed meanwhile takes the call with it.
        if (pending->receiver)
            QMetaObject::invokeMethod(
                pending->receiver, [this, pending, reply] { Finish(pending, reply); }, Qt::QueuedConnection);
    });
    return true;
}

void TLeagueRequest::Finish(const std::shared_ptr<Pending>& pending, const TLeagueReply& reply) {
    // Compared by identity: an answer to a cancelled request, or to a request replaced by a newer
    // Start, is dropped.
    if (pending != pending_) return;  // cancelled before its answer was delivered
    // pending_ is reset before done runs, so done may start another request on this object.
    End();
    outcome_ = reply.outcome;
    pending->done(reply.text);
}

std::optional<std::string> TLeagueRequest::Ask(std::string url, std::string text, LeagueOrder order) {
    std::optional<std::string> answer;
    QEventLoop loop;
    if (!Start(
            std::move(url), std::move(text),
            [&](const std::string& reply) {
                answer = reply;
                loop.quit();
            },
            order))
        return std::nullopt;
    waitLoop_ = &loop;
    loop.exec();
    waitLoop_ = nullptr;
    return answer;
}

void TLeagueRequest::Cancel() {
    if (!pending_) return;
    // The transfer is aborted first. The wake then makes a worker waiting in
    // WaitForAnnouncementsSent recheck its predicate and see the cancel.
    pending_->cancel.Cancel();
    StopWaiting();
    WakeAnnouncementWaits();
}

void TLeagueRequest::StopWaiting() {
    if (!pending_) return;
    {
        std::lock_guard lock(pending_->mutex);
        // From here on the worker posts nothing. Pending stays alive through the worker's own
        // shared_ptr.
        pending_->receiver = nullptr;
    }
    End();
}

void TLeagueRequest::End() {
    pending_.reset();
    // Quitting here makes Ask return with no answer when the request was cancelled.
    if (waitLoop_) waitLoop_->quit();
    if (OnWaiting) OnWaiting(false);
}

}  // namespace mv
