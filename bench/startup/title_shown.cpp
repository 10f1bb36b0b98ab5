// The game's own start-up, ended the moment its title screen is first painted
// (the other windows are still to be built then): hyperfine times it against
// minimal_window, which ends the same way.
#include <cstdlib>

#include "app/program_run.h"

int main(int argc, char** argv) {
    return mv::RunProgram(argc, argv, [] { std::_Exit(0); });
}
