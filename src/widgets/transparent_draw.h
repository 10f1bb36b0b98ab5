#pragma once
// Drawing pictures with one colour left out, stretched pixel by pixel (no
// smoothing), as glyphs and sprites need.
#include <QImage>
#include <QPainter>

#include "support/rect.h"
#include "widgets/bitmap.h"
#include "widgets/colors.h"

namespace mv {

// A copy of `image` whose pixels of the transparent colour (resolved as
// ResolveTransparentColor does) have alpha 0; the others are opaque.
QImage WithTransparentColor(const QImage& image, TColor transparentColor);

// Destination width or height <= 0 takes the picture's; a source width or
// height <= 0 takes the whole picture. clNone draws opaquely with the
// painter's composition mode.
void DrawTransparentBitmapRect(QPainter& dest, const QImage& bitmap, TColor transparentColor, int dstX, int dstY,
                               int dstW, int dstH, int srcX, int srcY, int srcW, int srcH);
void StretchBitmapRectTransparent(QPainter& dest, int dstX, int dstY, int dstW, int dstH, const TRect& srcRect,
                                  const QImage& bitmap, TColor transparentColor);
void DrawBitmapRectTransparent(QPainter& dest, int dstX, int dstY, const TRect& srcRect, const QImage& bitmap,
                               TColor transparentColor);
void DrawBitmapTransparent(QPainter& dest, int dstX, int dstY, const QImage& bitmap, TColor transparentColor);

// Dest becomes one of cols x rows equal cells of source, numbered row by row
// from 0, with source's transparency. Counts below 1 count as 1 and a negative
// index as 0.
void AssignBitmapCell(const TBitmap& source, TBitmap& dest, int cols, int rows, int index);

}  // namespace mv
