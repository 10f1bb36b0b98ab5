/*
 * Builds a disabled glyph by stamping the source's shape twice: once in a highlight colour,
 * shifted one pixel down and right, then in a shadow colour in place. Stamp turns a pixel test
 * into a single-colour image. The outline-colour path draws onto a filled RGB32 result; the
 * image-list path draws the opaque pixels straight onto the caller's painter.
 */
#include "widgets/disabled_bitmap.h"

#include "widgets/bitmap.h"

namespace mv {
namespace {

// The shape as an image that is `color` on the shape and clear elsewhere.
template <typename InShape>
QImage Stamp(const QImage& source, TColor color, InShape inShape) {
    QImage stamp(source.size(), QImage::Format_ARGB32);
    // Pixels outside the shape stay fully transparent, so only the shape shows when drawn.
    stamp.fill(Qt::transparent);
    const QRgb rgb = ToQRgb(color);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (inShape(source.pixel(x, y))) stamp.setPixel(x, y, rgb);
    return stamp;
}

void DrawEmbossed(QPainter& canvas, const QImage& highlight, const QImage& shadow, int x, int y, bool drawHighlight) {
    // The highlight goes first, so the shadow covers it wherever the two overlap and only its
    // lower-right edge shows.
    if (drawHighlight) canvas.drawImage(x + 1, y + 1, highlight);
    canvas.drawImage(x, y, shadow);
}

}  // namespace

QImage CreateDisabledBitmapEx(const QImage& source, TColor outlineColor, TColor backColor, TColor highlightColor,
                              TColor shadowColor, bool drawHighlight) {
    QImage result(source.size(), QImage::Format_RGB32);
    if (result.isNull()) return result;
    result.fill(ToQColor(backColor));
    const QRgb outline = IsMonochrome(source) ? qRgb(255, 255, 255) : ToQRgb(outlineColor);
    // OR-ing with ~RGB_MASK forces alpha to full, so the test compares only red, green and blue
    // with the full-alpha value from qRgb or ToQRgb.
    const auto inShape = [outline](QRgb pixel) { return (pixel | ~RGB_MASK) == outline; };
    QPainter painter(&result);
    DrawEmbossed(painter, Stamp(source, highlightColor, inShape), Stamp(source, shadowColor, inShape), 0, 0,
                 drawHighlight);
    return result;
}

QImage CreateDisabledBitmap(const QImage& source, TColor outlineColor) {
    return CreateDisabledBitmapEx(source, outlineColor, clBtnFace, clBtnHighlight, clBtnShadow, true);
}

void ImageListDrawDisabled(QPainter& canvas, const QImage& image, int x, int y, TColor highlightColor, TColor grayColor,
                           bool drawHighlight) {
    // Converting to ARGB32 makes qAlpha meaningful for any input format; an image with no alpha
    // channel reads as fully opaque.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const auto opaque = [](QRgb pixel) { return qAlpha(pixel) > 0; };
    DrawEmbossed(canvas, Stamp(argb, highlightColor, opaque), Stamp(argb, grayColor, opaque), x, y, drawHighlight);
}

}  // namespace mv
