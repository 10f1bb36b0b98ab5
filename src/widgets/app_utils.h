#pragma once
// Small services of the application that the controls share.

namespace mv {

// True while one of this program's windows is the active one, so controls
// light up under the mouse only for the program the player is using.
bool IsForegroundTask();

// The refusal beep of a control that ignores a key.
void DefaultBeep();

// Tells the player that a function does not exist yet, then ends the current
// operation silently (EAbort).
[[noreturn]] void NotImplemented();

}  // namespace mv
