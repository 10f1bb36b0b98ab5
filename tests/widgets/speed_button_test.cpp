/*
 * Tests a speed button widget and its glyph helper by sending mouse events and reading pixels from
 * grabs taken in the parent. The fixture builds a lime-backed 200x100 window that holds a 60x30
 * button at (10,10), and its OnClick counts clicks. Each test changes that button and then checks
 * its state, its pixels or the click count. The glyph tests use a standalone TMvButtonGlyph loaded
 * with SquareGlyph pictures. In those pictures the first cell is red and later cells are blue, so
 * each state's image shows which cell it came from. Events are sent synchronously, so every check
 * sees the result of the call just before it.
 */
#include "widgets/speed_button.h"

#include <QMouseEvent>
#include <QTimer>

#include "event_wait.h"
#include "harness.h"
#include "support/silent_abort.h"
#include "widgets/modal_form.h"

namespace mv {
namespace {

using test::GrabInParent;
using test::Picture;
using test::PixelOf;

// 16 x 16, black outline square with a red inside, magenta key around.
QImage SquareGlyph(int cells = 1) {
    // Cells sit side by side, 16 pixels each, so cells = 2 gives a 32x16 picture. The fuchsia fill
    // leaves every pixel outside the squares in the key colour, which the glyph is expected to
    // report as its transparent colour.
    QImage image(16 * cells, 16, QImage::Format_RGB32);
    image.fill(ToQColor(clFuchsia));
    for (int cell = 0; cell < cells; ++cell)
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x) {
                // The square covers x and y from 4 to 11, so its outline is the 8x8 border of 4 *
                // 8 - 4 = 28 pixels.
                const bool edge = x == 4 || x == 11 || y == 4 || y == 11;
                // Only cell 0 is red and every later cell is blue, so a state image shows which
                // cell it was cut from.
                image.setPixel(cell * 16 + x, y, ToQRgb(edge ? clBlack : cell == 0 ? clRed : clBlue));
            }
    return image;
}

void Mouse(QWidget& widget, QEvent::Type type, QPoint at) {
    // After a release no button is held any more. For a press or a move the left button stays
    // held, so a move reads as a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // A move changes no button, so its button argument is NoButton, while press and release name
    // the left button.
    QMouseEvent event(type, at, widget.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

class SpeedButton : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 100);
        // The lime window fill shows through wherever the button paints nothing, which tells a
        // transparent button from a painted face.
        window_->setAutoFillBackground(true);
        QPalette palette = window_->palette();
        palette.setColor(QPalette::Window, ToQColor(clLime));
        window_->setPalette(palette);
        // The window owns the button through its parent, so destroying window_ in TearDown also
        // deletes button_.
        button_ = new TMvSpeedButton(window_.get());
        button_->setGeometry(10, 10, 60, 30);
        // The sender check confirms that the click is reported from this button and not from a
        // sibling.
        button_->OnClick = [this](QObject* sender) {
            EXPECT_EQ(sender, button_);
            ++clicks_;
        };
        window_->show();
    }
    void TearDown() override { window_.reset(); }

    std::unique_ptr<QWidget> window_;
    TMvSpeedButton* button_ = nullptr;
    int clicks_ = 0;
};

