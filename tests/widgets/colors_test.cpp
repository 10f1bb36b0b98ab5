/*
 * Checks the colour helpers. TColor keeps red in the low byte in both directions, and system
 * colours resolve through a table that a palette or SetSystemColor can replace. The harness grabs
 * widgets in that fixed palette.
 */
#include "widgets/colors.h"

#include <QPushButton>

#include "harness.h"

namespace mv {
namespace {

using test::WidgetTest;

TEST(Colors, RedIsTheLowByteBothWays) {
    EXPECT_EQ(ToQColor(0x00332211), QColor(0x11, 0x22, 0x33));
    // The 0x80 alpha of the qRgba value is dropped, so the TColor's top byte stays zero.
    EXPECT_EQ(ToTColor(qRgba(0x11, 0x22, 0x33, 0x80)), 0x00332211u);
    EXPECT_EQ(ColorToRGB(clFuchsia), 0xFF00FFu);
    // ColorToRGB passes a value that is not a system colour through unchanged.
    EXPECT_EQ(ColorToRGB(clNone), clNone) << "not a system colour";
}

TEST(Colors, SystemColorsFollowTheTableAndAPalette) {
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC0C0C0u);
    EXPECT_EQ(ColorToRGB(clBtnShadow), 0x808080u);
    QPalette palette = SystemColorsPalette();
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    UseSystemColorsOf(palette);
    // The Button role of the palette now feeds clBtnFace, stored red-low as 0x030201.
    EXPECT_EQ(ColorToRGB(clBtnFace), 0x030201u);
    UseSystemColorsOf(SystemColorsPalette());  // a round trip keeps the rest
    // SetSystemColor changes the one entry, while the neighbouring system colours keep their table
    // values.
    SetSystemColor(clBtnFace, clSilver);
    EXPECT_EQ(ColorToRGB(clBtnFace), clSilver);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowFrame), clBlack);
}

class Harness : public WidgetTest {};

TEST_F(Harness, GrabShowsTheFixedPalette) {
    QWidget window;
    window.resize(40, 30);
    window.setAutoFillBackground(true);
    const QImage image = test::Grab(window);
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(test::PixelOf(image, 5, 5), ColorToRGB(clBtnFace));
}

}  // namespace
}  // namespace mv
