#pragma once
// Values of the running game that only the windows use.
namespace mv {

// While set, the main window passes every move at its timer's first tick;
// every button that starts or loads a game clears it.
extern bool AutoPass;

// The main window opens each move on the tab the last move ended on (else the first).
extern bool RememberPage;

}  // namespace mv
