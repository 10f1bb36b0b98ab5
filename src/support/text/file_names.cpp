/*
 * Tests names the player types or the settings hold; a folder test that hits an error answers
 * false instead of throwing.
 */
#include "support/text/file_names.h"

#include <filesystem>
#include <system_error>

namespace mv {

bool DirExists(std::string_view name) {
    if (name.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(name), ec);
}

bool ValidFileName(std::string_view name) {
    return !name.empty() && name.find_first_of("<>\"[]|") == std::string_view::npos;
}

}  // namespace mv
