/*
 * Copies pixels between QImage and the plain TrueColorPicture and IndexedPicture types, one pixel
 * at a time in row order.
 */
#include "widgets/picture_conversion.h"

namespace mv {

TrueColorPicture ToTrueColorPicture(const QImage& image) {
    // RGB888 stores three bytes per pixel in red, green, blue order, so row[3 * x] is red; the
    // conversion drops alpha.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    TrueColorPicture picture(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) picture.at(x, y) = {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    }
    return picture;
}

IndexedPicture ToIndexedPicture(const QImage& image) {
    // Only 1-bit images are converted; any other is used as given and recorded as 8 bits per
    // pixel.
    const bool mono = image.depth() == 1;
    const QImage source = mono ? image.convertToFormat(QImage::Format_Mono) : image;
    IndexedPicture picture(source.width(), source.height(), mono ? 1 : 8);
    for (const QRgb color : source.colorTable())
        picture.colors.push_back({static_cast<uint8_t>(qRed(color)), static_cast<uint8_t>(qGreen(color)),
                                  static_cast<uint8_t>(qBlue(color))});
    // A mono table of fewer than two entries is replaced by black at index 0 and white at index 1.
    if (mono && picture.colors.size() < 2) picture.colors = {{0, 0, 0}, {255, 255, 255}};
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) picture.at(x, y) = static_cast<uint8_t>(source.pixelIndex(x, y));
    return picture;
}

QImage ToQImage(const IndexedPicture& picture) {
    QImage image(picture.width, picture.height, picture.bitCount == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const RgbColor& c : picture.colors) table.push_back(qRgb(c.red, c.green, c.blue));
    image.setColorTable(table);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) image.setPixel(x, y, picture.at(x, y));
    return image;
}

}  // namespace mv
