#pragma once
// The clock of the main window's status line: time spent in a move, counted a
// second at a time, and how a number of seconds is written.
#include <string>

namespace mv {

struct TMoveClock {
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;

    // One second on; at 23:59:59 the clock stands still.
    void Advance();
};

// Minutes and seconds ("7:05"); time left past the limit keeps its minus signs ("0:-05").
std::string ClockText(int seconds);

// The last half minute of a limited move blinks: the panel's frame rises on odd seconds.
bool ClockBlinks(int secondsLeft);

}  // namespace mv
