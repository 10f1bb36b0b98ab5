/*
 * Builds the button pictures in memory: two small images are given as rows of characters that a
 * shared palette turns into colours, and the ellipsis is drawn to fit the width of the button it
 * goes on.
 */
#include "widgets/combo_edit_images.h"

#include <algorithm>
#include <array>

#include "widgets/colors.h"

namespace mv {
namespace {

QImage FromRows(const char* const* rows, int height, const std::array<std::pair<char, TColor>, 5>& palette) {
    // The width comes from the first row, and every row is read that far, so each row must be at
    // least as long as the first.
    const int width = static_cast<int>(std::char_traits<char>::length(rows[0]));
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (const auto& [letter, color] : palette)
                if (rows[y][x] == letter) image.setPixel(x, y, ToQRgb(color));
    return image;
}

constexpr std::array<std::pair<char, TColor>, 5> kPalette{{
    {'.', clFuchsia},
    {'#', clBlack},
    {'o', 0x008080},
    {'y', clYellow},
    {'w', clWhite},
}};

}  // namespace

QImage FolderPicture() {
    static const char* const rows[] = {
        "..............", "..####........", ".#wyyy#####...", ".#yyyyyyyyo#..", ".#yyyyyyyyo#..", ".#yy##########",
        ".#y#yyyyyyyyy#", ".#y#yyyyyyyo#.", ".##yyyyyyyyo#.", ".##yyyyyyyo#..", ".###########..", "..............",
    };
    return FromRows(rows, 12, kPalette);
}

QImage DropDownArrowPicture() {
    static const char* const rows[] = {
        "#######",
        ".#####.",
        "..###..",
        "...#...",
    };
    return FromRows(rows, 4, kPalette);
}

QImage EllipsisPicture(int buttonWidth) {
    const int width = std::max(1, buttonWidth - 6);
    QImage image(width, 4, QImage::Format_Mono);
    // Index 0 is white and index 1 black, so fill(0) clears the picture to white and setPixel with
    // 1 draws black.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    // The gap between dots is kept between 1 and 3. For example, buttonWidth 16 gives width 10,
    // gap 2 and first 0, so the dots cover x 0–1, 4–5 and 8–9.
    const int gap = std::clamp((width - 6) / 2, 1, 3);
    const int first = (width - 6 - 2 * gap) / 2;
    for (const int dot : {first, first + gap + 2, first + 2 * gap + 4})
        for (int x = dot; x < dot + 2; ++x)
            if (x >= 0 && x < width) {
                image.setPixel(x, 1, 1);
                image.setPixel(x, 2, 1);
            }
    return image;
}

}  // namespace mv