// A 16x16 glyph and the caption "Ok" are placed in a 100x40 client at (3,3). With the glyph on the
// left, margin 2 and spacing 4, the glyph goes to x = 3 + 2 = 5 and y = 3 + 40 / 2 - 16 / 2 = 15,
// and the text starts at 5 + 16 + 4 = 25, centred on the same middle row.
TEST_F(SpeedButton, LayoutOfGlyphAndCaption) {
    TMvButtonGlyph glyph;
    glyph.Glyph().Assign(SquareGlyph());
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance("Ok");
    const int th = metrics.height();
    const TRect client = Bounds(3, 3, 100, 40);
    struct Case {
        TButtonLayout layout;
        int margin, spacing;
        TPoint glyph;
        TPoint text;
    };
    // A margin of -1 with a spacing of -1 splits the free width 100 - 16 - tw into three equal
    // gaps. A margin of -1 with a fixed spacing centres the whole glyph, gap and text block. A
    // fixed margin with a spacing of -1 centres the text in the room left after the glyph.
    const Case cases[] = {
        // clang-format off
        {TButtonLayout::blGlyphLeft, 2, 4, {5, 3 + 20 - 8}, {3 + 2 + 16 + 4, 3 + 20 - th / 2}},
        {TButtonLayout::blGlyphRight, 2, 4, {3 + 100 - 2 - 16, 15}, {3 + 100 - 2 - 16 - 4 - tw, 3 + 20 - th / 2}},
        {TButtonLayout::blGlyphTop, 1, 1, {3 + 50 - 8, 4}, {3 + 50 - tw / 2, 3 + 1 + 16 + 1}},
        {TButtonLayout::blGlyphBottom, 0, 2, {45, 3 + 40 - 16}, {3 + 50 - tw / 2, 3 + 40 - 16 - 2 - th}},
        {TButtonLayout::blGlyphLeft, -1, -1, {3 + (100 - 16 - tw) / 3, 15}, {3 + 2 * ((100 - 16 - tw) / 3) + 16, 3 + 20 - th / 2}},
        {TButtonLayout::blGlyphLeft, -1, 4, {3 + 50 - (16 + 4 + tw) / 2, 15}, {3 + 50 - (16 + 4 + tw) / 2 + 20, 3 + 20 - th / 2}},
        {TButtonLayout::blGlyphLeft, 2, -1, {5, 15}, {3 + 2 + 16 + (100 - 2 - 16) / 2 - tw / 2, 3 + 20 - th / 2}},
        // clang-format on
    };
    for (const Case& c : cases) {
        const TButtonLayoutResult placed =
            glyph.CalcButtonLayout(font, client, "Ok", c.layout, c.margin, c.spacing, false);
        // The message prints layout, margin and spacing so that a failure names its case.
        EXPECT_EQ(placed.glyphPos, c.glyph) << int(c.layout) << " " << c.margin << " " << c.spacing;
        EXPECT_EQ((TPoint{placed.textRect.Left, placed.textRect.Top}), c.text)
            << int(c.layout) << " " << c.margin << " " << c.spacing;
        // The text rect is exactly as wide as the caption's advance, so a short caption is never
        // trimmed.
        EXPECT_EQ(WidthOf(placed.textRect), tw);
    }
}

TEST_F(SpeedButton, LongCaptionsAreShortenedLineByLine) {
    TMvButtonGlyph glyph;
    const QFont font = QApplication::font();
    const TRect client = Bounds(0, 0, 60, 40);
    // The caption is far wider than 60 pixels, so it gets shortened with a trailing "..." until
    // its rect fits inside the client.
    const TButtonLayoutResult one =
        glyph.CalcButtonLayout(font, client, "Загрузить сохранённую игру", TButtonLayout::blGlyphLeft, 0, 0, false);
    EXPECT_TRUE(one.caption.endsWith("...")) << one.caption.toStdString();
    EXPECT_LE(WidthOf(one.textRect), 60);
    const TButtonLayoutResult two = glyph.CalcButtonLayout(
        font, Bounds(0, 0, 100, 40), "Генерация\rновой карты мира  \r\n", TButtonLayout::blGlyphLeft, 0, 0, false);
    const QStringList lines = two.caption.split("\r\n");
    ASSERT_EQ(lines.size(), 2) << two.caption.toStdString();
    EXPECT_EQ(lines[0], "Генерация");
    EXPECT_TRUE(lines[1].endsWith("...")) << "trailing blanks and breaks go, the long line is cut";
    // Two lines are laid out, so the text needs at least two font heights, less one pixel.
    EXPECT_GE(HeightOf(two.textRect), 2 * QFontMetrics(font).height() - 1);
    // With WordWrap set, the same long caption is no longer trimmed.
    glyph.WordWrap = true;
    const TButtonLayoutResult wrapped =
        glyph.CalcButtonLayout(font, client, "Загрузить сохранённую игру", TButtonLayout::blGlyphLeft, 0, 0, false);
    EXPECT_FALSE(wrapped.caption.endsWith("...")) << "wrapped captions are not shortened";
}

