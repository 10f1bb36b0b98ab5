/*
 * Builds the chart picture names as plain strings: a proposed name made from the clock and the
 * player names, and a base cut from the chosen name.
 */
#include "ui/windows/chart_pictures.h"

#include <algorithm>

#include "engine/game_data.h"

namespace mv {

std::string ChartPictureDefaultName(int milliseconds) {
    std::string names;
    for (int s = 1; s <= StateCount; ++s) {
        std::string name = mGos[s].PlayerName.utf8();
        if (name.empty()) continue;
        std::replace(name.begin(), name.end(), '/', '_');
        std::replace(name.begin(), name.end(), '\\', '_');
        names += "_" + name;
    }
    // Example: 42 ms gives "42", padded to "042"; with one named player "Ann" the name is
    // "graph_042_Ann.bmp".
    std::string stamp = std::to_string(std::clamp(milliseconds, 0, 999));
    stamp.insert(0, 3 - stamp.size(), '0');
    return "graph_" + stamp + names + ".bmp";
}

std::string ChartPictureBase(const std::string& chosen) {
    const std::size_t nameStart = chosen.rfind('/') == std::string::npos ? 0 : chosen.rfind('/') + 1;
    const std::size_t dot = chosen.rfind('.');
    // Only "/" separates folders here. In "out/a.b/pic" the last dot lies in a folder name, so the
    // base is "out/a.b/pic.".
    if (dot == std::string::npos || dot < nameStart) return chosen + ".";
    return chosen.substr(0, dot + 1);
}

// Example: base "pic." with index 3 gives "pic._3.bmp".
std::string ChartPictureName(const std::string& base, int index) { return base + "_" + std::to_string(index) + ".bmp"; }

}  // namespace mv
