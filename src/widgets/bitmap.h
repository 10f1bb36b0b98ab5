#pragma once
// A picture as the controls keep their glyphs: the image, a transparent colour
// (by default the colour of its bottom-left pixel) and a change notice, so a
// control can remake its state images when a window draws a new glyph into it.
#include <QImage>
#include <functional>

#include "widgets/colors.h"

namespace mv {

bool IsMonochrome(const QImage& image);

// The colour a transparent painter leaves out: white for a monochrome picture,
// the bottom-left pixel for clDefault, else the colour itself.
TColor ResolveTransparentColor(const QImage& image, TColor transparentColor);

class TBitmap {
public:
    TBitmap() = default;
    explicit TBitmap(QImage image);

    const QImage& Image() const { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull() || image_.width() == 0 || image_.height() == 0; }

    // Monochrome pictures stay monochrome; any other becomes 32-bit RGB.
    void Assign(QImage image);
    // For drawing into the picture in place; call Changed() afterwards.
    QImage& Canvas() { return image_; }
    void Changed();

    // The fixed colour, or with automatic transparency (clDefault) the
    // bottom-left pixel's; clDefault while the picture is empty.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color) { transparentColor_ = color; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }

    std::function<void()> OnChange;

private:
    QImage image_;
    TColor transparentColor_ = clDefault;
    bool transparent_ = false;
};

}  // namespace mv
