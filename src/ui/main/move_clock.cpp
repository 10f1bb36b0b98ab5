/*
 * Advances a move clock that stops at 23:59:59, and writes a count of seconds as minutes and
 * seconds, both truncated toward zero, so -5 gives "0:-05".
 */
#include "ui/main/move_clock.h"

#include <cstdlib>

namespace mv {

void TMoveClock::Advance() {
    if (Seconds < 59) {
        ++Seconds;
        return;
    }
    if (Minutes < 59) {
        Seconds = 0;
        ++Minutes;
        return;
    }
    if (Hours < 23) {
        Seconds = 0;
        Minutes = 0;
        ++Hours;
    }
}

std::string ClockText(int seconds) {
    const int minutes = seconds / 60;  // toward zero, as are the seconds below
    const int rest = seconds - 60 * minutes;
    const std::string digits = std::to_string(std::abs(rest));
    const std::string twoDigits = digits.size() < 2 ? "0" + digits : digits;
    return std::to_string(minutes) + ":" + (rest < 0 ? "-" : "") + twoDigits;
}

// True for 29, 27, … 1 seconds left, and also for odd negative counts down to -59, since -5 / 60
// is 0.
bool ClockBlinks(int secondsLeft) { return secondsLeft / 60 == 0 && secondsLeft <= 30 && secondsLeft % 2 != 0; }

}  // namespace mv
