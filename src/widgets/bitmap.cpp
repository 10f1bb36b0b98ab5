/*
 * Keeps glyph pictures either monochrome or as 32-bit RGB, and works out which colour counts as
 * transparent. Assign and an explicit Changed call OnChange so that the owner can rebuild its
 * images.
 */
#include "widgets/bitmap.h"

namespace mv {

bool IsMonochrome(const QImage& image) {
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

TColor ResolveTransparentColor(const QImage& image, TColor transparentColor) {
    if (IsMonochrome(image)) return clWhite;
    if (transparentColor == clDefault) {
        if (image.isNull() || image.height() == 0 || image.width() == 0) return clDefault;
        // Automatic transparency takes the pixel in column 0 of the bottom row.
        return ToTColor(image.pixel(0, image.height() - 1));
    }
    return ColorToRGB(transparentColor);
}

TBitmap::TBitmap(QImage image) {
    // The constructor does not call Changed, unlike Assign, because no OnChange can be set yet.
    image_ = IsMonochrome(image) ? std::move(image) : image.convertToFormat(QImage::Format_RGB32);
}

void TBitmap::Assign(QImage image) {
    image_ = IsMonochrome(image) ? std::move(image) : image.convertToFormat(QImage::Format_RGB32);
    Changed();
}

void TBitmap::Changed() {
    if (OnChange) OnChange();
}

TColor TBitmap::TransparentColor() const {
    if (Empty()) return clDefault;
    return ResolveTransparentColor(image_, transparentColor_);
}

}  // namespace mv
