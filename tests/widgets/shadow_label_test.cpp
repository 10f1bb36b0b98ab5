/*
 * Checks the DrawText and DrawShadowText helpers and the TMvLabel label. The areas covered are
 * measuring with DT_CALCRECT, right-to-left flag mapping, shadow offsets, the enabled and disabled
 * looks, auto sizing, which edge stays put as a label grows, and text placement by layout and
 * alignment. The remaining tests cover opaque, see-through and parent colours, the order of mouse
 * events, and an accelerator that focuses a companion control. The fixture shows a 300 x 120 lime
 * window with a label at (100, 20) drawn in a non-antialiased font, so InkBox can find pixels of
 * exact colours. Mouse sends synthetic mouse events synchronously.
 */
#include "widgets/shadow_label.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest/QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "harness.h"
#include "widgets/draw_text.h"

namespace mv {
namespace {

using test::Grab;
using test::GrabInParent;
using test::PixelOf;
using test::SolidImage;

// Without smoothing every pixel of a glyph has the exact pen colour.
QFont CrispFont() {
    // Copies the application font, so sizes follow the platform default; only smoothing is turned
    // off.
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The smallest rectangle holding every pixel of one of the colours; empty when none.
TRect InkBox(const QImage& image, std::initializer_list<TColor> colors) {
    // Starts inverted, with Left at the image width and Right at 0, so an image with none of the
    // colours gives Right 0; the disabled-label check relies on that. Right and Bottom are
    // exclusive (x + 1, y + 1).
    TRect box{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (const TColor color : colors)
                if (PixelOf(image, x, y) == color)
                    box = Rect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                               std::max(box.Bottom, y + 1));
    return box;
}

// Formats a rectangle as (left,top,right,bottom) for failure messages.
std::string Show(const TRect& r) {
    return std::string("(").append(std::to_string(r.Left)) + "," + std::to_string(r.Top) + "," +
           std::to_string(r.Right) + "," + std::to_string(r.Bottom) + ")";
}

void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // A release carries no held buttons; a press or double click holds the button that caused it.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The global position comes from the widget's mapping, so a point such as (-3, 2) lies truly
    // outside the label.
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

class Label : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 120);
        window_->setAutoFillBackground(true);
        SetWindowColor(clLime);
        label_ = new TMvLabel(window_.get());
        label_->move(100, 20);
        label_->setFont(CrispFont());
        window_->show();
    }
    void TearDown() override {
        // Clears the active window before deleting it, so no later test starts with this window
        // active.
        QApplication::setActiveWindow(nullptr);
        window_.reset();
    }
    void SetWindowColor(TColor color) {
        QPalette palette = window_->palette();
        palette.setColor(QPalette::Window, ToQColor(color));
        window_->setPalette(palette);
    }
    // Font height without leading; the label's auto size is compared against this value.
    int LineHeight() const { return QFontMetrics(label_->font()).height(); }
    int TextWidth(const QString& text) const { return QFontMetrics(label_->font()).horizontalAdvance(text); }

    std::unique_ptr<QWidget> window_;
    TMvLabel* label_ = nullptr;
};

