/*
 * Draws, once, a bitmap of check-box, radio-button and large check-mark images in 16 x 13 cells,
 * six per row. Each row holds the unchecked, checked and grayed states enabled, then the same
 * three disabled. Boxes use cells 0 to 5, radio buttons cells 6 to 11 and check marks cells 12 to
 * 17. CellPainter clips every pixel to its cell, and the background left between drawings stays
 * clFuchsia. CheckImages builds the bitmap on its first call and returns the same one afterwards.
 */
#include "widgets/check_images.h"

#include <QImage>
#include <cmath>

namespace mv {
namespace {

constexpr int kCellWidth = 16;
constexpr int kCellHeight = 13;

constexpr TColor kKey = clFuchsia;
// This is the colour of the enabled large tick.
constexpr TColor kTick = 0x008000;

// This is the column within a group of three, and a disabled cell adds 3.
enum Column { Unchecked, Checked, Grayed };

class CellPainter {
public:
    // Cell n starts at column n % 6 and row n / 6. For example, cell 14 starts at pixel (32, 26).
    CellPainter(QImage& image, int cell) : image_(image), x0_((cell % 6) * kCellWidth), y0_((cell / 6) * kCellHeight) {}

    void Set(int x, int y, TColor color) {
        if (x >= 0 && x < kCellWidth && y >= 0 && y < kCellHeight) image_.setPixel(x0_ + x, y0_ + y, ToQRgb(color));
    }

    // The sunken 13 x 13 square; its inside is 9 x 9 from (3, 2).
    void SunkenSquare(bool disabled, bool checkered) {
        // The outer ring is gray at top and left and white at bottom and right. The inner ring is
        // black at top and left and silver at bottom and right, which makes the square look
        // sunken.
        for (int i = 0; i < 12; ++i) {
            Set(1 + i, 0, clGray);
            Set(1, i, clGray);
            Set(1 + i, 12, clWhite);
            Set(13, i, clWhite);
        }
        Set(13, 12, clWhite);
        for (int i = 0; i < 10; ++i) {
            Set(2 + i, 1, clBlack);
            Set(2, 1 + i, clBlack);
            Set(2 + i, 11, clSilver);
            Set(12, 1 + i, clSilver);
        }
        Set(12, 11, clSilver);
        for (int y = 2; y <= 10; ++y)
            for (int x = 3; x <= 11; ++x) {
                // A checkered inside alternates white and silver by pixel parity. Otherwise the
                // inside is white when enabled and silver when disabled.
                const bool light = checkered ? ((x + y) & 1) == 0 : !disabled;
                Set(x, y, light ? clWhite : clSilver);
            }
    }

    // The small tick of a check box: seven columns of three pixels; embossed,
    // it has a white shadow below and to the right.
    void SmallTick(TColor color, bool embossed = false) {
        static constexpr int kTop[7] = {6, 7, 8, 7, 6, 5, 4};
        // When embossed, pass 0 draws a white copy one pixel right and down, and pass 1 then draws
        // the tick in its colour on top.
        for (int pass = embossed ? 0 : 1; pass < 2; ++pass)
            for (int i = 0; i < 7; ++i)
                for (int dy = 0; dy < 3; ++dy)
                    Set(4 + i + 1 - pass, kTop[i] + dy + 1 - pass, pass == 0 ? clWhite : color);
    }

    // The large tick of a check mark, wider than its square: solid, or only
    // its outline around a light inside.
    void LargeTick(TColor color, bool outlined, TColor inside) {
        const auto in = [](int x, int y) {
            if (x < 3 || x > 14) return false;
            // The stroke's centre falls from row 6 at x 3 to row 9 at x 6, then rises one row per
            // column to row 1 at x 14. The stroke is three pixels thick around that centre.
            const int middle = x <= 6 ? 6 + (x - 3) : 9 - (x - 6);
            return y >= middle - 1 && y <= middle + 1;
        };
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                if (!in(x, y)) continue;
                // A pixel with any neighbour outside the stroke is an edge. Outlined ticks fill
                // every other stroke pixel with `inside`.
                const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
                Set(x, y, outlined && !edge ? inside : color);
            }
    }

    // A sunken 12 x 12 circle from (2, 0), with a dot when `dot` is not the
    // key; embossed, the dot has a white shadow.
    void Radio(bool disabled, TColor dot, bool embossed) {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // Centring at 5.5 keeps the 12-pixel square symmetric. Colours go by distance from
                // the centre: dot below 1.6, face below 3.9, inner edge below 4.9, outer edge
                // below 6.0, and the key beyond.
                const double dx = x - 5.5;
                const double dy = y - 5.5;
                const double r = std::sqrt(dx * dx + dy * dy);
                const bool upperLeft = dx + dy < 0;
                TColor color = kKey;
                const double shadow = std::sqrt((dx - 1) * (dx - 1) + (dy - 1) * (dy - 1));
                // The dot wins over the emboss shadow, which is centred one pixel down and to the
                // right.
                if (r < 1.6 && dot != kKey) {
                    color = dot;
                } else if (embossed && shadow < 1.6) {
                    color = clWhite;
                } else if (r < 3.9) {
                    color = disabled ? clSilver : clWhite;
                } else if (r < 4.9) {
                    color = upperLeft ? clBlack : clSilver;
                } else if (r < 6.0) {
                    color = upperLeft ? clGray : clWhite;
                }
                if (color != kKey) Set(2 + x, y, color);
            }
    }

private:
    QImage& image_;
    int x0_;
    int y0_;
};

QImage DrawCheckImages() {
    QImage image(kCheckImageColumns * kCellWidth, kCheckImageRows * kCellHeight, QImage::Format_RGB32);
    image.fill(ToQColor(kKey));
    for (int disabled = 0; disabled < 2; ++disabled) {
        const bool off = disabled == 1;
        for (int column = Unchecked; column <= Grayed; ++column) {
            const int cell = column + 3 * disabled;
            CellPainter box(image, cell);
            // Only the enabled grayed box is checkered. The disabled grayed box gets a silver
            // inside with an embossed gray tick.
            box.SunkenSquare(off, column == Grayed && !off);
            if (column == Checked) box.SmallTick(off ? clGray : clBlack);
            if (column == Grayed) box.SmallTick(clGray, off);

            CellPainter radio(image, 6 + cell);
            // Unchecked buttons have no dot. The dot is gray when grayed or disabled, and black
            // only when checked and enabled.
            const TColor dot = column == Unchecked ? kKey : column == Grayed || off ? clGray : clBlack;
            radio.Radio(off, dot, off && column == Grayed);

            CellPainter mark(image, 12 + cell);
            mark.SunkenSquare(off, false);
            // A disabled checked mark is a black outline around silver. A grayed mark is solid
            // gray when enabled and a gray outline when disabled.
            if (column == Checked) mark.LargeTick(off ? clBlack : kTick, off, clSilver);
            if (column == Grayed) mark.LargeTick(clGray, off, clSilver);
        }
    }
    return image;
}

}  // namespace

const TBitmap& CheckImages() {
    // C++ initialises this static once, on the first call.
    static const TBitmap images(DrawCheckImages());
    return images;
}

}  // namespace mv
