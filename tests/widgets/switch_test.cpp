/*
 * Exercises TMvSwitch, a two-state control drawn as a picture with an optional caption, whose OnOn
 * and OnOff callbacks fire once per real change. The fixture puts the switch at (10, 10) in a
 * lime-backed window beside a focusable neighbour, makes the window active, gives the neighbour
 * focus and logs each callback into events_. The tests compare grabbed pixels with known colours
 * to check the built-in pictures, their placement, the caption, the grey disabled picture and user
 * pictures. They then drive the mouse, keyboard, accelerator and focus to check toggling and the
 * focus frame.
 */
#include "widgets/switch.h"

#include <QPainter>
#include <QtTest/QTest>
#include <memory>
#include <set>
#include <vector>

#include "harness.h"
#include "widgets/switch_images.h"

namespace mv {
namespace {

using test::Grab;
using test::PixelOf;

// Unlike the splitter helper, every event here carries the left button, a move included. The
// default point lies inside the picture where it sits with no text position.
void Mouse(QWidget& widget, QEvent::Type type, QPoint at = {20, 30}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// The smallest rectangle holding every pixel of the colour; empty when none.
TRect InkBox(const QImage& image, TColor color) {
    // Starts inverted, with left and top at the far edges and right and bottom at 0. An image
    // without the colour therefore keeps Right at 0, which the tests read as none found.
    TRect box{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelOf(image, x, y) == color)
                box = Rect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                           std::max(box.Bottom, y + 1));
    return box;
}

class Switch : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 100);
        window_->setAutoFillBackground(true);
        QPalette palette = window_->palette();
        palette.setColor(QPalette::Window, ToQColor(clLime));
        window_->setPalette(palette);
        switch_ = new TMvSwitch(window_.get());
        switch_->move(10, 10);
        other_ = new QWidget(window_.get());
        other_->setFocusPolicy(Qt::StrongFocus);
        other_->setGeometry(100, 10, 20, 20);
        switch_->OnOn = [this](QObject* sender) {
            EXPECT_EQ(sender, switch_);
            events_.push_back("on");
        };
        switch_->OnOff = [this](QObject*) { events_.push_back("off"); };
        window_->show();
        // The window is made active and the neighbour focused, so a test can see the switch gain
        // focus from a press, a key or an accelerator.
        QApplication::setActiveWindow(window_.get());
        other_->setFocus();
    }
    void TearDown() override {
        QApplication::setActiveWindow(nullptr);
        window_.reset();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(switch_, Qt::Key(key), modifiers);
    }

    std::unique_ptr<QWidget> window_;
    TMvSwitch* switch_ = nullptr;
    QWidget* other_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(Switch, BuiltInPictures) {
    // Both built-in pictures are 32x48 and use only these sixteen standard colours. Each has the
    // fuchsia key colour at the bottom-left pixel and contains red only when on. The switch starts
    // with both pictures converted to RGB32.
    const std::set<TColor> standard = {clBlack,  clMaroon, clGreen, 0x008080, clNavy, 0x800080,  0x808000, clGray,
                                       clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua,   clWhite};
    for (const bool on : {false, true}) {
        const QImage picture = SwitchImage(on);
        ASSERT_EQ(picture.size(), QSize(32, 48));
        EXPECT_EQ(PixelOf(picture, 0, 47), clFuchsia) << "the key colour";
        std::set<TColor> used;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x) used.insert(PixelOf(picture, x, y));
        for (const TColor color : used) EXPECT_TRUE(standard.count(color)) << std::hex << color;
        EXPECT_EQ(used.count(clRed), on ? 1u : 0u) << "the lamp is lit only when on";
    }
    EXPECT_EQ(switch_->GlyphOff().Image(), SwitchImage(false).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(switch_->GlyphOn().Image(), SwitchImage(true).convertToFormat(QImage::Format_RGB32));
}

TEST_F(Switch, EveryChangeReportsOnce) {
    // Setting the current state again reports nothing, so these five calls give three events.
    switch_->SetStateOn(false);
    EXPECT_TRUE(events_.empty()) << "already off";
    switch_->SetStateOn(true);
    switch_->SetStateOn(true);
    switch_->Toggle();
    switch_->Toggle();
    EXPECT_EQ(events_, (std::vector<std::string>{"on", "off", "on"}));
    EXPECT_TRUE(switch_->StateOn());
}