TEST_F(Label, DrawTextMeasuresLinesWrapsAndAccelerators) {
    QImage image = SolidImage(1, 1, clWhite);
    QPainter canvas(&image);
    canvas.setFont(CrispFont());
    const QFontMetrics metrics(CrispFont());
    // Every expected height below is a whole number of these lines.
    const int h = metrics.height();
    const int wordWidth = metrics.horizontalAdvance("Марволт");
    struct Case {
        const char* text;
        unsigned format;
        int width, expectedWidth, expectedHeight;
    };
    for (const Case& c : {Case{"Марволт", DT_LEFT, 5, wordWidth, h},
                          {"a\r\nМарволт\rb\nc", DT_CENTER, 5, wordWidth, 4 * h},
                          {"Марволт Марволт", DT_WORDBREAK, wordWidth + 4, wordWidth, 2 * h},
                          {"Марволт", DT_WORDBREAK, 3, wordWidth, h},  // a word too wide widens the rectangle
                          {"", DT_LEFT, 5, 0, 0}}) {
        // The rectangle starts at (7, 3); measuring keeps that corner and rewrites only width and
        // height.
        TRect r = Bounds(7, 3, c.width, 1);
        const int height = DrawText(canvas, QString::fromUtf8(c.text), r, c.format | DT_CALCRECT);
        EXPECT_EQ(r, Bounds(7, 3, c.expectedWidth, c.expectedHeight)) << c.text << " " << Show(r);
        EXPECT_EQ(height, c.expectedHeight) << c.text;
    }
    // Glyph advances are fractional: a pixel either way is rounding.
    for (const unsigned noPrefix : {0u, DT_NOPREFIX}) {
        TRect r = Bounds(0, 0, 5, 1);
        DrawText(canvas, QString::fromUtf8("&Марволт"), r, noPrefix | DT_CALCRECT);
        // Without DT_NOPREFIX the "&" marks an accelerator and takes no room; with it the "&" is
        // measured as text.
        const int expected = noPrefix ? metrics.horizontalAdvance(QString::fromUtf8("&Марволт")) : wordWidth;
        EXPECT_LE(std::abs(WidthOf(r) - expected), 1) << "the \"&\" takes room only with DT_NOPREFIX";
    }
    // Right-to-left swaps left and right alignment, keeps centre, and adds DT_RTLREADING; the
    // false case leaves the flags unchanged.
    EXPECT_EQ(RightToLeftFlags(DT_LEFT | DT_WORDBREAK, true), DT_RIGHT | DT_WORDBREAK | DT_RTLREADING);
    EXPECT_EQ(RightToLeftFlags(DT_RIGHT, true), DT_LEFT | DT_RTLREADING);
    EXPECT_EQ(RightToLeftFlags(DT_CENTER, true), DT_CENTER | DT_RTLREADING);
    EXPECT_EQ(RightToLeftFlags(DT_RIGHT, false), DT_RIGHT);
}

TEST_F(Label, ShadowTextGoesTowardItsCorner) {
    struct Case {
        TShadowPosition pos;
        int dx, dy;
    };
    for (const Case& c : {Case{TShadowPosition::spLeftTop, -2, -2},
                          {TShadowPosition::spLeftBottom, -2, 2},
                          {TShadowPosition::spRightBottom, 2, 2},
                          {TShadowPosition::spRightTop, 2, -2}}) {
        QImage image = SolidImage(80, 40, clLime);
        QPainter canvas(&image);
        canvas.setFont(CrispFont());
        canvas.setPen(ToQColor(clBlack));
        const TRect place = Bounds(20, 10, 40, 20);
        TRect r = place;
        // Draws an "H" in black with a red shadow of size 2 toward the case's corner.
        const int height = DrawShadowText(canvas, "H", r, DT_LEFT, 2, clRed, c.pos);
        canvas.end();
        // The returned height counts the shadow: one line plus the shadow size.
        EXPECT_EQ(height, LineHeight() + 2);
        const TRect moved = OffsetRect(place, c.dx, c.dy);
        // The rectangle grows to hold the text and its shadow; for spLeftTop, place (20, 10, 60,
        // 30) becomes (18, 8, 60, 30).
        EXPECT_EQ(r, Rect(std::min(place.Left, moved.Left), std::min(place.Top, moved.Top),
                          std::max(place.Right, moved.Right), std::max(place.Bottom, moved.Bottom)))
            << Show(r);
        const TRect text = InkBox(image, {clBlack});
        const TRect both = InkBox(image, {clBlack, clRed});
        // The red ink extends the black box by exactly the offset toward the chosen corner.
        EXPECT_EQ(both, Rect(text.Left + std::min(c.dx, 0), text.Top + std::min(c.dy, 0),
                             text.Right + std::max(c.dx, 0), text.Bottom + std::max(c.dy, 0)))
            << int(c.pos) << Show(text) << Show(both);

        QImage unused = SolidImage(1, 1, clLime);
        QPainter measure(&unused);
        measure.setFont(CrispFont());
        TRect none = place;
        // Measuring an empty text gives 0, not the shadow size.
        EXPECT_EQ(DrawShadowText(measure, "", none, DT_CALCRECT, 2, clRed, c.pos), 0) << "no text stays 0";
    }
}

