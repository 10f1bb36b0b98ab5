#pragma once
// A league request that a window waits for without freezing: it runs on a
// worker thread, its answer comes back through the event loop of the thread
// that started it, and a cancel ends the wait at once (the transfer is
// aborted behind it). One request at a time per object: a second press of
// the same button finds it busy and is ignored.
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/league_client.h"

class QEventLoop;

namespace mv {

class TLeagueRequest {
public:
    using Done = std::function<void(const std::string& answer)>;

    TLeagueRequest();
    ~TLeagueRequest();  // cancels
    TLeagueRequest(const TLeagueRequest&) = delete;
    TLeagueRequest& operator=(const TLeagueRequest&) = delete;

    // Sends `text` to `url` as QueryServer does, once the announcements made
    // before it have gone out (a game's end never reaches the league before
    // its last update); `done` gets the answer (empty on any failure) from the
    // event loop, unless the request was cancelled first. False, and nothing
    // sent, while this object's last request runs.
    bool Start(std::string url, std::string text, Done done);
    // Starts and handles events until the answer is in: for callers whose
    // flow needs the answer before it goes on. Nothing when it was cancelled
    // or another request of this object was running.
    std::optional<std::string> Ask(std::string url, std::string text);
    void Cancel();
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

}  // namespace mv
