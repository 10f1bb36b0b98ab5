#pragma once
// Where the program and its own files live. The program runs from its folder,
// which holds the settings file, the data and the pictures.
#include <string>
#include <string_view>

namespace mv {

// The running executable's full path (from /proc/self/exe).
std::string ProgramPath();

// The executable's folder, without a trailing "/".
std::string ProgramFolder();

// The settings file's name without a folder: the executable's name with its
// extension replaced by (or, without one, extended with) ".INI".
std::string GetDefaultIniName();

// The same rule on a given executable path, for callers that know it. The
// folder ends at the last "/" only: the path comes from the system, never
// from a player, so a "\\" in it is part of a name.
std::string DefaultIniNameFor(std::string_view executablePath);

// A file name taken from the settings file: "\" reads as "/", and a relative
// name resolves against the program folder. Empty stays empty.
std::string ProgramFile(std::string_view name);

}  // namespace mv
