/*
 * Checks TCustomPanel's frame. The outer bevel, the border in the panel's colour and the inner
 * bevel add up to FrameWidth. Docked children fill the area inside the frame, and grabbed pixels
 * show each ring.
 */
#include "widgets/custom_panel.h"

#include <memory>

#include "harness.h"
#include "widgets/control_align.h"

namespace mv {
namespace {

using test::Grab;
using test::PixelOf;

TEST(CustomPanel, FrameOfBevelsAndBorderHoldsTheDockedControls) {
    // There is no fixture here, so the test application is set up by hand.
    test::TestApp();
    auto window = std::make_unique<QWidget>();
    auto* panel = new TCustomPanel(window.get());
    panel->setGeometry(0, 0, 40, 30);
    panel->SetColor(clSilver);
    auto* child = new QWidget(panel);
    SetAlign(child, TAlign::alClient);
    EXPECT_EQ(child->geometry(), QRect(1, 1, 38, 28));  // inside the default raised bevel

    panel->SetBevelWidth(2);
    panel->SetBorderWidth(1);
    panel->SetBevelInner(TBevelCut::bvLowered);
    // 2 for the outer bevel, 1 for the border and 2 for the inner bevel make 5, leaving 40 - 10 by
    // 30 - 10 for the client child.
    EXPECT_EQ(panel->FrameWidth(), 5);
    EXPECT_EQ(child->geometry(), QRect(5, 5, 30, 20));

    child->hide();
    const QImage image = Grab(*panel);
    struct Probe {
        int x, y;
        TColor color;
    };
    const Probe probes[] = {
        {1, 1, clWhite},  {38, 28, clGray},    // raised outer bevel, two lines deep
        {2, 2, clSilver}, {37, 27, clSilver},  // the border in the panel's colour
        {4, 4, clGray},   {35, 25, clWhite},   // lowered inner bevel
        {5, 5, clSilver}, {20, 15, clSilver},
    };
    for (const Probe& p : probes) EXPECT_EQ(PixelOf(image, p.x, p.y), p.color) << p.x << "," << p.y;
}

}  // namespace
}  // namespace mv