TEST_F(Label, ShadowLooksEnabledAndDisabled) {
    label_->SetCaption("HH");
    label_->SetShadowColor(clRed);
    label_->SetColor(clYellow);
    struct Case {
        bool enabled;
        uint8_t size;
        TShadowPosition pos;
        TColor text, shadow;
        int dx, dy;
    };
    // Size 0 draws the shadow under the text: nothing of it shows. A disabled
    // label is grey with a white shadow, 1 pixel right and down without one of its own.
    for (const Case& c : {Case{true, 0, TShadowPosition::spLeftTop, clBlack, clRed, 0, 0},
                          {true, 1, TShadowPosition::spRightBottom, clBlack, clRed, 1, 1},
                          {false, 0, TShadowPosition::spLeftTop, 0x808080, clWhite, 1, 1},
                          {false, 2, TShadowPosition::spRightTop, 0x808080, clWhite, 2, -2}}) {
        label_->setEnabled(c.enabled);
        label_->SetShadowSize(c.size);
        label_->SetShadowPos(c.pos);
        // Auto size is turned off first, or setGeometry's fixed 60 x 30 would be replaced by the
        // measured size.
        label_->SetAutoSize(false);
        label_->setGeometry(100, 20, 60, 30);
        label_->SetLayout(TTextLayout::tlCenter);
        const QImage image = Grab(*label_);
        // Finds the text alone; adding the shadow colour shows how far the shadow sticks out
        // beyond it.
        const TRect text = InkBox(image, {c.text});
        const TRect both = InkBox(image, {c.text, c.shadow});
        EXPECT_LT(text.Left, text.Right);
        EXPECT_EQ(both, Rect(text.Left + std::min(c.dx, 0), text.Top + std::min(c.dy, 0),
                             text.Right + std::max(c.dx, 0), text.Bottom + std::max(c.dy, 0)))
            << c.enabled << int(c.size) << Show(text) << Show(both);
        // The other text colour must not appear: disabled text is grey, never black, and enabled
        // text never grey.
        EXPECT_EQ(InkBox(image, {c.enabled ? 0x808080 : clBlack}).Right, 0) << "only the stated colours";
        // Restores auto size for the next case, which turns it off again before placing the label.
        label_->SetAutoSize(true);
    }
}

