/*
 * Renders widgets into RGB32 images so their pixels read back as TColor values that can be
 * compared with SolidImage images. Picture turns such an image into rows of letters for failure
 * messages, using colour-to-letter pairs parsed from a legend string.
 */
#include "harness.h"

#include <map>
#include <sstream>

namespace mv::test {

QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage GrabInParent(QWidget& widget) {
    QWidget* parent = widget.parentWidget();
    if (!parent) return Grab(widget);
    // The geometry is in the parent's coordinates, so it is the right rectangle to grab from the
    // parent.
    return parent->grab(widget.geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage SolidImage(int width, int height, TColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(color));
    return image;
}

TColor PixelOf(const QImage& image, int x, int y) { return ToTColor(image.pixel(x, y)); }

std::string Picture(const QImage& image, const std::string& legend) {
    std::map<TColor, char> letters;
    std::istringstream in(legend);
    std::string entry;
    // Entries are split on whitespace. Base 0 lets stoul read "0xFF00FF" as hex or "255" as
    // decimal. Entries without '=' or without a letter after it are skipped, and a later entry for
    // the same colour replaces the earlier one. A key that is not a number makes stoul throw.
    while (in >> entry) {
        const auto eq = entry.find('=');
        if (eq != std::string::npos && eq + 1 < entry.size())
            letters[static_cast<TColor>(std::stoul(entry.substr(0, eq), nullptr, 0))] = entry[eq + 1];
    }
    // The leading newline starts the picture on its own line after the message text.
    std::string rows = "\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto it = letters.find(PixelOf(image, x, y));
            rows += it == letters.end() ? '.' : it->second;
        }
        rows += '\n';
    }
    return rows;
}

}  // namespace mv::test
