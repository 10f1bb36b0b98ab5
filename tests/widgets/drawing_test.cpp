/*
 * Checks the see-through drawing helpers and the disabled-glyph builders by painting tiny
 * letter-coded pictures onto solid targets and comparing the result letter for letter. Glyph turns
 * a row string into an RGB32 image, Picture maps painted pixels back to letters through kLegend,
 * and each case puts one drawing call between them. Whenever clDefault is asked, the key colour
 * comes from the bottom-left pixel, as the cases below trace.
 */
#include <QPainter>

#include "harness.h"
#include "widgets/bitmap.h"
#include "widgets/disabled_bitmap.h"
#include "widgets/transparent_draw.h"

namespace mv {
namespace {

using test::Picture;
using test::PixelOf;
using test::SolidImage;

// m = magenta key, # = black, r = red; the bottom-left pixel is the key.
QImage Glyph(const char* rows, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const char c = rows[y * width + x];
            // Any letter other than m, # and w becomes red, so the other legend letters can only
            // come from the target or from the drawing code.
            image.setPixel(x, y, ToQRgb(c == 'm' ? clFuchsia : c == '#' ? clBlack : c == 'w' ? clWhite : clRed));
        }
    return image;
}

// Maps colours back to letters for Picture; g, s and f stand for the lime target and the disabled
// greys, which no glyph holds.
const char* const kLegend = "0xFF00FF=m 0x000000=# 0x0000FF=r 0x00FF00=g 0xFFFFFF=w 0x808080=s 0xC0C0C0=f";

TEST(TransparentDraw, KeyColourShowsTheBackground) {
    const QImage glyph = Glyph(
        "r#m"
        "mrm"
        "mm#",
        3, 3);
    struct Case {
        TColor transparent;
        int dstW, dstH, srcW;
        const char* expected;
    };
    // clDefault keys on the bottom-left magenta, clBlack keys on the black pixels instead, and
    // clNone draws everything. A 6x3 destination doubles every column, while zero or negative
    // sizes fall back to the whole glyph at its own size.
    for (const Case& c : {Case{clDefault, 0, 0, 0,
                               "r#g"
                               "grg"
                               "gg#"},
                          {clBlack, 0, 0, 0,
                           "rgm"
                           "mrm"
                           "mmg"},
                          {clNone, 0, 0, 0,
                           "r#m"
                           "mrm"
                           "mm#"},
                          {clDefault, 6, 3, 0,
                           "rr##gg"
                           "ggrrgg"
                           "gggg##"},
                          {clDefault, 0, 0, -1,
                           "r#g"
                           "grg"
                           "gg#"}}) {
        QImage target = SolidImage(6, 3, clLime);
        QPainter painter(&target);
        DrawTransparentBitmapRect(painter, glyph, c.transparent, 0, 0, c.dstW, c.dstH, 0, 0, c.srcW, 3);
        painter.end();
        // Only the drawn area is compared: three columns, unless a destination width was given.
        const std::string drawn = Picture(target.copy(0, 0, c.dstW > 0 ? c.dstW : 3, 3), kLegend);
        std::string expected = "\n";
        const int width = c.dstW > 0 ? c.dstW : 3;
        // Each expected string is three rows of width letters run together; this slices it into
        // newline-ended rows to match Picture's output.
        for (int y = 0; y < 3; ++y) expected += std::string(c.expected + y * width, width) + "\n";
        EXPECT_EQ(drawn, expected) << "transparent " << std::hex << c.transparent;
    }
}

TEST(TransparentDraw, PartOfAPictureAndMonochromeWhite) {
    const QImage glyph = Glyph(
        "r#m#"
        "m###",
        4, 2);
    QImage target = SolidImage(2, 2, clLime);
    QPainter painter(&target);
    // The source part is columns 2 and 3, whose own bottom-left is black, yet black stays drawn:
    // the key is magenta, the bottom-left of the whole glyph.
    DrawBitmapRectTransparent(painter, 0, 0, Rect(2, 0, 4, 2), glyph, clDefault);
    painter.end();
    EXPECT_EQ(Picture(target, kLegend), "\ng#\n##\n");

    QImage mono(2, 1, QImage::Format_Mono);
    mono.setColor(0, qRgb(0, 0, 0));
    mono.setColor(1, qRgb(255, 255, 255));
    mono.setPixel(0, 0, 1);
    mono.setPixel(1, 0, 0);
    QImage onRed = SolidImage(2, 1, clRed);
    QPainter monoPainter(&onRed);
    // Index 1 is white and index 0 black, so pixel 0 lets the red show, and pixel 1 is drawn even
    // though black was the colour asked for.
    DrawBitmapTransparent(monoPainter, 0, 0, mono, clBlack);
    monoPainter.end();
    EXPECT_EQ(Picture(onRed, kLegend), "\nr#\n") << "white is see-through whatever colour is asked";
}

TEST(TransparentDraw, CellsOfAPicture) {
    TBitmap sheet(
        Glyph("r#mm##"
              "mrmmrm",
              6, 2));
    struct Case {
        int cols, rows, index;
        const char* expected;
    };
    // Cells are the sheet width over cols by the height over rows. A 3x2 grid gives 2x1 cells, so
    // cell 4 is columns 2-3 of row 1, and a 3x1 grid gives 2x2 cells. A negative index yields cell
    // 0, and a zero grid gives the whole sheet.
    for (const Case& c : {Case{3, 2, 0, "\nr#\n"},
                          {3, 2, 4, "\nmm\n"},
                          {3, 1, 2, "\n##\nrm\n"},
                          {3, 1, -5, "\nr#\nmr\n"},
                          {0, 0, 0, "\nr#mm##\nmrmmrm\n"}}) {
        TBitmap cell;
        AssignBitmapCell(sheet, cell, c.cols, c.rows, c.index);
        EXPECT_EQ(Picture(cell.Image(), kLegend), c.expected) << c.cols << "x" << c.rows << " #" << c.index;
        // Even cell 2 of the 3x1 grid, whose own bottom-left is red, keeps the sheet's magenta.
        EXPECT_EQ(cell.TransparentColor(), clFuchsia) << "the sheet's key colour";
    }
}

TEST(TransparentDraw, BitmapTransparentColourAndChanges) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.TransparentColor(), clDefault);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    bitmap.Assign(
        Glyph("rm"
              "#r",
              2, 2));
    EXPECT_EQ(bitmap.TransparentColor(), clBlack) << "bottom-left pixel";
    bitmap.SetTransparentColor(clBtnFace);
    EXPECT_EQ(bitmap.TransparentColor(), ColorToRGB(clBtnFace));
    // Only one of Assign and SetTransparentColor notifies OnChange.
    EXPECT_EQ(changes, 1);
}

