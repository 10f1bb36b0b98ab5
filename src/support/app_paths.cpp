/*
 * Locates the executable through /proc/self/exe and derives from it its folder, the settings
 * file's name and full paths for names read from settings.
 */
#include "support/app_paths.h"

#include <filesystem>
#include <system_error>

namespace mv {

std::string ProgramPath() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc the path is empty, so ProgramFolder gives ".".
    return ec ? std::string() : path.string();
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string DefaultIniNameFor(std::string_view executablePath) {
    const auto slash = executablePath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    const auto dot = name.rfind('.');
    // Only the last dot is cut: "game.bin.x" gives "game.bin.INI".
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name) + ".INI";
}

std::string GetDefaultIniName() { return DefaultIniNameFor(ProgramPath()); }

std::string ProgramFile(std::string_view name) {
    if (name.empty()) return {};
    std::string file(name);
    for (char& c : file)
        if (c == '\\') c = '/';
    // Only a leading "/" counts as absolute; "data\maps" becomes the program folder plus
    // "/data/maps".
    if (file.front() == '/') return file;
    return ProgramFolder() + "/" + file;
}

}  // namespace mv