TEST_F(Label, AutoSizeTakesTextAndShadow) {
    const int w = TextWidth(QString::fromUtf8("Марволт"));
    const int h = LineHeight();
    struct Case {
        const char* caption;
        uint8_t size;
        TShadowPosition pos;
        int width, height;
    };
    // The width is the text plus 2. A shadow toward the right adds its size on top, for example
    // size 3 gives w + 5, while a leftward shadow adds nothing. Only a downward shadow adds its
    // size to the height.
    for (const Case& c : {Case{"Марволт", 1, TShadowPosition::spLeftTop, w + 2, h},
                          {"Марволт", 3, TShadowPosition::spRightBottom, w + 5, h + 3},
                          {"Марволт", 2, TShadowPosition::spLeftBottom, w + 2, h + 2},
                          {"Марволт", 2, TShadowPosition::spRightTop, w + 4, h},
                          {"Марволт\rМарволт", 0, TShadowPosition::spLeftTop, w + 2, 2 * h},
                          {"", 1, TShadowPosition::spLeftTop, TextWidth(" ") + 2, h},
                          {"&", 1, TShadowPosition::spLeftTop, TextWidth(" ") + 2, h}}) {
        label_->SetShadowPos(c.pos);
        label_->SetShadowSize(c.size);
        label_->SetCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(label_->size(), QSize(c.width, c.height)) << c.caption << " " << int(c.size);
        // A different caption between cases makes each case's caption a real change.
        label_->SetCaption("reset");
    }

    label_->SetAutoSize(false);
    label_->resize(40, 40);
    label_->SetCaption(QString::fromUtf8("Марволт Марволт"));
    EXPECT_EQ(label_->size(), QSize(40, 40)) << "fixed size";
    label_->SetShadowSize(0);
    // w + 6 leaves room for one word but not two, so wrapping gives two lines.
    label_->resize(w + 6, 40);
    label_->SetWordWrap(true);
    EXPECT_EQ(label_->size(), QSize(w + 6, 40)) << "still fixed";
    label_->SetAutoSize(true);
    // Turning auto size back on wraps within the current width, then shrinks the label to the
    // wrapped text: w + 2 wide and two lines high.
    EXPECT_EQ(label_->size(), QSize(w + 2, 2 * h)) << "wrapped to two lines within the width";
}

TEST_F(Label, RightAlignedLabelsGrowToTheLeft) {
    struct Case {
        TAlignment alignment;
        Qt::LayoutDirection direction;
        bool keepsRight;
    };
    // The right edge stays when the text's visual alignment is right: right-justified in
    // left-to-right, or left-justified in right-to-left, which flips the sides.
    for (const Case& c : {Case{TAlignment::taLeftJustify, Qt::LeftToRight, false},
                          {TAlignment::taCenter, Qt::LeftToRight, false},
                          {TAlignment::taRightJustify, Qt::LeftToRight, true},
                          {TAlignment::taLeftJustify, Qt::RightToLeft, true},
                          {TAlignment::taRightJustify, Qt::RightToLeft, false}}) {
        label_->setLayoutDirection(c.direction);
        label_->SetAlignment(c.alignment);
        label_->SetCaption("ab");
        const QRect before = label_->geometry();
        label_->SetCaption(QString::fromUtf8("Длинная надпись"));
        const QRect after = label_->geometry();
        EXPECT_GT(after.width(), before.width());
        if (c.keepsRight)
            EXPECT_EQ(after.right(), before.right()) << int(c.alignment) << " " << c.direction;
        else
            EXPECT_EQ(after.left(), before.left()) << int(c.alignment) << " " << c.direction;
    }
}

TEST_F(Label, TextPlacedByLayoutAndAlignment) {
    label_->SetAutoSize(false);
    label_->setGeometry(100, 20, 80, 60);
    label_->SetCaption("H");
    const int h = LineHeight();
    const auto inkAt = [&](TTextLayout layout, TAlignment alignment, uint8_t size, TShadowPosition pos) {
        label_->SetLayout(layout);
        label_->SetAlignment(alignment);
        label_->SetShadowSize(size);
        label_->SetShadowPos(pos);
        // Only the black text is measured, so the shadow colour does not move the box.
        return InkBox(Grab(*label_), {clBlack});
    };
    // The reference is top-left with no shadow; each case's offset is measured from it.
    const TRect top = inkAt(TTextLayout::tlTop, TAlignment::taLeftJustify, 0, TShadowPosition::spLeftTop);
    struct Case {
        TTextLayout layout;
        TAlignment alignment;
        uint8_t size;
        TShadowPosition pos;
        int dx, dy;
    };
    for (const Case& c :
         {Case{TTextLayout::tlCenter, TAlignment::taLeftJustify, 0, TShadowPosition::spLeftTop, -1, (60 - h) / 2},
          {TTextLayout::tlBottom, TAlignment::taLeftJustify, 0, TShadowPosition::spLeftTop, -1, 60 - h},
          // The measured block includes the shadow, so the text sits above it.
          {TTextLayout::tlBottom, TAlignment::taLeftJustify, 2, TShadowPosition::spRightBottom, -1, 60 - h - 2},
          {TTextLayout::tlTop, TAlignment::taRightJustify, 0, TShadowPosition::spLeftTop, 78 - TextWidth("H"), 0},
          {TTextLayout::tlTop, TAlignment::taCenter, 0, TShadowPosition::spLeftTop, (78 - TextWidth("H")) / 2, 0}}) {
        const TRect ink = inkAt(c.layout, c.alignment, c.size, c.pos);
        // Across, glyph advances are fractional: a pixel either way is rounding.
        EXPECT_LE(std::abs(ink.Left - (top.Left + c.dx)), 1) << int(c.alignment) << Show(top) << Show(ink);
        EXPECT_EQ(ink.Top, top.Top + c.dy) << int(c.layout) << Show(top) << Show(ink);
        // Placement moves the text but never changes its height.
        EXPECT_EQ(HeightOf(ink), HeightOf(top));
    }
}

