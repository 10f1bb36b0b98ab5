#include "net/league_request.h"

#include <QEventLoop>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "net/http_post.h"
#include "net/league_client.h"

namespace mv {
namespace {

std::mutex threadsMutex;
std::condition_variable threadsEnded;
int runningThreads = 0;

}  // namespace

struct TLeagueRequest::Pending {
    std::mutex mutex;
    QObject* receiver = nullptr;  // cleared under the mutex when the request is given up
    HttpCancel cancel;
    Done done;
};

void StartLeagueThread(std::function<void()> work) {
    {
        std::lock_guard lock(threadsMutex);
        ++runningThreads;
    }
    std::thread([work = std::move(work)] {
        work();
        std::lock_guard lock(threadsMutex);
        --runningThreads;
        threadsEnded.notify_all();
    }).detach();
}

void WaitForLeagueThreads() {
    std::unique_lock lock(threadsMutex);
    threadsEnded.wait(lock, [] { return runningThreads == 0; });
}

TLeagueRequest::TLeagueRequest() = default;

TLeagueRequest::~TLeagueRequest() { Cancel(); }

bool TLeagueRequest::Start(std::string url, std::string text, Done done) {
    if (pending_) return false;
    auto pending = std::make_shared<Pending>();
    pending->receiver = &receiver_;
    pending->done = std::move(done);
    pending_ = pending;
    if (OnWaiting) OnWaiting(true);
    StartLeagueThread([this, pending, after = AnnouncementsMade(), url = std::move(url), text = std::move(text)]() mutable {
        WaitForAnnouncementsSent(after);
        const TLeagueReply reply = AskLeague(url, text, &pending->cancel);
        std::lock_guard lock(pending->mutex);
        // Posted to the receiver: a request object destroyed meanwhile takes the call with it.
        if (pending->receiver)
            QMetaObject::invokeMethod(pending->receiver, [this, pending, reply] { Finish(pending, reply); },
                                      Qt::QueuedConnection);
    });
    return true;
}

void TLeagueRequest::Finish(const std::shared_ptr<Pending>& pending, const TLeagueReply& reply) {
    if (pending != pending_) return;  // cancelled before its answer was delivered
    End();
    outcome_ = reply.outcome;
    pending->done(reply.text);
}

std::optional<std::string> TLeagueRequest::Ask(std::string url, std::string text) {
    std::optional<std::string> answer;
    QEventLoop loop;
    if (!Start(std::move(url), std::move(text), [&](const std::string& reply) {
            answer = reply;
            loop.quit();
        }))
        return std::nullopt;
    waitLoop_ = &loop;
    loop.exec();
    waitLoop_ = nullptr;
    return answer;
}

void TLeagueRequest::Cancel() {
    if (!pending_) return;
    {
        std::lock_guard lock(pending_->mutex);
        pending_->receiver = nullptr;
    }
    pending_->cancel.Cancel();
    End();
}

void TLeagueRequest::End() {
    pending_.reset();
    if (waitLoop_) waitLoop_->quit();
    if (OnWaiting) OnWaiting(false);
}

}  // namespace mv
