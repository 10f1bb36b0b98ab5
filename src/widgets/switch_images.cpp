#include "widgets/switch_images.h"

#include "widgets/colors.h"

namespace mv {
namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 48;

void Fill(QImage& image, int x, int y, int w, int h, TColor color) {
    const QRgb rgb = ToQRgb(color);
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) image.setPixel(column, row, rgb);
}

// A black-outlined box lit from the top left: the outline is what a disabled
// switch keeps of the picture.
void Box(QImage& image, int x, int y, int w, int h, TColor face, TColor light, TColor dark) {
    Fill(image, x, y, w, h, clBlack);
    Fill(image, x + 1, y + 1, w - 2, h - 2, dark);
    Fill(image, x + 1, y + 1, w - 3, h - 3, light);
    Fill(image, x + 2, y + 2, w - 4, h - 4, face);
}

void Lamp(QImage& image, bool lit) {
    constexpr int x = 13;
    constexpr int y = 4;
    Fill(image, x + 1, y, 4, 6, clBlack);
    Fill(image, x, y + 1, 6, 4, clBlack);
    Fill(image, x + 1, y + 1, 4, 4, lit ? clRed : clGray);
    Fill(image, x + 1, y + 1, 1, 1, lit ? clYellow : clSilver);
}

void Lever(QImage& image, bool up) {
    constexpr int x = 10;
    const int y = up ? 14 : 28;
    Box(image, x, y, 12, 14, clSilver, clWhite, clGray);
    // Grip ridges across the lever's face.
    for (int ridge = 0; ridge < 3; ++ridge) Fill(image, x + 3, y + 4 + 2 * ridge, 6, 1, clGray);
}

}  // namespace

QImage SwitchImage(bool on) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(ToQColor(clFuchsia));
    Box(image, 1, 1, 30, 46, clSilver, clWhite, clGray);
    Lamp(image, on);
    // The slot the lever rocks in.
    Fill(image, 9, 12, 14, 32, clBlack);
    Fill(image, 10, 13, 12, 30, clGray);
    Lever(image, on);
    return image;
}

}  // namespace mv
