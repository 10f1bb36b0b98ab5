// Brings a new build's settings file in beside the program and keeps the
// player's settings from the one there (see support/text/settings_merge.h).
// merge_settings_file <new file> <file beside the program>
#include <cstdio>
#include <exception>

#include "support/text/settings_merge.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: merge_settings_file <new settings file> <settings file beside the program>\n");
        return 2;
    }
    try {
        if (mv::UpdateSettingsFile(argv[1], argv[2]) == mv::SettingsUpdate::ReplacedDamaged)
            std::printf(
                "The settings file %s was damaged or unreadable: replaced by the new one, "
                "the player's settings in it are lost\n",
                argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "merge_settings_file: %s\n", e.what());
        return 1;
    }
    return 0;
}
