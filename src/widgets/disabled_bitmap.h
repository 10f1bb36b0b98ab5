#pragma once
// The embossed look of a disabled glyph: the picture's shape stamped once in a
// highlight colour one pixel down and right, then in a shadow colour in place.
#include <QImage>
#include <QPainter>

#include "widgets/colors.h"

namespace mv {

// The shape is every pixel of the outline colour (of a monochrome picture: its
// white pixels), so glyphs outline what should stay visible when disabled.
QImage CreateDisabledBitmapEx(const QImage& source, TColor outlineColor, TColor backColor, TColor highlightColor,
                              TColor shadowColor, bool drawHighlight);
// On the button face, in the button highlight and shadow colours.
QImage CreateDisabledBitmap(const QImage& source, TColor outlineColor);

// Draws an image's opaque pixels (alpha above 0) embossed at (x, y).
void ImageListDrawDisabled(QPainter& canvas, const QImage& image, int x, int y, TColor highlightColor, TColor grayColor,
                           bool drawHighlight);

}  // namespace mv
