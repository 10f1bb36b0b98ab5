/*
 * Drives a real TMvSlider through synthetic mouse and key events, timed waits and screen grabs,
 * and checks its values, layout, pictures and painting. Each test gets a fresh 148 by 33 slider in
 * a shown 300 by 200 window, with only soShowPoints set, so drags snap to multiples of the
 * increment. The fixture's OnChange handler records each new value in order and OnChanged is
 * counted, so a test can tell the per-step notifications from the single one that closes a drag,
 * hold or key press. Pixel checks compare grabbed images against system colours passed through
 * ColorToRGB.
 */
#include "widgets/slider.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>
#include <vector>

#include "event_wait.h"
#include "harness.h"
#include "widgets/cursors.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

using test::Grab;
using test::PixelOf;

// Sends synchronously, so the slider has reacted when this returns. A move reports no changing
// button but keeps the given one held, as in a drag; a release reports nothing held.
void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&widget, &event);
}

// Runs the event loop for at least ms milliseconds in slices of at most 5 ms, so the slider's
// repeat timer can fire meanwhile.
void Wait(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A groove picture whose columns all differ, so each copied column shows where it came from.
QImage NumberedGroove() {
    // Red is 10 times the column, so the red of a stretched pixel names its source column: red 40
    // is column 4.
    QImage image(10, 8, QImage::Format_RGB32);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 8; ++y) image.setPixel(x, y, qRgb(10 * x, 100 + y, 7));
    return image;
}

class Slider : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 200);
        slider_ = new TMvSlider(window_.get());
        slider_->setGeometry(0, 0, 148, 33);
        // SetOptions replaces the whole set; without soSmooth drags give multiples of the
        // increment, and without soShowFocus no focus frame enters the grabs.
        slider_->SetOptions(TSliderOption::soShowPoints);
        slider_->OnChange = [this](QObject* sender) {
            EXPECT_EQ(sender, slider_);
            changes_.push_back(slider_->Value());
        };
        slider_->OnChanged = [this](QObject*) { ++changed_; };
        window_->show();
    }
    void TearDown() override { window_.reset(); }

    // 6 plus the value's offset along the 127 pixels of travel.
    int ThumbLeft() const { return slider_->ThumbRect().Left; }

    std::unique_ptr<QWidget> window_;
    TMvSlider* slider_ = nullptr;
    std::vector<int> changes_;
    int changed_ = 0;
};

