#pragma once
// Splitting a command line the way the system's shell hands it over: blanks
// separate, double quotes group and are removed.
#include <string>
#include <string_view>

namespace mv {

struct SplitCommand {
    std::string programName;
    // The parameters after the program name joined by single blanks; one that
    // holds a blank is put back in double quotes.
    std::string parameters;
};

SplitCommand SplitCommandLine(std::string_view commandLine);

}  // namespace mv
