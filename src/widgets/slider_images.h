#pragma once
// The slider's built-in pictures, drawn here: thumbs with a normal and a
// dotted (pressed or disabled) picture side by side, and sunken grooves.
// Magenta, the bottom-left pixel of each, is see-through.
#include <QImage>

namespace mv {

enum class TSliderImage { siHThumb = 0, siHRuler = 1, siVThumb = 2, siVRuler = 3 };

// "W95_HTB" 18 x 17, "W95_HRL" 10 x 8, "W95_VTB" 38 x 9, "W95_VRL" 8 x 10.
QImage SliderBuiltInImage(TSliderImage image);

}  // namespace mv
