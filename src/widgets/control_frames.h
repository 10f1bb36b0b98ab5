#pragma once
// The frames of panels and edit boxes: a panel's raised or lowered bevels
// around its face, and a control's single border, flat or sunken in 3-D.
#include <QPainter>

#include "support/rect.h"
#include "widgets/colors.h"

namespace mv {

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBorderStyle { bsNone, bsSingle };

// Draws a bevel `width` lines deep and returns the rectangle inside it.
TRect DrawBevel(QPainter& canvas, const TRect& rect, TBevelCut cut, int width);

// Pixels on each side that a border takes: 2 sunken, 1 flat, 0 without.
int BorderSize(TBorderStyle style, bool ctl3D);
// Draws the border and returns the rectangle inside it.
TRect DrawBorder(QPainter& canvas, const TRect& rect, TBorderStyle style, bool ctl3D);

}  // namespace mv
