/*
 * Tests a two-half spin button that is split along its diagonal, where each half reports its steps
 * through its own callback. The fixture places the button at (10,10) in a 100x100 window at its
 * default 20x20 size, and counts top and bottom clicks. The tests check which half a point falls
 * in, the pixels drawn for each pressed state, replacing the glyphs, the repeat timer while a half
 * is held, and presses that must not step. Mouse events are sent synchronously, and timer repeats
 * are awaited with ProcessEventsUntil.
 */
#include "widgets/spin_button.h"

#include <QMouseEvent>

#include "event_wait.h"
#include "harness.h"
#include "support/silent_abort.h"

namespace mv {
namespace {

using test::Grab;
using test::PixelOf;
using test::ProcessEventsUntil;
using State = TSpinButtonState;

void Mouse(QWidget& widget, QEvent::Type type, QPoint at) {
    // The changed button is left for a press or a release and none for a move, and no button is
    // held after a release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

class SpinButton : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(100, 100);
        button_ = new TMvSpinButton(window_.get());
        button_->move(10, 10);
        button_->OnTopClick = [this](QObject* sender) {
            EXPECT_EQ(sender, button_);
            ++tops_;
        };
        button_->OnBottomClick = [this](QObject*) { ++bottoms_; };
        window_->show();
    }
    void TearDown() override { window_.reset(); }