TEST_F(Slider, NewSliderAndItsPictures) {
    TMvSlider fresh;
    EXPECT_EQ(fresh.size(), QSize(150, 40));
    EXPECT_EQ(fresh.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(fresh.Options(),
              TSliderOptions({TSliderOption::soShowFocus, TSliderOption::soShowPoints, TSliderOption::soSmooth}));
    EXPECT_EQ(fresh.Increment(), 10);
    EXPECT_EQ(fresh.MaxValue(), 100);
    struct Picture {
        TSliderImage index;
        QSize size;
    };
    // Each thumb picture holds two states side by side: 18 = 2 × 9 for the horizontal thumb, 38 =
    // 2 × 19 for the vertical one.
    const Picture pictures[] = {{TSliderImage::siHThumb, {18, 17}},
                                {TSliderImage::siHRuler, {10, 8}},
                                {TSliderImage::siVThumb, {38, 9}},
                                {TSliderImage::siVRuler, {8, 10}}};
    for (const Picture& p : pictures) {
        const QImage& image = fresh.Image(p.index).Image();
        EXPECT_EQ(image.size(), p.size);
        EXPECT_EQ(fresh.Image(p.index).TransparentColor(), clFuchsia) << "bottom-left is magenta";
        EXPECT_FALSE(fresh.IsUserImage(p.index));
    }
    // The thumbs' two pictures differ: the second is dotted.
    const QImage& thumb = fresh.ImageHThumb().Image();
    EXPECT_NE(thumb.copy(0, 0, 9, 17), thumb.copy(9, 0, 9, 17));
}

TEST_F(Slider, LayoutOfA148By33Slider) {
    // 136 = 148 - 2 × 6 and the travel 127 = 136 - 9, the thumb's width. The groove's top 10 = 6 +
    // (17 - 8) / 2 centres it on the thumb, and the points start at 24, below the thumb's last row
    // 22.
    EXPECT_EQ(slider_->Ruler().size(), QSize(136, 8));
    EXPECT_EQ(slider_->RulerLength(), 127);
    EXPECT_EQ(slider_->ThumbRect(), Bounds(6, 6, 9, 17));
    EXPECT_EQ(slider_->RulerOrigin(), (TPoint{6, 10}));
    EXPECT_EQ(slider_->PointsRect(), Rect(6, 24, 142, 32));

    // The lowered bevel takes one pixel from each side: ruler 134, thumb at 7, 7.
    slider_->SetBevelStyle(TBevelCut::bvLowered);
    EXPECT_EQ(slider_->Ruler().width(), 134);
    EXPECT_EQ(slider_->ThumbRect(), Bounds(7, 7, 9, 17));
    EXPECT_EQ(PixelOf(Grab(*slider_), 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelOf(Grab(*slider_), 147, 32), ColorToRGB(clBtnHighlight));

    slider_->SetBevelStyle(TBevelCut::bvNone);
    slider_->SetOrientation(TSliderOrientation::soVertical);
    EXPECT_EQ(slider_->size(), QSize(33, 148)) << "width and height swap";
    EXPECT_EQ(slider_->Ruler().size(), QSize(8, 136));
    EXPECT_EQ(slider_->RulerLength(), 127);
    // The thumb is wider than the groove: the groove is centred beside it.
    EXPECT_EQ(slider_->ThumbRect(), Bounds(6, 6 + 127, 19, 9)) << "the minimum at the bottom";
    // The groove's x is 6 + (19 - 8) / 2 = 11; the points start at 26, right of the 19-wide thumb.
    EXPECT_EQ(slider_->RulerOrigin(), (TPoint{6 + 5, 6}));
    EXPECT_EQ(slider_->PointsRect(), Rect(26, 6, 32, 142));
}

TEST_F(Slider, StretchedGrooveKeepsItsEnds) {
    slider_->SetImageHRuler(NumberedGroove());
    EXPECT_TRUE(slider_->IsUserImage(TSliderImage::siHRuler));
    const QImage& ruler = slider_->Ruler();
    ASSERT_EQ(ruler.width(), 136);
    for (int x = 0; x < 136; ++x) {
        // The first 8 columns come from the picture's start (10 minus the edge of 2), the last 2
        // from columns 8 and 9, and columns 2..7 repeat between them every 6 pixels: x = 20 gives
        // 2 + 18 % 6 = 2.
        const int column = x < 8 ? x : x >= 134 ? x - 126 : 2 + (x - 2) % 6;
        ASSERT_EQ(qRed(ruler.pixel(x, 3)), 10 * column) << "at " << x;
    }
    // An edge of 4 leaves 10 - 2 × 4 = 2 middle columns, 4 and 5; pixel 8 is the first repeat.
    slider_->SetEdgeSize(4);
    EXPECT_EQ(slider_->EdgeSize(), 4);
    EXPECT_EQ(qRed(slider_->Ruler().pixel(135, 0)), 90);
    EXPECT_EQ(qRed(slider_->Ruler().pixel(8, 0)), 40) << "now only columns 4 and 5 repeat";
    // 5 would leave no middle column of the 10, and -1 is below zero.
    for (int refused : {5, -1}) {
        slider_->SetEdgeSize(refused);
        EXPECT_EQ(slider_->EdgeSize(), 4) << refused;
    }
    // A picture too short for the edge keeps one column to repeat.
    slider_->SetImageHRuler(NumberedGroove().copy(0, 0, 3, 8));
    EXPECT_EQ(qRed(slider_->Ruler().pixel(70, 0)), 10);
    EXPECT_EQ(qRed(slider_->Ruler().pixel(135, 0)), 20);

    // Only soRulerOpaque is now set; an empty picture brings back the built-in groove and clears
    // that flag as well.
    slider_->SetOptions(TSliderOption::soRulerOpaque);
    slider_->SetImageHRuler(QImage());
    EXPECT_FALSE(slider_->IsUserImage(TSliderImage::siHRuler));
    EXPECT_EQ(slider_->ImageHRuler().Image().size(), QSize(10, 8)) << "the built-in picture again";
    EXPECT_FALSE(slider_->Options().testFlag(TSliderOption::soRulerOpaque));
}

TEST_F(Slider, ValueRangeAndIncrement) {
    // 37 maps to 46.99, yet the thumb is drawn where 40 lies, at 50.8 rounded to 51.
    slider_->SetValue(37);
    EXPECT_EQ(slider_->Value(), 37) << "not snapped";
    EXPECT_EQ(ThumbLeft(), 6 + 51) << "the thumb rests on 40";
    // A value equal to the current one after clamping fires no OnChange; 500 clamps to 100, -5 to
    // 0.
    slider_->SetValue(37);
    slider_->SetValue(500);
    slider_->SetValue(500);
    slider_->SetValue(-5);
    EXPECT_EQ(changes_, (std::vector<int>{37, 100, 0}));

    slider_->SetValue(80);
    changes_.clear();
    // The range 0..5 cannot hold an increment of 10, so it drops to 5, and 80 clamps to 5 with one
    // OnChange.
    slider_->SetMaxValue(5);
    EXPECT_EQ(slider_->Increment(), 5);
    EXPECT_EQ(slider_->Value(), 5);
    EXPECT_EQ(changes_, std::vector<int>{5});

    slider_->SetMinValue(5);
    slider_->SetMinValue(9);
    EXPECT_EQ(slider_->MinValue(), 0) << "a range without room is ignored";

    // Increments must lie in 1..range, here 1..5; a refused one throws and leaves 5.
    for (int wrong : {0, 6, -1}) {
        try {
            slider_->SetIncrement(wrong);
            ADD_FAILURE() << wrong << " accepted";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Value must be between 1 and 5");
        }
        EXPECT_EQ(slider_->Increment(), 5);
    }
    slider_->SetIncrement(2);
    EXPECT_EQ(slider_->Increment(), 2);

    // Bounds far apart: the arithmetic stays exact.
    slider_->SetMinValue(std::numeric_limits<int>::min());
    slider_->SetMaxValue(std::numeric_limits<int>::max());
    slider_->SetValue(0);
    // The range 2^32 - 1 does not fit 32 bits; 0 lands at 63.50000001, rounded to 64.
    EXPECT_EQ(ThumbLeft(), 6 + 64);
}

TEST_F(Slider, DraggingGivesMultiplesThenOneChangedAtTheRelease) {
    // The press at 8 is on the thumb (6..14); each 5-pixel move reports only a new multiple of 10,
    // and the move to -20 clamps to 0.
    Mouse(*slider_, QEvent::MouseButtonPress, {8, 12});
    for (int x = 8; x <= 160; x += 5) Mouse(*slider_, QEvent::MouseMove, {x, 12});
    Mouse(*slider_, QEvent::MouseMove, {-20, 12});
    EXPECT_EQ(changed_, 0);
    Mouse(*slider_, QEvent::MouseButtonRelease, {-20, 12});
    EXPECT_EQ(changes_, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0}));
    EXPECT_EQ(changed_, 1);
    EXPECT_EQ(ThumbLeft(), 6);

    // Smooth: the thumb follows the mouse with the grabbed point kept.
    slider_->SetOptions(TSliderOption::soSmooth);
    changes_.clear();
    // Grabbed 4 pixels into the thumb, the move to 57 puts its left edge at 53, offset 47, which
    // reads back as 37.
    Mouse(*slider_, QEvent::MouseButtonPress, {10, 12});
    Mouse(*slider_, QEvent::MouseMove, {10 + 47, 12});
    Mouse(*slider_, QEvent::MouseButtonRelease, {10 + 47, 12});
    EXPECT_EQ(changes_, std::vector<int>{37});
    EXPECT_EQ(ThumbLeft(), 6 + 47);

    // ReadOnly blocks drags and groove presses alike.
    slider_->ReadOnly = true;
    changes_.clear();
    changed_ = 0;
    Mouse(*slider_, QEvent::MouseButtonPress, {56, 12});
    Mouse(*slider_, QEvent::MouseMove, {120, 12});
    Mouse(*slider_, QEvent::MouseButtonRelease, {120, 12});
    Mouse(*slider_, QEvent::MouseButtonPress, {120, 12});
    Mouse(*slider_, QEvent::MouseButtonRelease, {120, 12});
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(changed_, 0);
}

