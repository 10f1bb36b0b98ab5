/*
 * Tests the text helpers: splitting text at line breaks, placing text vertically in a cell,
 * shortening it with an ellipsis, and WriteText painting into a QImage. The painting tests draw on
 * a single-colour image and then scan its pixels for ink that differs from the background.
 */
#include "widgets/text_draw.h"

#include <QFontMetrics>
#include <QPainter>

#include "harness.h"

namespace mv {
namespace {

using test::PixelOf;
using test::SolidImage;

class TextDraw : public test::WidgetTest {
protected:
    // The application font is the font every painting test sets on its painter, so widths measured
    // here match what is drawn.
    QFontMetrics Metrics() const { return QFontMetrics(QApplication::font()); }
};

TEST(TextLines, EveryKindOfLineBreak) {
    struct Case {
        const char* text;
        QStringList lines;
    };
    // "\r\n" is one break, while a lone "\r" or "\n" breaks on its own, so "\n\r" leaves an empty
    // line between. A trailing break adds an empty last line, and empty text is one empty line.
    for (const Case& c : {Case{"", {""}},
                          {"one", {"one"}},
                          {"Генерация\rновой карты", {"Генерация", "новой карты"}},
                          {"a\r\nb\nc\r", {"a", "b", "c", ""}},
                          {"a\n\rb", {"a", "", "b"}}}) {
        EXPECT_EQ(SplitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
        // HasLineBreak must agree with SplitLines: true exactly when splitting gives more than one
        // line.
        EXPECT_EQ(HasLineBreak(QString::fromUtf8(c.text)), c.lines.size() > 1) << c.text;
    }
}

TEST(TextLines, CellTextOffsets) {
    struct Case {
        int cell, text;
        TVerticalAlignment vertical;
        int top;
    };
    // Bottom puts the text at cell minus text (30 - 14 = 16), and Center halves the spare room
    // rounding down (19 - 14 = 5, so 2). When the text is taller than the cell (10 against 14),
    // Center gives 1 and the other two give 2.
    for (const Case& c : {Case{18, 14, TVerticalAlignment::Top, 2},
                          {18, 14, TVerticalAlignment::Center, 2},
                          {19, 14, TVerticalAlignment::Center, 2},
                          {30, 14, TVerticalAlignment::Bottom, 16},
                          {10, 14, TVerticalAlignment::Center, 1},
                          {10, 14, TVerticalAlignment::Bottom, 2},
                          {10, 14, TVerticalAlignment::Top, 2}})
        EXPECT_EQ(CellTextTop(c.cell, c.text, c.vertical), c.top) << c.cell << " " << int(c.vertical);
}

TEST_F(TextDraw, MinimizeTextShortensUntilItFits) {
    const QFontMetrics metrics = Metrics();
    const QString text = QString::fromUtf8("Загрузить игру");
    // Text given exactly its own width comes back unchanged.
    EXPECT_EQ(MinimizeText(text, metrics, TextWidth(metrics, text)), text);
    EXPECT_EQ(MinimizeText(QString(), metrics, 0), QString());
    EXPECT_EQ(MinimizeText("W", metrics, 1), "...");
    // The text has 14 characters, so one pixel short gives its first 12 followed by "...".
    EXPECT_EQ(MinimizeText(text, metrics, TextWidth(metrics, text) - 1), text.left(text.size() - 2) + "...")
        << "the first try already drops two characters";
    const int room = TextWidth(metrics, "Загруз...");
    const QString shortened = MinimizeText(text, metrics, room);
    EXPECT_TRUE(shortened.endsWith("..."));
    EXPECT_LE(TextWidth(metrics, shortened), room);
    EXPECT_GT(TextWidth(metrics, text.left(shortened.size() - 2) + "..."), room) << "the longest head that fits";
    // With no room at all the bare ellipsis still comes back.
    EXPECT_EQ(MinimizeText(text, metrics, 0), "...") << "returned even though it does not fit";
}

TEST_F(TextDraw, WriteTextFillsAndClipsToTheRectangle) {
    for (const bool wrapped : {false, true}) {
        QImage image = SolidImage(60, 30, clLime);
        QPainter painter(&image);
        painter.setFont(QApplication::font());
        painter.setPen(Qt::black);
        painter.setBrush(ToQColor(clYellow));
        // The rectangle reads as corners (10,5) and (30,25), as the inside test below shows, so it
        // is 20 px square. Twelve W's are far wider, so both modes must clip.
        WriteText(painter, Rect(10, 5, 30, 25), 2, 2, "WWWWWWWWWWWW", TAlignment::taLeftJustify, wrapped, false);
        painter.end();
        int inkInside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const TColor pixel = PixelOf(image, x, y);
                const bool inside = x >= 10 && x < 30 && y >= 5 && y < 25;
                if (!inside) {
                    ASSERT_EQ(pixel, clLime) << x << "," << y << (wrapped ? " wrapped" : "");
                }
                // Inside the rectangle, anything not yellow from the brush counts as ink.
                if (inside && pixel != clYellow) ++inkInside;
            }
        EXPECT_GT(inkInside, 10) << (wrapped ? "wrapped" : "single line");
        // The 2 px offsets keep ink off the rectangle's top-left pixel, so it shows the brush.
        EXPECT_EQ(PixelOf(image, 10, 5), clYellow) << "the brush fills the rectangle";
    }
}

TEST_F(TextDraw, AlignmentPlacesASingleLine) {
    // Returns the leftmost column holding any non-white pixel, or -1 if none.
    const auto firstInkColumn = [&](TAlignment alignment, bool painterRightToLeft) {
        QImage image = SolidImage(100, 20, clWhite);
        QPainter painter(&image);
        painter.setFont(QApplication::font());
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.setLayoutDirection(painterRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        WriteText(painter, Rect(0, 0, 100, 20), 5, 2, "I", alignment, false, false);
        painter.end();
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 20; ++y)
                if (PixelOf(image, x, y) != clWhite) return x;
        return -1;
    };
    const int width = TextWidth(Metrics(), "I");
    const int left = firstInkColumn(TAlignment::taLeftJustify, false);
    // The text starts 5 px in, and the tolerance allows for the glyph's side bearing.
    EXPECT_NEAR(left, 5, 2);
    // Right-aligned ink should start at 100 - width - 3, shifted by the bearing found in the left
    // case. For example, width 4 and left 6 give 94.
    EXPECT_NEAR(firstInkColumn(TAlignment::taRightJustify, false), 100 - width - 3 + (left - 5), 1);
    // Centred ink should start at half the rectangle minus half the text width, with the same
    // bearing shift.
    EXPECT_NEAR(firstInkColumn(TAlignment::taCenter, false), 50 - width / 2 + (left - 5), 1);
    EXPECT_EQ(firstInkColumn(TAlignment::taLeftJustify, true), firstInkColumn(TAlignment::taRightJustify, false))
        << "a right-to-left painter swaps the sides";
}

TEST_F(TextDraw, LoneCarriageReturnBreaksTheLine) {
    // Returns the lowest row holding any ink.
    const auto inkRows = [&](const char* text) {
        QImage image = SolidImage(80, 60, clWhite);
        QPainter painter(&image);
        painter.setFont(QApplication::font());
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        WriteText(painter, Rect(0, 0, 80, 60), 0, 0, text, TAlignment::taLeftJustify, false, false);
        painter.end();
        int last = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                if (PixelOf(image, x, y) != clWhite) last = y;
        return last;
    };
    // A lone "\r" must move "Cd" to a second line, putting its ink more than 8 px below that of
    // the same text joined by a space.
    EXPECT_GT(inkRows("Ab\rCd"), inkRows("Ab Cd") + 8);
}

}  // namespace
}  // namespace mv
