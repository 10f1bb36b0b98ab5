/*
 * Draws pictures in which one key colour is see-through. WithTransparentColor turns each
 * key-coloured pixel fully transparent and forces every other pixel opaque.
 * DrawTransparentBitmapRect does the actual drawing, and the stretch, rect and whole-picture
 * variants narrow down to it. AssignBitmapCell cuts one cell out of a grid of equal cells.
 */
#include "widgets/transparent_draw.h"

#include <algorithm>

namespace mv {

QImage WithTransparentColor(const QImage& image, TColor transparentColor) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const TColor key = ResolveTransparentColor(image, transparentColor);
    const QRgb keyRgb = ToQRgb(key) & RGB_MASK;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // Setting the bits outside RGB_MASK forces full alpha, and a pixel matching the key
        // becomes 0, which is fully transparent.
        for (int x = 0; x < result.width(); ++x) line[x] = (line[x] & RGB_MASK) == keyRgb ? 0 : (line[x] | ~RGB_MASK);
    }
    return result;
}

void DrawTransparentBitmapRect(QPainter& dest, const QImage& bitmap, TColor transparentColor, int dstX, int dstY,
                               int dstW, int dstH, int srcX, int srcY, int srcW, int srcH) {
    if (bitmap.isNull()) return;
    // A zero or negative target size takes the bitmap's own size.
    if (dstW <= 0) dstW = bitmap.width();
    if (dstH <= 0) dstH = bitmap.height();
    QRect source(srcX, srcY, srcW, srcH);
    // If either source size is not positive, the whole bitmap is used.
    if (srcW <= 0 || srcH <= 0) source = bitmap.rect();
    const QRect target(dstX, dstY, dstW, dstH);
    dest.save();
    // Smoothing is off, so stretched pictures keep hard pixel edges.
    dest.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // With clNone the picture is drawn as it is.
    if (transparentColor == clNone) {
        dest.drawImage(target, bitmap, source);
    } else {
        dest.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The key comes from the whole picture: its bottom-left pixel, not the part's.
        const TColor key = ResolveTransparentColor(bitmap, transparentColor);
        dest.drawImage(target, WithTransparentColor(bitmap.copy(source), key));
    }
    dest.restore();
}

void StretchBitmapRectTransparent(QPainter& dest, int dstX, int dstY, int dstW, int dstH, const TRect& srcRect,
                                  const QImage& bitmap, TColor transparentColor) {
    DrawTransparentBitmapRect(dest, bitmap, transparentColor, dstX, dstY, dstW, dstH, srcRect.Left, srcRect.Top,
                              WidthOf(srcRect), HeightOf(srcRect));
}

void DrawBitmapRectTransparent(QPainter& dest, int dstX, int dstY, const TRect& srcRect, const QImage& bitmap,
                               TColor transparentColor) {
    StretchBitmapRectTransparent(dest, dstX, dstY, WidthOf(srcRect), HeightOf(srcRect), srcRect, bitmap,
                                 transparentColor);
}

void DrawBitmapTransparent(QPainter& dest, int dstX, int dstY, const QImage& bitmap, TColor transparentColor) {
    DrawBitmapRectTransparent(dest, dstX, dstY, Bounds(0, 0, bitmap.width(), bitmap.height()), bitmap,
                              transparentColor);
}

void AssignBitmapCell(const TBitmap& source, TBitmap& dest, int cols, int rows, int index) {
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    index = std::max(index, 0);
    // Integer division drops any remainder: a 64 x 32 source in 4 columns and 2 rows gives 16 x 16
    // cells.
    const int width = source.Width() / cols;
    const int height = source.Height() / rows;
    dest.SetTransparentColor(source.TransparentColor());
    dest.SetTransparent(source.Transparent());
    // Cells are counted row by row, so index 5 of 4 columns is taken at (16, 16) in that example.
    dest.Assign(source.Image().copy((index % cols) * width, (index / cols) * height, width, height));
}

}  // namespace mv