TEST_F(SpeedButton, PictureShapeSetsTheCells) {
    TMvButtonGlyph glyph;
    // A picture two cells wide makes the glyph report two cells.
    glyph.Glyph().Assign(SquareGlyph(2));
    EXPECT_EQ(glyph.NumGlyphs(), 2);
    EXPECT_EQ(glyph.TransparentColor(), clFuchsia);
    const QImage* up = glyph.StateImage(TMvButtonState::rbsUp);
    // The disabled state takes the second, blue cell.
    const QImage* disabled = glyph.StateImage(TMvButtonState::rbsDisabled);
    ASSERT_TRUE(up && disabled);
    EXPECT_EQ(up->size(), QSize(16, 16));
    EXPECT_EQ(ToTColor(up->pixel(6, 6)), clRed);
    EXPECT_EQ(qAlpha(up->pixel(0, 0)), 0) << "the key is clear";
    EXPECT_EQ(ToTColor(disabled->pixel(6, 6)), clBlue) << "second cell";
    // The down state has no cell of its own here and returns the same image object as the up
    // state.
    EXPECT_EQ(glyph.StateImage(TMvButtonState::rbsDown), glyph.StateImage(TMvButtonState::rbsUp));
    const QImage* inactive = glyph.StateImage(TMvButtonState::rbsInactive);
    // A pure red of 255 weighted by 77/256 gives grey 76, because green and blue are zero. The
    // inactive image is that grey in all three channels.
    const int grey = (77 * 255) >> 8;
    // The OR with ~RGB_MASK sets the alpha byte, so only the colour channels are compared.
    EXPECT_EQ(inactive->pixel(6, 6) | ~RGB_MASK, qRgb(grey, grey, grey));

    // Six cells exceed the limit of five, so the picture counts as a single cell.
    glyph.Glyph().Assign(SquareGlyph(6));
    EXPECT_EQ(glyph.NumGlyphs(), 1) << "more than five cells read as one";
    // A count above five is clamped to 5, and a count of 0 is ignored, leaving the last value.
    glyph.SetNumGlyphs(9);
    EXPECT_EQ(glyph.NumGlyphs(), 5);
    glyph.SetNumGlyphs(0);
    EXPECT_EQ(glyph.NumGlyphs(), 5);
    // A glyph with no picture yields no state image at all.
    TMvButtonGlyph empty;
    EXPECT_EQ(empty.StateImage(TMvButtonState::rbsUp), nullptr);
}

TEST_F(SpeedButton, FlatTransparentInactiveShowsOnlyTheParentAndTheGreyGlyph) {
    button_->SetFlat(true);
    button_->SetTransparent(true);
    button_->SetGlyph(SquareGlyph());
    // The grab is taken in the parent, so the transparent button shows the lime window behind it.
    const QImage image = GrabInParent(*button_);
    EXPECT_EQ(PixelOf(image, 0, 0), clLime) << "no frame";
    EXPECT_EQ(PixelOf(image, 59, 29), clLime);
    // Inset 2 without a frame: 56 x 26 of room, the glyph centred with margin 26 / 2 - 16 / 2.
    const int grey = (77 * 255) >> 8;
    // An offset of +6 inside the glyph lands in the red interior, which must read as the grey
    // computed above.
    EXPECT_EQ(PixelOf(image, 2 + 28 - 8 + 6, 2 + 5 + 6), ToTColor(qRgb(grey, grey, grey)));
    EXPECT_EQ(PixelOf(image, 2 + 28 - 8 + 4, 2 + 5 + 4), clBlack) << "the outline stays black";
}

