#pragma once
// How a window shows that it waits for a league request: from the request's
// start to its answer or cancel, the busy cursor and the window's wait line
// saying so. The cursor is the program's, not the window's: the waiting
// windows are modal, so the player sees it wherever he points.
#include <QLabel>

#include "net/league_request.h"

namespace mv {

// `line` belongs to the window that owns `request`, so it outlives the request's last word.
void ShowLeagueWaits(TLeagueRequest& request, QLabel& line);

}  // namespace mv
