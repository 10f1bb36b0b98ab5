/*
 * Tests small widget helpers. CopyParentImage paints what lies beneath a control, meaning its
 * parent and the siblings below it. ScreenCursor maps cursor numbers to the program's own bitmap
 * cursors. IsForegroundTask follows the application's active window, and Abort throws EAbort.
 */
#include <QPainter>

#include "harness.h"
#include "support/silent_abort.h"
#include "widgets/app_utils.h"
#include "widgets/cursors.h"
#include "widgets/parent_image.h"

namespace mv {
namespace {

using test::Picture;
using test::PixelOf;

class ControlsSupport : public test::WidgetTest {};

// Makes a child that fills its background with the colour through the Window role.
QWidget* Filled(QWidget* parent, QRect geometry, TColor color) {
    auto* widget = new QWidget(parent);
    widget->setGeometry(geometry);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    widget->setPalette(palette);
    return widget;
}

TEST_F(ControlsSupport, ParentImagePaintsOnlyWhatLiesBelow) {
    QWidget window;
    window.resize(40, 20);
    Filled(&window, QRect(0, 0, 40, 20), clSilver)->setObjectName("background");
    // Siblings made later lie above earlier ones, and the lime strip under the control's first two
    // columns shows that order.
    Filled(&window, QRect(0, 0, 12, 20), clLime);
    QWidget* hidden = Filled(&window, QRect(0, 0, 40, 1), clRed);
    hidden->hide();
    QWidget* control = Filled(&window, QRect(10, 0, 10, 4), clBlue);
    Filled(&window, QRect(18, 0, 10, 4), clYellow);  // above the control
    Filled(&window, QRect(30, 0, 10, 4), clRed);     // below, but elsewhere
    window.show();

    QImage image(control->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    CopyParentImage(control, painter);
    painter.end();
    // The control spans x 10..19. Its columns 10 and 11 show the lime strip and the rest shows the
    // silver background. The control's own blue, the hidden red line and the siblings above it or
    // elsewhere all stay out.
    EXPECT_EQ(Picture(image, "0x00FF00=g 0xC0C0C0=f"), "\nggffffffff\nggffffffff\nggffffffff\nggffffffff\n");

    QImage untouched(4, 4, QImage::Format_RGB32);
    untouched.fill(Qt::black);
    QPainter orphanPainter(&untouched);
    QWidget orphan;
    // A parentless widget and a null pointer both paint nothing, so the black fill stays.
    CopyParentImage(&orphan, orphanPainter);
    CopyParentImage(nullptr, orphanPainter);
    orphanPainter.end();
    EXPECT_EQ(PixelOf(untouched, 1, 1), clBlack);
}

TEST_F(ControlsSupport, OwnCursorsForTheirNumbers) {
    const QCursor hand = ScreenCursor(crMvHand);
    const QCursor drag = ScreenCursor(crMvDrag);
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
    EXPECT_EQ(drag.shape(), Qt::BitmapCursor);
    EXPECT_FALSE(hand.pixmap().isNull());
    EXPECT_NE(hand.pixmap().toImage(), drag.pixmap().toImage());
    // Number 0 gives the standard arrow.
    EXPECT_EQ(ScreenCursor(0).shape(), Qt::ArrowCursor);
}

TEST_F(ControlsSupport, ForegroundFollowsTheActiveWindow) {
    // No window is active yet.
    EXPECT_FALSE(IsForegroundTask());
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(IsForegroundTask());
    window.hide();
    QApplication::setActiveWindow(nullptr);
    EXPECT_FALSE(IsForegroundTask());
}

TEST(SilentAbort, IsItsOwnException) { EXPECT_THROW(Abort(), EAbort); }

}  // namespace
}  // namespace mv