TEST_F(SpeedButton, DownAndUpFrames) {
    // When up, the frame has a highlight at top-left, the window-frame colour at the outer
    // bottom-right and shadow one pixel further in, with the face colour in the middle.
    const QImage up = GrabInParent(*button_);
    EXPECT_EQ(PixelOf(up, 0, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelOf(up, 59, 29), ColorToRGB(clWindowFrame));
    EXPECT_EQ(PixelOf(up, 58, 28), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelOf(up, 30, 15), ColorToRGB(clBtnFace));

    // A group index is set so that SetDown can stick. The test for groups shows that a button
    // outside any group never stays down.
    button_->SetGroupIndex(1);
    button_->SetDown(true);
    // A button held down in a group reports rbsExclusive rather than rbsDown.
    EXPECT_EQ(button_->State(), TMvButtonState::rbsExclusive);
    const QImage down = GrabInParent(*button_);
    EXPECT_EQ(PixelOf(down, 0, 0), ColorToRGB(clWindowFrame));
    EXPECT_EQ(PixelOf(down, 59, 29), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelOf(down, 1, 1), ColorToRGB(clBtnShadow));
    // Two neighbouring face pixels differ, which shows the down face is a checker pattern.
    EXPECT_NE(PixelOf(down, 30, 15), PixelOf(down, 31, 15)) << "checkered face";

    button_->SetDown(false);
    // Without AllowAllUp, SetDown(false) is ignored for the button that is down.
    EXPECT_TRUE(button_->Down()) << "the last one down stays down without AllowAllUp";
    button_->SetAllowAllUp(true);
    // The bsWin31 look draws an outer window-frame line with the highlight just inside it.
    button_->SetStyle(TButtonStyle::bsWin31);
    button_->SetDown(false);
    const QImage oldLook = GrabInParent(*button_);
    EXPECT_EQ(PixelOf(oldLook, 0, 0), ColorToRGB(clWindowFrame));
    EXPECT_EQ(PixelOf(oldLook, 1, 1), ColorToRGB(clBtnHighlight));
}

TEST_F(SpeedButton, DisabledSingleGlyphIsEmbossed) {
    button_->SetGlyph(SquareGlyph());
    button_->setEnabled(false);
    const QImage image = GrabInParent(*button_);
    int shadow = 0;
    int highlight = 0;
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 3; x < 57; ++x) {
            const TColor pixel = PixelOf(image, x, y);
            // The whole 60x30 grab is scanned except three columns on each side, and these are
            // lower bounds. The outline's 28 pixels must be in shadow, and at least 8 highlight
            // pixels must sit offset by one pixel.
            shadow += pixel == ColorToRGB(clBtnShadow);
            highlight += pixel == ColorToRGB(clBtnHighlight);
            red += pixel == clRed;
        }
    EXPECT_EQ(red, 0) << "only the outline shows";
    EXPECT_GE(shadow, 28) << "the square's outline in shadow";
    EXPECT_GE(highlight, 8) << "and its highlight one pixel down and right";
}