TEST_F(Label, OpaqueOrSeeThroughColours) {
    auto* below = new QWidget(window_.get());
    // The red sibling covers (90, 10) to (110, 30), so the label's pixel (2, 2), at window (102,
    // 22), lies over it.
    below->setGeometry(90, 10, 20, 20);
    below->setAutoFillBackground(true);
    QPalette red = below->palette();
    red.setColor(QPalette::Window, ToQColor(clRed));
    below->setPalette(red);
    below->stackUnder(label_);
    below->show();
    label_->SetCaption("");
    EXPECT_TRUE(label_->ParentColor());
    // By default the label takes the parent's colour and paints it opaquely.
    EXPECT_EQ(label_->Color(), clLime);
    EXPECT_EQ(PixelOf(GrabInParent(*label_), 2, 2), clLime) << "opaque in the parent's colour";
    label_->SetTransparent(true);
    EXPECT_EQ(PixelOf(GrabInParent(*label_), 2, 2), clRed) << "the sibling below shows through";
    label_->SetTransparent(false);
    // Setting an explicit colour turns ParentColor off.
    label_->SetColor(clYellow);
    EXPECT_FALSE(label_->ParentColor());
    EXPECT_EQ(PixelOf(GrabInParent(*label_), 2, 2), clYellow);
    label_->SetParentColor(true);
    // Once ParentColor is back on, a later palette change of the parent also reaches the label.
    SetWindowColor(clAqua);
    EXPECT_EQ(label_->Color(), clAqua);
    EXPECT_EQ(PixelOf(GrabInParent(*label_), 2, 2), clAqua) << "follows the parent";
}

TEST_F(Label, MouseClicksAndTracking) {
    std::vector<std::string> events;
    label_->SetCaption("Надпись");
    label_->OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, label_);
        events.push_back("click");
    };
    label_->OnDblClick = [&](QObject*) { events.push_back("double"); };
    label_->OnMouseDown = [&](QObject*, const QMouseEvent& e) {
        events.push_back("down" + std::to_string(e.button()));
    };
    label_->OnMouseUp = [&](QObject*, const QMouseEvent& e) { events.push_back("up" + std::to_string(e.button())); };
    label_->OnMouseEnter = [&](QObject*) { events.push_back("enter"); };
    label_->OnMouseLeave = [&](QObject*) { events.push_back("leave"); };
    QApplication::setActiveWindow(window_.get());
    // Moves the real cursor far away, so that when the button is released, the label finds the
    // cursor outside it.
    QCursor::setPos(5000, 5000);

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), label_->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(label_, &enter);
    Mouse(*label_, QEvent::MouseButtonPress, {2, 2});
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label_, &leave);
    // A Leave that arrives while the button is held does not end tracking.
    EXPECT_TRUE(label_->MouseInControl()) << "held on the label";
    Mouse(*label_, QEvent::MouseButtonRelease, {2, 2});
    // The click and the up come before the deferred leave, which fires only at release because the
    // cursor has gone.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "down1", "click", "up1", "leave"}))
        << "the release finds the cursor elsewhere";

    events.clear();
    Mouse(*label_, QEvent::MouseButtonPress, {2, 2});
    Mouse(*label_, QEvent::MouseButtonRelease, {2, 2});
    Mouse(*label_, QEvent::MouseButtonDblClick, {2, 2});
    Mouse(*label_, QEvent::MouseButtonRelease, {2, 2});
    Mouse(*label_, QEvent::MouseButtonPress, {2, 2});
    // A release at (-3, 2) is outside the label, so this press ends without a click.
    Mouse(*label_, QEvent::MouseButtonRelease, {-3, 2});
    Mouse(*label_, QEvent::MouseButtonPress, {2, 2}, Qt::RightButton);
    Mouse(*label_, QEvent::MouseButtonRelease, {2, 2}, Qt::RightButton);
    // The button number comes from Qt's enum: left is 1 and right is 2. The right button produces
    // down and up but no click.
    EXPECT_EQ(events, (std::vector<std::string>{"down1", "click", "up1", "double", "down1", "up1", "down1", "up1",
                                                "down2", "up2"}))
        << "a double click's release and a release outside are no clicks";
}

