// Start-up: the program's folder becomes the current folder (its settings
// file, data, pictures and saved games are found there), the random generator
// is seeded, the title screen is created and shown, the other long-lived
// windows are created behind it in their order, and the message loop runs
// until the title screen is closed.
//
// Exit codes: 0 after the title screen closed; 1 when the program's own files
// (the icon sheet) cannot be read; 3 when the engine stopped the program over
// broken game data; 7 when the settings file lists no language.
#include "app/program_run.h"

int main(int argc, char** argv) { return mv::RunProgram(argc, argv); }
