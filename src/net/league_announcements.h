#pragma once
// The program's announcements to the league: requests whose answer nobody
// reads ("gameupdate", "gameuserupdate", "gameuserdelete", "gamedestroy").
// They go out in the background one after another in the order they were
// made, so the league never hears of a game after it heard that it is gone.
#include <chrono>
#include <cstdint>
#include <string>

#include "support/guid.h"

namespace mv {

class HttpCancel;

// Queues the request; an empty text (one a name check refused) is not sent.
void PostAsync(std::string url, std::string text);
// "gamedestroy" for a league game: from now on no update of it goes out,
// until a session of it opens again (LeagueGameOpened).
void PostGameDestroy(std::string url, const TGUID& game);
void LeagueGameOpened(const TGUID& game);
// The league game's server tells where its game is joined and how far it is
// ("gameupdate"), unless the game is gone.
void PostGameUpdate(int year);

// The announcements made so far, and a wait until that many have gone out or
// `deadline` has come (false then), which a cancel of `cancel` also ends: a
// request made after them reaches the league after them (the game's report).
uint64_t AnnouncementsMade();
bool WaitForAnnouncementsSent(uint64_t made, std::chrono::steady_clock::time_point deadline, const HttpCancel& cancel);
// Wakes the waits above, so that they look at their cancels.
void WakeAnnouncementWaits();

// Waits for every announcement and every league request still running (tests,
// the test peer): the league has heard everything before it goes on.
void WaitForAsyncPosts();
// At the program's end: gives the league's requests `grace` to go out, then
// drops the announcements still queued, aborts the requests on their way and
// waits for the league's threads, which end at once. The program does not
// linger for a slow league.
void EndLeagueWork(std::chrono::milliseconds grace);
// How long the program's end gives the league.
inline constexpr std::chrono::milliseconds kLeagueGraceAtExit{2000};

}  // namespace mv