TEST_F(Slider, HeldOnTheGrooveJumpsUntilTheThumbIsUnderTheMouse) {
    // The thumb of 20 covers 31..39.
    Mouse(*slider_, QEvent::MouseButtonPress, {35, 12});
    // The press at 35 is right of the thumb at 6..14, so the value rises at once; at 20 the thumb
    // covers the mouse and the repeating stops.
    EXPECT_EQ(changes_, std::vector<int>{10}) << "one increment at once";
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return slider_->Value() >= 20; }));
    EXPECT_GE(timer.elapsed(), 300) << "the next one after 400 ms";
    // Half a second more brings no further step, and OnChanged still waits for the release.
    Wait(500);
    EXPECT_EQ(changes_, (std::vector<int>{10, 20}));
    EXPECT_EQ(changed_, 0);
    Mouse(*slider_, QEvent::MouseButtonRelease, {35, 12});
    EXPECT_EQ(changed_, 1);

    // Off the groove and below the thumb nothing happens.
    Mouse(*slider_, QEvent::MouseButtonPress, {100, 30});
    Mouse(*slider_, QEvent::MouseButtonRelease, {100, 30});
    // y = 30 is in the points area below the groove.
    EXPECT_EQ(changes_.size(), 2u);
    EXPECT_EQ(changed_, 1);
    // A double click's second press is not another jump.
    Mouse(*slider_, QEvent::MouseButtonPress, {8, 12});
    Mouse(*slider_, QEvent::MouseButtonRelease, {8, 12});
    // The press at 8 is left of the thumb at 31..39 and steps down to 10; the double-click press
    // after it adds nothing.
    Mouse(*slider_, QEvent::MouseButtonDblClick, {8, 12});
    Mouse(*slider_, QEvent::MouseButtonRelease, {8, 12});
    EXPECT_EQ(changes_, (std::vector<int>{10, 20, 10}));

    // Disabled while held: the hold ends, since no release will come.
    Mouse(*slider_, QEvent::MouseButtonPress, {120, 12});
    // The press at 120 steps to 20 at once; disabling brings the third OnChanged, and the wait
    // shows the repeat stopped.
    slider_->setEnabled(false);
    EXPECT_EQ(changed_, 3);
    Wait(500);
    EXPECT_EQ(changes_, (std::vector<int>{10, 20, 10, 20}));
}