    std::unique_ptr<QWidget> window_;
    TMvSpinButton* button_ = nullptr;
    int tops_ = 0;
    int bottoms_ = 0;
};

// The dividing line runs from the bottom-left corner (0, h) to the top-right corner (w, 0), and a
// point on the line belongs to the top half. At 40x20 the point (20, 10) lies on the line at 20 -
// 20 * 20 / 40 = 10, so it is top, while (20, 11) is bottom. A width of 0 always gives top.
TEST_F(SpinButton, DiagonalSplitsTheHalves) {
    struct Case {
        QSize size;
        QPoint point;
        State half;
    };
    const Case cases[] = {
        {{20, 20}, {0, 0}, State::sbTopDown},      {{20, 20}, {19, 0}, State::sbTopDown},
        {{20, 20}, {0, 20}, State::sbTopDown},     {{20, 20}, {10, 10}, State::sbTopDown},  // on the line
        {{20, 20}, {10, 11}, State::sbBottomDown}, {{20, 20}, {19, 19}, State::sbBottomDown},
        {{40, 20}, {20, 10}, State::sbTopDown},    {{40, 20}, {20, 11}, State::sbBottomDown},
        {{0, 20}, {0, 5}, State::sbTopDown},  // no width: nothing to divide by
    };
    for (const Case& c : cases) {
        button_->resize(c.size);
        EXPECT_EQ(button_->HalfAt(c.point), c.half)
            << c.size.width() << "x" << c.size.height() << " at " << c.point.x() << "," << c.point.y();
    }
}

TEST_F(SpinButton, EachPressedHalfHasItsPicture) {
    const TColor face = ColorToRGB(clBtnFace);
    const TColor frame = ColorToRGB(clWindowFrame);
    const TColor light = ColorToRGB(clBtnHighlight);
    const TColor shadow = ColorToRGB(clBtnShadow);
    struct Case {
        State pressed;
        int x, y;
        TColor color;
        const char* what;
    };
    // When the top half is pressed, its edges swap highlight for shadow, the shade above the
    // diagonal goes and the up arrow moves one pixel right and down. When the bottom half is
    // pressed, its edge turns light and the shade below the diagonal doubles, while the down arrow
    // stays where it is.
    const Case cases[] = {
        {State::sbNotDown, 0, 0, frame, "outline"},
        {State::sbNotDown, 19, 10, frame, "outline"},
        {State::sbNotDown, 7, 12, frame, "diagonal"},
        {State::sbNotDown, 1, 10, light, "top half's left edge"},
        {State::sbNotDown, 10, 1, light, "top half's top edge"},
        {State::sbNotDown, 7, 11, shadow, "shade above the diagonal"},
        {State::sbNotDown, 10, 18, shadow, "bottom half's bottom edge"},
        {State::sbNotDown, 18, 10, shadow, "bottom half's right edge"},
        {State::sbNotDown, 10, 10, light, "light below the diagonal"},
        {State::sbNotDown, 8, 6, clBlack, "up triangle's base"},
        {State::sbNotDown, 9, 6, face, "past the up triangle"},
        {State::sbNotDown, 5, 4, clBlack, "up triangle's apex"},
        {State::sbNotDown, 16, 13, clBlack, "down triangle's base"},
        {State::sbNotDown, 13, 15, clBlack, "down triangle's apex"},
        {State::sbTopDown, 1, 10, shadow, "pressed top's edge"},
        {State::sbTopDown, 7, 11, face, "no shade above the diagonal"},
        {State::sbTopDown, 9, 7, clBlack, "the up triangle moves right and down"},
        {State::sbTopDown, 3, 6, face, "the up triangle moves right and down"},
        {State::sbBottomDown, 10, 18, light, "pressed bottom's edge"},
        {State::sbBottomDown, 10, 10, shadow, "shade below the diagonal"},
        {State::sbBottomDown, 10, 11, shadow, "second shade line"},
        {State::sbBottomDown, 16, 13, clBlack, "the down triangle stays"},
    };
    const auto pressAt = [&](State state) {
        // A release at (30,30), outside the button, ends any earlier press, so each case starts
        // from the unpressed picture.
        Mouse(*button_, QEvent::MouseButtonRelease, {30, 30});
        if (state == State::sbTopDown) Mouse(*button_, QEvent::MouseButtonPress, {3, 3});
        if (state == State::sbBottomDown) Mouse(*button_, QEvent::MouseButtonPress, {17, 17});
        ASSERT_EQ(button_->Pressed(), state);
    };
    for (const Case& c : cases) {
        pressAt(c.pressed);
        EXPECT_EQ(PixelOf(Grab(*button_), c.x, c.y), c.color) << int(c.pressed) << " " << c.what;
    }
    // The final release stops the repeat timer that the last press started.
    Mouse(*button_, QEvent::MouseButtonRelease, {30, 30});
}

TEST_F(SpinButton, GlyphsCanBeReplacedAndRestored) {
    QImage square(4, 4, QImage::Format_RGB32);
    square.fill(ToQColor(clFuchsia));
    // The red pixel sits at (1,1) in the glyph, so it lands at 4 + 1 = 5.
    square.setPixel(1, 1, ToQRgb(clRed));
    button_->SetUpGlyph(square);
    // At Round(20 / 4 - 4 / 2) + 1 = 4.
    EXPECT_EQ(PixelOf(Grab(*button_), 5, 5), clRed);
    // The fuchsia pixel at the glyph origin is treated as the key and lets the face colour show.
    EXPECT_EQ(PixelOf(Grab(*button_), 4, 4), ColorToRGB(clBtnFace)) << "the key colour is left out";
    // An empty image brings back the built-in up arrow.
    button_->SetUpGlyph(QImage());
    EXPECT_EQ(button_->UpGlyph().Image(), SpinUpGlyph());
    EXPECT_EQ(PixelOf(Grab(*button_), 5, 4), clBlack);
}

TEST_F(SpinButton, HeldHalfRepeatsUntilLeft) {
    Mouse(*button_, QEvent::MouseButtonPress, {3, 3});
    // The press steps once at once and starts the timer with a 400 ms first pause. After the first
    // repeat the interval drops to 100 ms.
    EXPECT_EQ(tops_, 1) << "a step at once";
    ASSERT_NE(button_->RepeatTimer(), nullptr);
    EXPECT_TRUE(button_->RepeatTimer()->isActive());
    EXPECT_EQ(button_->RepeatTimer()->interval(), 400);
    ASSERT_TRUE(ProcessEventsUntil([&] { return tops_ == 2; }));
    EXPECT_EQ(button_->RepeatTimer()->interval(), 100) << "then faster";
    ASSERT_TRUE(ProcessEventsUntil([&] { return tops_ == 4; }));

    // Moving off the button shows it unpressed, but the timer keeps ticking without stepping.
    Mouse(*button_, QEvent::MouseMove, {40, 3});
    EXPECT_EQ(button_->Pressed(), State::sbNotDown);
    const int outside = tops_;
    int ticks = 0;  // counted after the button has handled each tick
    QObject::connect(button_->RepeatTimer(), &QTimer::timeout, [&] { ++ticks; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return ticks >= 2; }));
    EXPECT_EQ(tops_, outside) << "no steps off the button";
    // The press stays bound to the half it began on, so moving onto the other half does not press
    // that half.
    Mouse(*button_, QEvent::MouseMove, {17, 17});
    EXPECT_EQ(button_->Pressed(), State::sbNotDown) << "the other half does not press";
    Mouse(*button_, QEvent::MouseMove, {3, 3});
    EXPECT_EQ(button_->Pressed(), State::sbTopDown);
    ASSERT_TRUE(ProcessEventsUntil([&] { return tops_ > outside; })) << "back on the same half";

