#pragma once
// Checks on file names typed by the player or read from settings. Names are
// taken literally: "/" separates folders and nothing is expanded.
#include <string_view>

namespace mv {

bool DirExists(std::string_view name);

// Not empty, and none of < > " [ ] | that the file dialogs refuse.
bool ValidFileName(std::string_view name);

}  // namespace mv
