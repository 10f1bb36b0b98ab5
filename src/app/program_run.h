#pragma once
// The program from start to end, for main and for the start-up benchmark.
#include <functional>

namespace mv {

// Runs the program and returns its exit code. titleShown, when given, runs once
// the title screen has first been painted.
int RunProgram(int argc, char** argv, const std::function<void()>& titleShown = {});

}  // namespace mv
