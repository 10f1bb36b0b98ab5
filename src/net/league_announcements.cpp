/*
 * Keeps one process-wide queue of league requests whose answers are ignored, and sends them one at
 * a time on a single background thread, in the order they were queued. PostAsync appends an item
 * and starts the sender only when none is running. The sender releases the lock around each
 * blocking AskLeague, so new posts can queue while one is in flight. The counters made and
 * sentCount let a later request wait until everything queued before it has gone out. A list of
 * destroyed games blocks further updates of those games until LeagueGameOpened removes the entry.
 */
#include "net/league_announcements.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "net/http_post.h"
#include "net/league_client.h"
#include "net/league_request.h"
#include "support/wire/league_address.h"
#include "support/wire/league_commands.h"
#include "support/wire/league_values.h"

namespace mv {
namespace {

// Every field is guarded by mutex. made and sentCount only grow, so once sentCount reaches a value
// of made read earlier, every item queued up to that point has been handled.
struct Announcements {
    std::mutex mutex;
    std::condition_variable sent;                           // one more has gone out, or the thread has ended
    std::deque<std::pair<std::string, std::string>> queue;  // url, text
    bool announcing = false;                                // a thread is sending them
    uint64_t made = 0;
    uint64_t sentCount = 0;        // answered, failed or dropped
    std::vector<TGUID> goneGames;  // destroyed here: their updates would list them again
};

// Never destroyed: a thread still sending when the process ends finds it whole.
Announcements& State() {
    static auto* const state = new Announcements;
    return *state;
}

void SendAnnouncements() {
    Announcements& a = State();
    std::unique_lock lock(a.mutex);
    while (!a.queue.empty()) {
        // The item is moved out and popped while the lock is still held, so this thread alone owns
        // it once the lock is released.
        const auto [url, text] = std::move(a.queue.front());
        a.queue.pop_front();
        HttpCancel cancel;  // for the program's end
        // Released for the blocking post so that PostAsync and the waiters are not held up by a
        // slow league.
        lock.unlock();
        AskLeague(url, text, &cancel);
        lock.lock();
        ++a.sentCount;
        a.sent.notify_all();
    }
    // Cleared under the same lock that found the queue empty, so a later PostAsync starts a new
    // sender instead of leaving its item unsent.
    a.announcing = false;
    a.sent.notify_all();
}

// The caller must hold the mutex.
bool Gone(const TGUID& game) {
    const std::vector<TGUID>& gone = State().goneGames;
    return std::find(gone.begin(), gone.end(), game) != gone.end();
}

}  // namespace

void PostAsync(std::string url, std::string text) {
    if (text.empty()) return;
    Announcements& a = State();
    std::lock_guard lock(a.mutex);
    a.queue.emplace_back(std::move(url), std::move(text));
    ++a.made;
    // At most one sender runs at a time, which keeps the items in order.
    if (a.announcing) return;
    a.announcing = true;
    StartLeagueThread(SendAnnouncements);
}

void PostGameDestroy(std::string url, const TGUID& game) {
    {
        std::lock_guard lock(State().mutex);
        if (!Gone(game)) State().goneGames.push_back(game);
    }
    PostAsync(std::move(url), GameDestroyRequest(game));
}

void LeagueGameOpened(const TGUID& game) {
    std::lock_guard lock(State().mutex);
    std::erase(State().goneGames, game);
}

void PostGameUpdate(int year) {
    {
        std::lock_guard lock(State().mutex);
        if (Gone(NetGameGUID)) return;
    }
    PostAsync(LeagueURL, GameUpdateRequest(NetGameGUID, LocalIPAddress, year, LeagueLanguage()));
}

uint64_t AnnouncementsMade() {
    std::lock_guard lock(State().mutex);
    return State().made;
}

bool WaitForAnnouncementsSent(uint64_t made, std::chrono::steady_clock::time_point deadline, const HttpCancel& cancel) {
    Announcements& a = State();
    std::unique_lock lock(a.mutex);
    return a.sent.wait_until(lock, deadline, [&] { return a.sentCount >= made || cancel.Cancelled(); }) &&
           !cancel.Cancelled();
}

void WakeAnnouncementWaits() {
    std::lock_guard lock(State().mutex);
    State().sent.notify_all();
}

void WaitForAsyncPosts() { WaitForLeagueThreads(); }

void EndLeagueWork(std::chrono::milliseconds grace) {
    if (WaitForLeagueThreads(grace)) return;
    AbortLeagueTransfers(true);
    {
        Announcements& a = State();
        std::lock_guard lock(a.mutex);
        // Dropped items count as sent, so waiters are released. For example, with made 5,
        // sentCount 3 and two items queued, sentCount becomes 5.
        a.sentCount += a.queue.size();
        a.queue.clear();
        a.sent.notify_all();
    }
    WaitForLeagueThreads();
    // Turned off only after every thread has ended, so that later transfers are not cancelled when
    // they register.
    AbortLeagueTransfers(false);
}

}  // namespace mv