TEST_F(Slider, Keys) {
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int value;
    };
    // Up and Shift+Right change nothing on a horizontal slider; Left at 0 stays 0.
    const Step horizontal[] = {{Qt::Key_Right, {}, 10},
                               {Qt::Key_End, {}, 100},
                               {Qt::Key_Left, {}, 90},
                               {Qt::Key_Up, {}, 90},
                               {Qt::Key_Right, Qt::ShiftModifier, 90},
                               {Qt::Key_Home, {}, 0},
                               {Qt::Key_Left, {}, 0}};
    int jumps = 0;
    for (const Step& s : horizontal) {
        Key(*slider_, s.key, s.modifiers);
        EXPECT_EQ(slider_->Value(), s.value) << s.key;
        // Five of the seven keys count, and each must end with OnChanged even where the value
        // cannot move.
        if (s.key != Qt::Key_Up && s.modifiers == Qt::NoModifier) ++jumps;
    }
    EXPECT_EQ(changed_, jumps) << "every jump key ends with OnChanged, also at the end of the range";

    slider_->SetOrientation(TSliderOrientation::soVertical);
    Key(*slider_, Qt::Key_Up);
    EXPECT_EQ(slider_->Value(), 10) << "Up raises";
    // 10 maps to 12.7, rounded to 13, counted upward from the minimum's top at 6 + 127.
    EXPECT_EQ(slider_->ThumbRect().Top, 6 + 127 - 13);
    // From 10, only Down moving it to 0 shows Right does nothing while vertical.
    Key(*slider_, Qt::Key_Right);
    Key(*slider_, Qt::Key_Down);
    EXPECT_EQ(slider_->Value(), 0);

    slider_->ReadOnly = true;
    Key(*slider_, Qt::Key_End);
    EXPECT_EQ(slider_->Value(), 0);
}

