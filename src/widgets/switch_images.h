#pragma once
// The switch's built-in pictures: a rocker lever in a framed plate, 32 x 48
// pixels in the 16 standard colours, on a magenta key colour (the bottom-left
// pixel). The "on" picture has the lever up and a red lamp lit.
#include <QImage>

namespace mv {

QImage SwitchImage(bool on);

}  // namespace mv
