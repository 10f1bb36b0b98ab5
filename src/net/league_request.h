#pragma once
// A league request that a window waits for without freezing: it runs on a
// worker thread, its answer comes back through the event loop of the thread
// that started it, and a cancel ends the wait at once (the transfer is
// aborted behind it). One request at a time per object: a second press of
// the same button finds it busy and is ignored.
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/league_client.h"

class QEventLoop;

namespace mv {

// Whether a request waits for the announcements made before it: only the
// game's report does, so the league hears of a game's end after its last
// update. The wait counts within the request's own deadline.
enum class LeagueOrder { AtOnce, AfterAnnouncements };

class TLeagueRequest {
public:
    using Done = std::function<void(const std::string& answer)>;

    TLeagueRequest();
    ~TLeagueRequest();  // cancels
    TLeagueRequest(const TLeagueRequest&) = delete;
    TLeagueRequest& operator=(const TLeagueRequest&) = delete;

    // Sends `text` to `url` as QueryServer does; `done` gets the answer
    // (empty on any failure) from the event loop, unless the request was
    // cancelled first. False, and nothing sent, while this object's last
    // request runs. Whatever waits in the announcements' queue, the answer
    // comes within the league's request deadline.
    bool Start(std::string url, std::string text, Done done, LeagueOrder order = LeagueOrder::AtOnce);
    // Starts and handles events until the answer is in: for callers whose
    // flow needs the answer before it goes on. Nothing when it was cancelled
    // or another request of this object was running.
    std::optional<std::string> Ask(std::string url, std::string text, LeagueOrder order = LeagueOrder::AtOnce);
    void Cancel();
    // Ends the wait as Cancel does, but lets the request itself go on to its
    // end unheard: a player who leaves does not take back what he sent.
    void StopWaiting();
    bool Busy() const { return pending_ != nullptr; }
    // How the request whose answer came last ended, for `done` to tell a
    // league out of reach from a wrong address.
    LeagueOutcome Outcome() const { return outcome_; }

    // Told true as a request starts and false as it ends or is cancelled:
    // the window shows that it waits.
    std::function<void(bool waiting)> OnWaiting;

private:
    struct Pending;
    void Finish(const std::shared_ptr<Pending>& pending, const TLeagueReply& reply);
    void End();

    QObject receiver_;  // the answers are delivered to it; with it go the undelivered ones
    std::shared_ptr<Pending> pending_;
    QEventLoop* waitLoop_ = nullptr;
    LeagueOutcome outcome_ = LeagueOutcome::Unreachable;
};

// Runs league work on a thread of its own that the program waits for at its
// end (WaitForLeagueThreads).
void StartLeagueThread(std::function<void()> work);
void WaitForLeagueThreads();
// The same within `limit`: false when some still run then.
bool WaitForLeagueThreads(std::chrono::milliseconds limit);

// A league transfer that the program's end may abort: registered while it lives.
class TLeagueTransfer {
public:
    explicit TLeagueTransfer(HttpCancel& cancel);
    ~TLeagueTransfer();
    TLeagueTransfer(const TLeagueTransfer&) = delete;
    TLeagueTransfer& operator=(const TLeagueTransfer&) = delete;

private:
    HttpCancel& cancel_;
};
// Aborts every registered transfer, and each one registered until it is called with false.
void AbortLeagueTransfers(bool abort);

}  // namespace mv