TEST_F(Slider, TicksThumbAndFocus) {
    // 19 steps over 127 pixels leave gaps of 6, so all 20 ticks show.
    slider_->SetMinValue(1);
    slider_->SetMaxValue(20);
    slider_->SetIncrement(1);
    const TColor text = ColorToRGB(clWindowText);
    const auto ticksInRow = [&](const QImage& image, int y) {
        std::vector<int> xs;
        for (int x = 0; x < image.width(); ++x)
            if (PixelOf(image, x, y) == text) xs.push_back(x);
        return xs;
    };
    QImage image = Grab(*slider_);
    // Row 24 is the points area's top; ticks sit under the thumb's centre, 6 + 9 / 2 = 10 for the
    // first. Rows 24..26 hold all of them.
    const std::vector<int> ticks = ticksInRow(image, 24);
    ASSERT_EQ(ticks.size(), 20u) << "6 pixels apart";
    EXPECT_EQ(ticks.front(), 6 + 4);
    EXPECT_EQ(ticks.back(), 6 + 127 + 4);
    EXPECT_EQ(ticksInRow(image, 26).size(), 20u);
    EXPECT_EQ(ticksInRow(image, 27), (std::vector<int>{10, 137})) << "only the end ticks are 5 long";
    EXPECT_TRUE(ticksInRow(image, 29).empty());

    // A handler draws its own ticks, here every 5 with the library's routine.
    slider_->OnDrawPoints = [this](QObject*) { slider_->DrawPoints(5, 2, 2); };
    image = Grab(*slider_);
    EXPECT_EQ(ticksInRow(image, 24).size(), 5u);
    EXPECT_TRUE(ticksInRow(image, 26).empty());

    // The thumb: normal, dotted when disabled; magenta never shows.
    const auto thumbPixels = [&](const QImage& shot) { return shot.copy(ToQRect(slider_->ThumbRect())); };
    const QImage normal = thumbPixels(Grab(*slider_));
    slider_->setEnabled(false);
    const QImage disabled = thumbPixels(Grab(*slider_));
    slider_->setEnabled(true);
    EXPECT_NE(normal, disabled);
    // (0, 16) is the thumb's bottom-left, a transparent pixel: the face colour shows through
    // unless soThumbOpaque draws the magenta.
    EXPECT_EQ(PixelOf(normal, 0, 16), ColorToRGB(clBtnFace)) << "see-through corner";
    slider_->SetOptions(slider_->Options() | TSliderOption::soThumbOpaque);
    EXPECT_EQ(PixelOf(thumbPixels(Grab(*slider_)), 0, 16), clFuchsia);

    // The dotted focus frame, 2 pixels inside.
    slider_->SetOptions(TSliderOption::soShowFocus);
    QApplication::setActiveWindow(window_.get());
    slider_->setFocus();
    image = Grab(*slider_);
    // Dotted: (2, 2) holds a dot, (3, 2) the gap beside it.
    EXPECT_NE(PixelOf(image, 2, 2), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelOf(image, 3, 2), ColorToRGB(clBtnFace));
    slider_->clearFocus();
    EXPECT_EQ(PixelOf(Grab(*slider_), 2, 2), ColorToRGB(clBtnFace));
    QApplication::setActiveWindow(nullptr);
}

TEST_F(Slider, HandOverTheThumb) {
    // Equal pixmap cache keys mean the hand cursor's image is set over the thumb.
    slider_->setCursor(Qt::CrossCursor);
    Mouse(*slider_, QEvent::MouseMove, {10, 12});
    EXPECT_EQ(slider_->cursor().pixmap().cacheKey(), ScreenCursor(crMvHand).pixmap().cacheKey());
    Mouse(*slider_, QEvent::MouseMove, {80, 12});
    EXPECT_EQ(slider_->cursor().shape(), Qt::CrossCursor) << "the control's own cursor comes back";
}

TEST_F(Slider, NoRoomForTheThumb) {
    // Width 21 leaves 21 - 12 - 9 = 0 pixels of travel, the others less; each size is also painted
    // once.
    for (int width : {21, 20, 5, 0}) {
        slider_->resize(width, 33);
        slider_->SetValue(50);
        EXPECT_EQ(ThumbLeft(), 6);
        Mouse(*slider_, QEvent::MouseButtonPress, {8, 12});
        Mouse(*slider_, QEvent::MouseMove, {90, 12});
        Mouse(*slider_, QEvent::MouseButtonRelease, {90, 12});
        EXPECT_EQ(slider_->Value(), 0) << width << ": a track without room holds only the minimum";
        Grab(*slider_);
    }
    // 0 states is refused; with 1 the whole 18-pixel picture is the thumb.
    slider_->SetNumThumbStates(0);
    EXPECT_EQ(slider_->NumThumbStates(), 2);
    slider_->SetNumThumbStates(1);
    EXPECT_EQ(slider_->ThumbRect().Right - slider_->ThumbRect().Left, 18);
}

}  // namespace
}  // namespace mv