TEST_F(SpeedButton, PressDragOutAndBackClicksOnlyInside) {
    // Pressing inside shows the button down, and moving to x = 80, past the 60 pixel width, shows
    // it up again.
    Mouse(*button_, QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(button_->State(), TMvButtonState::rbsDown);
    Mouse(*button_, QEvent::MouseMove, {80, 5});
    EXPECT_EQ(button_->State(), TMvButtonState::rbsUp);
    Mouse(*button_, QEvent::MouseMove, {5, 30});
    EXPECT_EQ(button_->State(), TMvButtonState::rbsDown) << "the row below still counts";
    Mouse(*button_, QEvent::MouseButtonRelease, {5, 30});
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(button_->State(), TMvButtonState::rbsUp);

    Mouse(*button_, QEvent::MouseButtonPress, {5, 5});
    Mouse(*button_, QEvent::MouseMove, {5, 31});
    Mouse(*button_, QEvent::MouseButtonRelease, {5, 31});
    EXPECT_EQ(clicks_, 1) << "released outside";

    // A disabled button ignores the press, so the count stays at 1.
    button_->setEnabled(false);
    Mouse(*button_, QEvent::MouseButtonPress, {5, 5});
    Mouse(*button_, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks_, 1);
}

TEST_F(SpeedButton, GroupsKeepOneDown) {
    auto* second = new TMvSpeedButton(window_.get());
    second->setGeometry(80, 10, 30, 30);
    auto* other = new TMvSpeedButton(window_.get());
    other->SetGroupIndex(2);
    other->SetDown(true);
    // With group index 0, SetDown(true) has no effect.
    button_->SetDown(true);
    EXPECT_FALSE(button_->Down()) << "no group: never down";
    button_->SetGroupIndex(1);
    second->SetGroupIndex(1);
    Mouse(*button_, QEvent::MouseButtonPress, {5, 5});
    Mouse(*button_, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(button_->Down());
    // Clicking another member of group 1 releases the first one, while the button in group 2 keeps
    // its state.
    Mouse(*second, QEvent::MouseButtonPress, {5, 5});
    Mouse(*second, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(second->Down());
    EXPECT_FALSE(button_->Down());
    EXPECT_EQ(button_->State(), TMvButtonState::rbsUp);
    EXPECT_TRUE(other->Down()) << "another group";
    // Clicking the button that is already down does not raise it while AllowAllUp is off.
    Mouse(*second, QEvent::MouseButtonPress, {5, 5});
    Mouse(*second, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(second->Down()) << "without AllowAllUp one stays down";
    // Setting AllowAllUp on one member also sets it on the other member of group 1, which lets the
    // last one down be raised.
    button_->SetAllowAllUp(true);
    EXPECT_TRUE(second->AllowAllUp()) << "the group shares it";
    second->SetDown(false);
    EXPECT_FALSE(second->Down());
}

TEST_F(SpeedButton, AutoRepeatWhileHeldInside) {
    // The first repeat waits 20 ms, and later repeats come every 5 ms.
    button_->SetAllowTimer(true);
    button_->InitPause = 20;
    button_->RepeatInterval = 5;
    Mouse(*button_, QEvent::MouseButtonPress, {5, 5});
    // The repeat timer exists once the press has been handled.
    const QTimer* repeat = button_->RepeatTimer();
    ASSERT_NE(repeat, nullptr);
    int ticks = 0;  // counted after the button has handled each tick
    QObject::connect(repeat, &QTimer::timeout, [&] { ++ticks; });
    // The clicks counted here come from timer repeats while the button is held inside.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return clicks_ >= 3; }));
    EXPECT_EQ(repeat->interval(), 5) << "the first pause gives way to the repeat interval";

    // Outside the button the timer keeps ticking, but no tick produces a click.
    Mouse(*button_, QEvent::MouseMove, {90, 5});
    const int held = clicks_;
    const int ticksOutside = ticks;
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return ticks >= ticksOutside + 3; }));
    EXPECT_EQ(clicks_, held) << "no repeat outside";
    Mouse(*button_, QEvent::MouseMove, {5, 5});
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return clicks_ > held; })) << "back inside it repeats again";
    // A release outside stops the timer and does not click.
    Mouse(*button_, QEvent::MouseButtonRelease, {90, 5});
    EXPECT_FALSE(repeat->isActive()) << "released outside: no click and no more repeats";
    const int released = clicks_;
    // Draining the pending events must not deliver a late repeat.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks_, released);

    bool thrown = false;
    button_->OnClick = [&](QObject*) {
        thrown = true;
        Abort();
    };
    Mouse(*button_, QEvent::MouseButtonPress, {5, 5});
    // The first repeat throws: the application swallows it and the timer stops.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return thrown; }));
    // The exception from Abort stops the timer even though the button is still held.
    EXPECT_FALSE(repeat->isActive());
    // The release ends the press so that the fixture tears down with the button at rest.
    Mouse(*button_, QEvent::MouseButtonRelease, {90, 5});
}

