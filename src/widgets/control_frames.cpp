/*
 * Draws the frames of panels and edit boxes as stacks of Frame3D lines, and each function returns
 * the rectangle left inside what it drew.
 */
#include "widgets/control_frames.h"

#include "widgets/speed_button.h"

namespace mv {

TRect DrawBevel(QPainter& canvas, const TRect& rect, TBevelCut cut, int width) {
    if (cut == TBevelCut::bvNone) return rect;
    // Lowered bevels are dark at the top left and light at the bottom right, raised bevels the
    // reverse, and bvSpace uses the face colour on all sides.
    const TColor topLeft = cut == TBevelCut::bvLowered  ? clBtnShadow
                           : cut == TBevelCut::bvRaised ? clBtnHighlight
                                                        : clBtnFace;
    const TColor bottomRight = cut == TBevelCut::bvLowered  ? clBtnHighlight
                               : cut == TBevelCut::bvRaised ? clBtnShadow
                                                            : clBtnFace;
    TRect r = rect;
    // Each pass frames the rectangle returned by the previous one.
    for (int line = 0; line < width; ++line) r = Frame3D(canvas, r, topLeft, bottomRight);
    return r;
}

int BorderSize(TBorderStyle style, bool ctl3D) {
    if (style == TBorderStyle::bsNone) return 0;
    return ctl3D ? 2 : 1;
}

TRect DrawBorder(QPainter& canvas, const TRect& rect, TBorderStyle style, bool ctl3D) {
    if (style == TBorderStyle::bsNone) return rect;
    if (!ctl3D) return Frame3D(canvas, rect, clWindowFrame, clWindowFrame);
    // Two lines, shadow and highlight outside and dark shadow and light inside, match the 2 pixels
    // BorderSize gives a 3-D border.
    return Frame3D(canvas, Frame3D(canvas, rect, clBtnShadow, clBtnHighlight), cl3DDkShadow, cl3DLight);
}

}  // namespace mv
