#pragma once
// What the program as a whole shows, set by the language: its title (the task
// bar's caption and the title of message boxes) and the help file the help
// keys and buttons open.
#include <string>

namespace mv {

inline constexpr const char* kGameVersion = "4.5f";

void SetProgramTitle(const std::string& title);
std::string ProgramTitle();

void SetHelpFile(std::string fileName);
const std::string& HelpFile();

}  // namespace mv