    // The release clears the pressed half and stops the timer, and the bottom callback never
    // fired.
    Mouse(*button_, QEvent::MouseButtonRelease, {3, 3});
    EXPECT_EQ(button_->Pressed(), State::sbNotDown);
    EXPECT_FALSE(button_->RepeatTimer()->isActive());
    EXPECT_EQ(bottoms_, 0);
}

TEST_F(SpinButton, PressesThatDoNotStep) {
    Mouse(*button_, QEvent::MouseButtonPress, {17, 17});
    // A second press while the bottom half is down is ignored, so only the bottom step counts.
    Mouse(*button_, QEvent::MouseButtonPress, {3, 3});
    EXPECT_EQ(bottoms_, 1);
    EXPECT_EQ(tops_, 0) << "a second press while one half is down";
    // A dialog opened by a click takes the mouse: the press ends without a release.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(button_, &deactivate);
    // Deactivating the window clears the pressed state and stops the timer.
    EXPECT_EQ(button_->Pressed(), State::sbNotDown);
    EXPECT_FALSE(button_->RepeatTimer()->isActive());

    QMouseEvent right(QEvent::MouseButtonPress, QPointF(3, 3), button_->mapToGlobal(QPointF(3, 3)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // A right-button press is ignored.
    QCoreApplication::sendEvent(button_, &right);
    EXPECT_EQ(tops_, 0) << "only the left button";
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 3), button_->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A double-click event counts as a press and steps the top half once.
    QCoreApplication::sendEvent(button_, &twice);
    EXPECT_EQ(tops_, 1) << "the second press of a double click steps";
    Mouse(*button_, QEvent::MouseButtonRelease, {3, 3});
}

TEST_F(SpinButton, FailingRepeatStopsTheTimer) {
    button_->OnTopClick = [this](QObject*) {
        // The first click passes and every later one calls Abort.
        if (++tops_ > 1) Abort();
    };
    Mouse(*button_, QEvent::MouseButtonPress, {3, 3});
    // The first repeat throws; the application ends it silently.
    ASSERT_TRUE(ProcessEventsUntil([&] { return tops_ == 2; }));
    // The failing repeat stops the timer, but the top half still shows pressed until the release
    // at the next line.
    EXPECT_FALSE(button_->RepeatTimer()->isActive());
    EXPECT_EQ(button_->Pressed(), State::sbTopDown) << "still held";
    Mouse(*button_, QEvent::MouseButtonRelease, {3, 3});
}

}  // namespace
}  // namespace mv
