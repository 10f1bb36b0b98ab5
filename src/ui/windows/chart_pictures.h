#pragma once
// The names of the chart pictures: the name the save dialog proposes and the
// twelve files made beside the name chosen.
#include <string>

namespace mv {

// "graph_" + the milliseconds (three digits) + "_" and the player's name of every
// state that has one, in state order, + ".bmp". Players name themselves, so a
// name cannot lead into another folder: "/" and "\" become "_".
std::string ChartPictureDefaultName(int milliseconds);

// The chosen name with the letters after the last dot of its file name
// dropped (the dot stays; a name without one gets it).
std::string ChartPictureBase(const std::string& chosen);
// base + "_" + index + ".bmp".
std::string ChartPictureName(const std::string& base, int index);

}  // namespace mv