TEST_F(Label, AcceleratorFocusesTheCompanionAndShowsItsFrame) {
    auto* edit = new QLineEdit(window_.get());
    edit->setGeometry(10, 60, 60, 20);
    auto* other = new QLineEdit(window_.get());
    other->setGeometry(10, 90, 60, 20);
    edit->show();
    other->show();
    QApplication::setActiveWindow(window_.get());
    edit->setFocus();
    label_->SetShadowSize(0);
    label_->SetShowFocus(true);
    label_->SetCaption(QString::fromUtf8("&Имя"));
    label_->SetFocusControl(edit);
    // The focus frame is checked at the corner pixel, which must be the lime background XORed with
    // white.
    const auto framed = [&] { return PixelOf(Grab(*label_), 0, 0) == (clLime ^ clWhite); };
    EXPECT_TRUE(framed()) << "the companion had the focus already";

    const auto alt = [&] {
        // Alt plus the caption's accelerator letter, sent as a press and a release to the window.
        QTest::sendKeyEvent(QTest::Press, window_.get(), Qt::Key(0x418), QString::fromUtf8("и"), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, window_.get(), Qt::Key(0x418), QString::fromUtf8("и"), Qt::AltModifier);
    };
    other->setFocus();
    EXPECT_FALSE(framed());
    alt();
    EXPECT_TRUE(edit->hasFocus());
    // The accelerator moves focus to the companion, and the frame follows the focus.
    EXPECT_TRUE(framed());
    label_->SetShowFocus(false);
    EXPECT_FALSE(framed());

    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    // Each case blocks the accelerator while set, leaving focus on the other edit, and works again
    // once undone. "&&" is an escaped ampersand, so that caption has no accelerator.
    for (const Case& c :
         {Case{"disabled", [&](bool on) { label_->setEnabled(!on); }},
          {"no accelerator char", [&](bool on) { label_->SetShowAccelChar(!on); }},
          {"companion disabled", [&](bool on) { edit->setEnabled(!on); }},
          {"caption without one", [&](bool on) { label_->SetCaption(QString::fromUtf8(on ? "&&Имя" : "&Имя")); }}}) {
        other->setFocus();
        c.set(true);
        alt();
        EXPECT_TRUE(other->hasFocus()) << c.name;
        c.set(false);
        alt();
        EXPECT_TRUE(edit->hasFocus()) << c.name;
    }

    other->setFocus();
    delete edit;
    // Deleting the companion clears FocusControl, so a later accelerator focuses nothing and the
    // focus stays where it was.
    EXPECT_EQ(label_->FocusControl(), nullptr);
    alt();
    EXPECT_TRUE(other->hasFocus());
}

}  // namespace
}  // namespace mv
