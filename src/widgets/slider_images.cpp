#include "widgets/slider_images.h"

#include <QPainter>

#include "widgets/colors.h"

namespace mv {
namespace {

// A thumb 9 wide pointing down: a raised body, then a tip narrowing by one
// pixel a row on each side. The dotted one has a checkered face. The top
// right corner is cut off: it becomes the bottom-left, see-through pixel of
// the thumb turned to point right.
QImage DownThumb(int length, bool dotted) {
    const int width = 9;
    const int body = length - width / 2;
    QImage image(width, length, QImage::Format_RGB32);
    image.fill(ToQColor(clFuchsia));
    for (int y = 0; y < length; ++y) {
        const int first = y < body ? 0 : y - body + 1;
        const int last = width - 1 - first;
        for (int x = first; x <= last; ++x) {
            if (y == 0 && x == last) continue;
            TColor color = dotted && (x + y) % 2 == 0 ? clWhite : clSilver;
            if (x == last)
                color = clBlack;
            else if (y == 0 || x == first)
                color = clWhite;
            else if (x == last - 1)
                color = clGray;
            image.setPixel(x, y, ToQRgb(color));
        }
    }
    return image;
}

// Mirrored over the diagonal: what is lit at the top and left stays there.
QImage Transposed(const QImage& image) {
    QImage result(image.height(), image.width(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) result.setPixel(y, x, image.pixel(x, y));
    return result;
}

QImage SideBySide(const QImage& normal, const QImage& dotted) {
    QImage image(normal.width() * 2, normal.height(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.drawImage(0, 0, normal);
    painter.drawImage(normal.width(), 0, dotted);
    return image;
}

// A groove 4 pixels thick across the middle of 8, cut into the face: grey and
// black above, silver and white below.
QImage HorizontalGroove() {
    static const char* const rows[] = {"mmmmmmmmmm", "mmmmmmmmmm", "gggggggggw", "gkkkkkkksw",
                                       "gksssssssw", "wwwwwwwwww", "mmmmmmmmmm", "mmmmmmmmmm"};
    QImage image(10, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const char c = rows[y][x];
            const TColor color = c == 'm'   ? clFuchsia
                                 : c == 'g' ? clGray
                                 : c == 'k' ? clBlack
                                 : c == 's' ? clSilver
                                            : clWhite;
            image.setPixel(x, y, ToQRgb(color));
        }
    return image;
}

}  // namespace

QImage SliderBuiltInImage(TSliderImage image) {
    switch (image) {
        case TSliderImage::siHThumb:
            return SideBySide(DownThumb(17, false), DownThumb(17, true));
        case TSliderImage::siHRuler:
            return HorizontalGroove();
        case TSliderImage::siVThumb:
            return SideBySide(Transposed(DownThumb(19, false)), Transposed(DownThumb(19, true)));
        case TSliderImage::siVRuler:
            return Transposed(HorizontalGroove());
    }
    return {};
}

}  // namespace mv