TEST(DisabledBitmap, OutlinePixelsAreEmbossed) {
    const QImage glyph = Glyph(
        "m#m"
        "r#r"
        "mmm",
        3, 3);
    const QImage disabled = CreateDisabledBitmapEx(glyph, clBlack, clSilver, clWhite, clGray, true);
    // Black pixels form the outline and turn grey on a silver ground. Embossing adds white one
    // pixel down and right of each, here at (2,1) and (2,2).
    EXPECT_EQ(Picture(disabled, kLegend), "\nfsf\nfsw\nffw\n");
    const QImage flat = CreateDisabledBitmapEx(glyph, clBlack, clSilver, clWhite, clGray, false);
    EXPECT_EQ(Picture(flat, kLegend), "\nfsf\nfsf\nfff\n");
    // With clRed the two red pixels are the outline; the white for (0,1) lands at (1,2), and the
    // one for (2,1) falls outside the picture.
    EXPECT_EQ(Picture(CreateDisabledBitmap(glyph, clRed), kLegend), "\nfff\nsfs\nfwf\n")
        << "button colours, shape of the red pixels";
}

TEST(DisabledBitmap, MonochromeShapeIsWhiteAndImagesUseTheirOpaquePixels) {
    QImage mono(2, 2, QImage::Format_Mono);
    mono.setColor(0, qRgb(0, 0, 0));
    mono.setColor(1, qRgb(255, 255, 255));
    mono.fill(0);
    mono.setPixel(0, 0, 1);
    // The white pixel is the shape even though red was asked for, so only (0,0) is grey and (1,1)
    // white.
    EXPECT_EQ(Picture(CreateDisabledBitmapEx(mono, clRed, clSilver, clWhite, clGray, true), kLegend), "\nsf\nfw\n");

    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgb(10, 20, 30));
    QImage target = SolidImage(3, 3, clLime);
    QPainter painter(&target);
    ImageListDrawDisabled(painter, image, 1, 1, clWhite, clGray, true);
    painter.end();
    // Only the one opaque pixel draws, grey at (1,1) with its white at (2,2); transparent pixels
    // and the rest of the target keep the lime.
    EXPECT_EQ(Picture(target, kLegend), "\nggg\ngsg\nggw\n");
}

}  // namespace
}  // namespace mv