TEST_F(Switch, PicturePlacedByTextPosition) {
    // The built-in picture's black frame runs from (1, 1) to (30, 46).
    struct Case {
        TTextPos position;
        TBorderStyle border;
        int x, y;
    };
    // In the switch's 50x60 area the 32x48 picture centres at ((50 - 32) / 2, (60 - 48) / 2) = (9,
    // 6). Text on the left pushes it to x 18, and text above pushes it to y 12. A single border
    // takes 1 pixel on each side, so the left case becomes 1 + 16.
    for (const Case& c : {Case{TTextPos::tpNone, TBorderStyle::bsNone, 9, 6},
                          {TTextPos::tpLeft, TBorderStyle::bsNone, 18, 6},
                          {TTextPos::tpRight, TBorderStyle::bsNone, 0, 6},
                          {TTextPos::tpAbove, TBorderStyle::bsNone, 9, 12},
                          {TTextPos::tpBelow, TBorderStyle::bsNone, 9, 0},
                          {TTextPos::tpLeft, TBorderStyle::bsSingle, 1 + 16, 1 + 5}}) {
        switch_->SetTextPosition(c.position);
        switch_->SetBorderStyle(c.border);
        const QImage image = Grab(*switch_);
        // Cropping from (1, 1) cancels the frame's 1-pixel inset, so the box's corner equals the
        // picture's origin in the switch.
        const TRect frame = InkBox(image.copy(1, 1, 48, 58), clBlack);
        EXPECT_EQ(frame, Bounds(c.x, c.y, 30, 46)) << int(c.position);
        EXPECT_EQ(PixelOf(image, c.x + 5, c.y + 5), clSilver) << int(c.position);
        EXPECT_EQ(PixelOf(image, c.x, c.y + 47), clLime) << "the key shows the switch's colour";
        EXPECT_EQ(PixelOf(image, 0, 0), c.border == TBorderStyle::bsSingle ? clBlack : clLime);
    }
}

TEST_F(Switch, CaptionAboveThePicture) {
    QFont font = QApplication::font();
    // Antialiasing is off so the caption's ink is pure black and InkBox can find it within the top
    // 12 rows.
    font.setStyleStrategy(QFont::NoAntialias);
    switch_->setFont(font);
    switch_->SetTextPosition(TTextPos::tpAbove);
    switch_->SetCaption(QString::fromUtf8("Готов"));
    switch_->SetColor(clAqua);
    const QImage image = Grab(*switch_);
    const TRect text = InkBox(image.copy(0, 0, 50, 12), clBlack);
    EXPECT_LT(text.Left, text.Right);
    // Left + Right is twice the text's centre, so it is compared with 50, which is twice the
    // switch's centre.
    EXPECT_LE(std::abs((text.Left + text.Right) - 50), 2) << "centred across";
    const int textWidth = QFontMetrics(font).horizontalAdvance(QString::fromUtf8("Готов"));
    EXPECT_LE(WidthOf(text), textWidth);
    EXPECT_EQ(PixelOf(image, 9 + 5, 12 + 5), clSilver) << "the picture at (9, 12)";
    EXPECT_EQ(PixelOf(image, 0, 59), clAqua);
}

TEST_F(Switch, DisabledShowsTheGreyPicture) {
    // The disabled switch is on, so the test can show that the lit picture is replaced by a grey
    // one with the background showing through its face.
    switch_->SetStateOn(true);
    switch_->setEnabled(false);
    const QImage image = Grab(*switch_);
    EXPECT_EQ(InkBox(image, clRed).Right, 0) << "no lamp";
    EXPECT_EQ(InkBox(image, clSilver).Right, 0) << "no face";
    EXPECT_EQ(InkBox(image, ColorToRGB(clBtnShadow)), Bounds(9 + 1, 6 + 1, 30, 46)) << "the outline in shadow";
    EXPECT_EQ(PixelOf(image, 9 + 5, 6 + 5), clLime) << "the grey picture's face is see-through";
    ASSERT_FALSE(switch_->DisabledGlyph(true).isNull());
}