TEST_F(SpeedButton, FlatButtonLightsUpOnlyWhileTheProgramIsActive) {
    button_->SetFlat(true);
    int entered = 0;
    button_->OnMouseEnter = [&](QObject*) { ++entered; };
    const auto enter = [&] {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), button_->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(button_, &event);
    };
    // With no active window, an enter event neither sets MouseInControl nor fires OnMouseEnter, so
    // the flat button shows no frame.
    QApplication::setActiveWindow(nullptr);
    enter();
    EXPECT_FALSE(button_->MouseInControl()) << "another program is active";
    EXPECT_EQ(PixelOf(GrabInParent(*button_), 0, 0), ColorToRGB(clBtnFace)) << "no frame";
    QApplication::setActiveWindow(window_.get());
    enter();
    EXPECT_TRUE(button_->MouseInControl());
    // entered is 1 and not 2, which shows that the first enter, while inactive, was not reported.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(PixelOf(GrabInParent(*button_), 0, 0), ColorToRGB(clBtnHighlight)) << "framed under the mouse";
    // A Leave event clears MouseInControl.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button_, &leave);
    EXPECT_FALSE(button_->MouseInControl());
    // Clearing the active window keeps this test from affecting later ones.
    QApplication::setActiveWindow(nullptr);
}

TEST_F(SpeedButton, DropDownMenuOpensBelowOrBesideWithoutAClick) {
    QMenu menu;
    menu.addAction("one");
    button_->SetDropDownMenu(&menu);
    // Below the button the menu opens at x = -1 and y = the height of 30. To the right it opens at
    // x = the width of 60 and y = -1.
    EXPECT_EQ(button_->MenuPoint(), QPoint(-1, 30));
    button_->MenuPosition = TMvDropDownMenuPos::dmpRight;
    EXPECT_EQ(button_->MenuPoint(), QPoint(60, -1));
    bool opened = false;
    // No events are processed between the sends and the check, so this zero-delay callback can
    // only run from an event loop entered while the menu is open. It records that the menu is
    // visible and then closes it so that the loop returns.
    QTimer::singleShot(0, &menu, [&] {
        opened = menu.isVisible();
        menu.close();
    });
    Mouse(*button_, QEvent::MouseButtonPress, {5, 5});
    Mouse(*button_, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(opened);
    // The press that opens the menu produces no OnClick, and the button ends up again.
    EXPECT_EQ(clicks_, 0) << "the press that opens the menu is no click";
    EXPECT_EQ(button_->State(), TMvButtonState::rbsUp);
}

TEST_F(SpeedButton, ClickGivesTheFormItsModalResult) {
    TModalForm form;
    auto* hidden = new TMvSpeedButton(&form);
    hidden->hide();
    hidden->ModalResult = 2;
    int clicked = 0;
    hidden->OnClick = [&](QObject*) { ++clicked; };
    // Click runs OnClick and stores ModalResult in the owning form even when the button is hidden
    // and the form is not shown.
    hidden->Click();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(form.ModalResult(), 2) << "stored while the form is not shown";

    auto* ok = new TMvSpeedButton(&form);
    ok->ModalResult = mrOk;
    ok->setEnabled(false);
    // The zero-delay timer calls Click from inside the modal loop, and the disabled button still
    // ends it with mrOk.
    QTimer::singleShot(0, ok, [ok] { ok->Click(); });
    EXPECT_EQ(form.ShowModal(), mrOk) << "a disabled button pressed from code ends the modal loop";

    // reject ends the modal loop with mrCancel.
    QTimer::singleShot(0, &form, [&form] { form.reject(); });
    EXPECT_EQ(form.ShowModal(), mrCancel) << "close box and Esc";
}

}  // namespace
}  // namespace mv