TEST_F(Switch, OwnPicturesAndBackToTheBuiltIn) {
    QImage square(10, 10, QImage::Format_RGB32);
    square.fill(ToQColor(clBlue));
    // The bottom-left pixel serves as the key, as it does in the built-in pictures.
    square.setPixel(0, 9, ToQRgb(clRed));  // the key
    switch_->SetGlyphOff(square);
    QImage image = Grab(*switch_);
    // Centred, the 10x10 picture lands at ((50 - 10) / 2, (60 - 10) / 2) = (20, 25), so its key
    // pixel is at (20, 34).
    EXPECT_EQ(PixelOf(image, 20, 25), clBlue);
    EXPECT_EQ(PixelOf(image, 20, 34), clLime) << "the own picture's key is see-through";
    EXPECT_EQ(InkBox(image, clBlue), Bounds(20, 25, 10, 10));

    {
        // The painter is scoped so it ends before Changed() announces the edit. The test then
        // expects the new pixels on screen and the grey picture rebuilt at the user picture's
        // size.
        QPainter painter(&switch_->GlyphOff().Canvas());
        painter.fillRect(2, 2, 6, 6, ToQColor(clBlack));
    }
    switch_->GlyphOff().Changed();
    image = Grab(*switch_);
    EXPECT_EQ(PixelOf(image, 22, 27), clBlack) << "drawn into and announced";
    EXPECT_EQ(switch_->DisabledGlyph(false).size(), QSize(10, 10)) << "the grey picture follows";

    // An empty image brings back the built-in picture and its 32x48 grey version.
    switch_->SetGlyphOff(QImage());
    EXPECT_EQ(switch_->GlyphOff().Image(), SwitchImage(false).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(switch_->DisabledGlyph(false).size(), QSize(32, 48));
}

TEST_F(Switch, MouseTogglesOnPress) {
    switch_->OnMouseDown = [&](QObject*, const QMouseEvent&) { events_.push_back("down"); };
    switch_->OnMouseUp = [&](QObject*, const QMouseEvent&) { events_.push_back("up"); };
    switch_->OnClick = [&](QObject*) { events_.push_back("click"); };
    switch_->OnDblClick = [&](QObject*) { events_.push_back("double"); };
    Mouse(*switch_, QEvent::MouseButtonPress);
    EXPECT_TRUE(switch_->hasFocus()) << "focused by the press";
    Mouse(*switch_, QEvent::MouseButtonRelease);
    Mouse(*switch_, QEvent::MouseButtonDblClick);
    Mouse(*switch_, QEvent::MouseButtonRelease);
    // Per this log, a press toggles first and then reports down, and the first release reports
    // click before up. A double click reports double, toggles and reports down, and its release
    // gives no click.
    EXPECT_EQ(events_, (std::vector<std::string>{"on", "down", "click", "up", "double", "off", "down", "up"}));

    other_->setFocus();
    // With TabStop off the press still toggles, back to on, but focus stays with the neighbour.
    switch_->SetTabStop(false);
    Mouse(*switch_, QEvent::MouseButtonPress);
    Mouse(*switch_, QEvent::MouseButtonRelease);
    EXPECT_TRUE(switch_->StateOn());
    EXPECT_TRUE(other_->hasFocus()) << "without TabStop the press leaves the focus";
}

TEST_F(Switch, ToggleKey) {
    switch_->setFocus();
    // By default Space toggles and Return does not.
    Key(Qt::Key_Space);
    Key(Qt::Key_Return);
    EXPECT_EQ(events_, std::vector<std::string>{"on"});

    // ToggleKey holds a key combined with its modifiers. With Ctrl+T, neither Space nor a plain T
    // toggles; only the exact combination does.
    switch_->ToggleKey = (Qt::Key_T | Qt::ControlModifier).toCombined();
    Key(Qt::Key_Space);
    Key(Qt::Key_T);
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(events_, (std::vector<std::string>{"on", "off"}));

    switch_->ToggleKey = 0;
    for (const int key : {Qt::Key_Space, Qt::Key_T}) Key(key);
    EXPECT_EQ(events_.size(), 2u) << "no key toggles";

    switch_->ToggleKey = Qt::Key_Space;
    // A key handler that zeroes the key stops the toggle even for the set ToggleKey.
    switch_->OnKeyDown = [](QObject*, int& key, Qt::KeyboardModifiers) { key = 0; };
    Key(Qt::Key_Space);
    EXPECT_EQ(events_.size(), 2u) << "the handler took the key";
}

TEST_F(Switch, AcceleratorFocusesWithoutToggling) {
    // An ampersand in the caption makes the letter after it an Alt accelerator. The accelerator
    // moves focus to the switch but does not toggle it.
    switch_->SetCaption(QString::fromUtf8("&Готов"));
    other_->setFocus();
    const auto alt = [&] {
        QTest::sendKeyEvent(QTest::Press, window_.get(), Qt::Key(0x413), QString::fromUtf8("г"), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, window_.get(), Qt::Key(0x413), QString::fromUtf8("г"), Qt::AltModifier);
    };
    alt();
    EXPECT_TRUE(switch_->hasFocus());
    EXPECT_TRUE(events_.empty());
    other_->setFocus();
    switch_->SetCaption(QString::fromUtf8("Готов"));
    alt();
    EXPECT_TRUE(other_->hasFocus()) << "no accelerator any more";
}

TEST_F(Switch, FocusFrameAroundThePicture) {
    int entered = 0;
    int exited = 0;
    switch_->OnEnter = [&](QObject*) { ++entered; };
    switch_->OnExit = [&](QObject*) { ++exited; };
    // The picture's left column is its key, which shows the switch's colour;
    // the dotted frame inverts every other pixel of it.
    const auto framed = [&] { return PixelOf(Grab(*switch_), 9, 7) == (clLime ^ clWhite); };
    EXPECT_FALSE(framed());
    switch_->setFocus();
    EXPECT_TRUE(framed());
    // Focus inside an inactive window still counts, so the frame stays when another window is
    // active.
    QApplication::setActiveWindow(nullptr);
    EXPECT_TRUE(framed()) << "still the window's focus while another is active";
    QApplication::setActiveWindow(window_.get());
    EXPECT_TRUE(switch_->hasFocus());
    switch_->SetShowFocus(false);
    EXPECT_FALSE(framed());
    switch_->SetShowFocus(true);
    other_->setFocus();
    EXPECT_FALSE(framed());
    // Deactivating and reactivating the window added neither an enter nor an exit; only the real
    // focus moves did.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
}

}  // namespace
}  // namespace mv
