/*
 * Runs a speed button that repaints completely into an off-screen image each time; Frame3D and
 * DrawButtonFrame lay the bevels and the glyph object draws picture and caption in the rectangle
 * they leave. A left press sets dragging_ and the rbsDown state, moves switch between rbsDown and
 * rbsUp by HitTest, and FinishPress on release (or right after a drop-down menu closes) decides
 * whether it was a click. Buttons with a nonzero group index under the same parent form a group:
 * SetDown tells the siblings through UpdateExclusive and ReceiveGroupPress, so any sibling that is
 * down goes up when this one goes down. An optional repeat timer clicks again while the button
 * stays pressed, first after InitPause, then every RepeatInterval.
 */
#include "widgets/speed_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/modal_form.h"
#include "widgets/parent_image.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

// qobject_cast checks the real type, so UpdateExclusive casts only speed buttons and skips every
// other child.
bool IsSpeedButton(QObject* object) { return qobject_cast<TMvSpeedButton*>(object) != nullptr; }

// A 2 x 2 tile alternating face and highlight colour; the brush repeats it into the checkerboard
// that fills a button held down in its group.
QBrush CheckeredBrush() {
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.setPixel(0, 0, ToQRgb(clBtnFace));
    pattern.setPixel(1, 1, ToQRgb(clBtnFace));
    pattern.setPixel(1, 0, ToQRgb(clBtnHighlight));
    pattern.setPixel(0, 1, ToQRgb(clBtnHighlight));
    return QBrush(pattern);
}

}  // namespace

// Light runs down the left and along the top, each one pixel short, and dark runs full length on
// the right and bottom, so the dark colour owns both far corners. The result is the rectangle
// shrunk by one pixel on each side, so calls chain inward: 0,0,25,25 gives back 1,1,24,24. An
// empty rectangle draws nothing but still shrinks.
TRect Frame3D(QPainter& canvas, const TRect& rect, TColor topLeft, TColor bottomRight) {
    const int width = WidthOf(rect);
    const int height = HeightOf(rect);
    if (width > 0 && height > 0) {
        const QColor light = ToQColor(topLeft);
        const QColor dark = ToQColor(bottomRight);
        canvas.fillRect(rect.Left, rect.Top, 1, height - 1, light);
        canvas.fillRect(rect.Left, rect.Top, width - 1, 1, light);
        canvas.fillRect(rect.Right - 1, rect.Top, 1, height, dark);
        canvas.fillRect(rect.Left, rect.Bottom - 1, width, 1, dark);
    }
    return InflateRect(rect, -1, -1);
}

// A raised button takes two bevels unless flat; a pressed one swaps to dark at top-left. The
// result shrinks one pixel beyond the last bevel, leaving a gap between frame and content. A
// pressed bsWin31 button gets a black frame, then a shadow line only on top and left.
TRect DrawButtonFrame(QPainter& canvas, const TRect& client, bool isDown, bool isFlat, TButtonStyle style) {
    const bool newLook = style != TButtonStyle::bsWin31;
    TRect r = client;
    if (!isDown) {
        if (newLook) {
            if (isFlat) {
                r = Frame3D(canvas, r, clBtnHighlight, clBtnShadow);
            } else {
                r = Frame3D(canvas, r, clBtnHighlight, clWindowFrame);
                r = Frame3D(canvas, r, clBtnFace, clBtnShadow);
            }
        } else if (isFlat) {
            r = Frame3D(canvas, r, clBtnHighlight, clWindowFrame);
        } else {
            r = Frame3D(canvas, r, clWindowFrame, clWindowFrame);
            r = Frame3D(canvas, r, clBtnHighlight, clBtnShadow);
        }
    } else if (newLook) {
        r = Frame3D(canvas, r, clWindowFrame, clBtnHighlight);
        if (!isFlat) r = Frame3D(canvas, r, clBtnShadow, clBtnFace);
    } else if (isFlat) {
        r = Frame3D(canvas, r, clWindowFrame, clBtnHighlight);
    } else {
        r = Frame3D(canvas, r, clWindowFrame, clWindowFrame);
        const QColor shadow = ToQColor(clBtnShadow);
        canvas.fillRect(r.Left, r.Top, 1, HeightOf(r), shadow);
        canvas.fillRect(r.Left, r.Top, WidthOf(r), 1, shadow);
    }
    return InflateRect(r, -1, -1);
}

TMvSpeedButton::TMvSpeedButton(QWidget* parent) : TMvGraphicControl(parent) {
    resize(25, 25);
    // paintEvent covers every pixel with its image, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events then arrive without a held button, so the base class can follow the pointer over
    // the control.
    setMouseTracking(true);
    glyph_.OnChange = [this] { update(); };
}

TMvSpeedButton::~TMvSpeedButton() = default;

void TMvSpeedButton::SetCaption(const QString& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    update();
}

void TMvSpeedButton::SetAlignment(TAlignment alignment) {
    if (glyph_.Alignment == alignment) return;
    glyph_.Alignment = alignment;
    update();
}

void TMvSpeedButton::SetWordWrap(bool wordWrap) {
    if (glyph_.WordWrap == wordWrap) return;
    glyph_.WordWrap = wordWrap;
    update();
}

void TMvSpeedButton::SetLayout(TButtonLayout value) { ChangeAndRepaint(*this, layout_, value); }
void TMvSpeedButton::SetSpacing(int value) { ChangeAndRepaint(*this, spacing_, value); }
void TMvSpeedButton::SetFlat(bool value) { ChangeAndRepaint(*this, flat_, value); }
void TMvSpeedButton::SetTransparent(bool value) { ChangeAndRepaint(*this, transparent_, value); }
void TMvSpeedButton::SetStyle(TButtonStyle value) { ChangeAndRepaint(*this, style_, value); }
void TMvSpeedButton::SetGrayedInactive(bool value) { ChangeAndRepaint(*this, grayedInactive_, value); }
void TMvSpeedButton::SetMarkDropDown(bool value) { ChangeAndRepaint(*this, markDropDown_, value); }

void TMvSpeedButton::SetMargin(int margin) {
    // -1 is accepted; anything lower is ignored without a repaint.
    if (margin < -1 || margin == margin_) return;
    margin_ = margin;
    update();
}

void TMvSpeedButton::SetGroupIndex(int index) {
    if (groupIndex_ == index) return;
    groupIndex_ = index;
    // Rerun so the siblings of the new group take this button's AllowAllUp.
    UpdateExclusive();
}

void TMvSpeedButton::SetAllowAllUp(bool allow) {
    if (allowAllUp_ == allow) return;
    allowAllUp_ = allow;
    UpdateExclusive();
}

void TMvSpeedButton::SetDown(bool down) {
    // A button outside any group can never be down.
    if (groupIndex_ == 0) down = false;
    if (down == down_) return;
    // A down button refuses to go up unless AllowAllUp; it goes up only when a sibling goes down
    // through ReceiveGroupPress.
    if (down_ && !allowAllUp_) return;
    down_ = down;
    if (down) {
        state_ = TMvButtonState::rbsExclusive;
    } else {
        state_ = TMvButtonState::rbsUp;
    }
    repaint();
    // The siblings are raised after this button has been drawn down.
    if (down) UpdateExclusive();
    update();
}

// Tells the other buttons of the group; they take this button's AllowAllUp, and
// one that is down goes up when this one went down.
void TMvSpeedButton::UpdateExclusive() {
    if (groupIndex_ == 0 || !parentWidget()) return;
    for (QObject* child : parentWidget()->children())
        if (child != this && IsSpeedButton(child)) static_cast<TMvSpeedButton*>(child)->ReceiveGroupPress(this);
}

void TMvSpeedButton::ReceiveGroupPress(TMvSpeedButton* sender) {
    if (sender->groupIndex_ != groupIndex_) return;
    if (sender->down_ && down_) {
        down_ = false;
        state_ = TMvButtonState::rbsUp;
        repaint();
    }
    // Copied even when neither button is down, so the group keeps one AllowAllUp value.
    allowAllUp_ = sender->allowAllUp_;
}

void TMvSpeedButton::SetAllowTimer(bool allow) {
    allowTimer_ = allow;
    // The timer is destroyed; the next press creates a fresh one when timing is allowed.
    if (!allow) repeatTimer_.reset();
}

void TMvSpeedButton::SetDropDownMenu(QMenu* menu) {
    if (dropDownMenu_ == menu) return;
    dropDownMenu_ = menu;
    if (markDropDown_) update();
}

bool TMvSpeedButton::HitTest(const QPoint& point) const {
    return point.x() >= 0 && point.x() < width() && point.y() >= 0 && point.y() <= height();
}

void TMvSpeedButton::Click() {
    // The parent form's modal result is set before the OnClick handlers run.
    SetParentFormModalResult(this, ModalResult);
    Fire(OnClick, this);
}

void TMvSpeedButton::PrepareStateImage() {
    glyph_.StateImage(!isEnabled() ? TMvButtonState::rbsDisabled
                      : flat_      ? TMvButtonState::rbsInactive
                                   : TMvButtonState::rbsUp);
}

void TMvSpeedButton::changeEvent(QEvent* event) {
    TMvGraphicControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        PrepareStateImage();
        repaint();
    }
    // The disabled and greyed images use the system colours of the palette.
    if (event->type() == QEvent::PaletteChange) glyph_.Invalidate();
    // Only a font or palette change ends here; the state change above already repainted.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) update();
}

void TMvSpeedButton::MouseEnter() {
    if (flat_) repaint();
    TMvGraphicControl::MouseEnter();
}

void TMvSpeedButton::MouseLeave() {
    if (flat_) update();
    TMvGraphicControl::MouseLeave();
}

void TMvSpeedButton::paintEvent(QPaintEvent*) {
    QImage image(size(), QImage::Format_RGB32);
    PaintImage(image);
    QPainter(this).drawImage(0, 0, image);
}

void TMvSpeedButton::PaintImage(QImage& image) {
    // A state left as rbsDisabled after enabling becomes rbsExclusive for a grouped down button,
    // else rbsUp.
    if (!isEnabled()) {
        state_ = TMvButtonState::rbsDisabled;
        dragging_ = false;
    } else if (state_ == TMvButtonState::rbsDisabled) {
        state_ = down_ && groupIndex_ != 0 ? TMvButtonState::rbsExclusive : TMvButtonState::rbsUp;
    }
    TMvButtonState drawState = state_;
    // A flat button shows as inactive unless the pointer is over it.
    if (flat_ && !MouseInControl()) drawState = TMvButtonState::rbsInactive;

    QPainter canvas(&image);
    canvas.setFont(font());
    TRect r = Bounds(0, 0, width(), height());
    canvas.fillRect(ToQRect(r), ToQColor(clBtnFace));
    if (transparent_) CopyParentImage(this, canvas);

    const bool isDown = state_ == TMvButtonState::rbsDown || state_ == TMvButtonState::rbsExclusive;
    // An exclusive button keeps its frame even when drawn inactive; bsNew never gets one here, and
    // a flat unframed button still shrinks by two so its content stays where a frame would put it.
    if ((drawState != TMvButtonState::rbsInactive || state_ == TMvButtonState::rbsExclusive) &&
        style_ != TButtonStyle::bsNew)
        r = DrawButtonFrame(canvas, r, isDown, flat_, style_);
    else if (flat_)
        r = InflateRect(r, -2, -2);

    // One pixel wider than the content area, so the checkerboard also fills the gap
    // DrawButtonFrame left.
    if (state_ == TMvButtonState::rbsExclusive && !transparent_ && (!flat_ || drawState == TMvButtonState::rbsInactive))
        canvas.fillRect(ToQRect(InflateRect(r, 1, 1)), CheckeredBrush());
    // Pressed content shifts one pixel right and down.
    if (isDown && style_ != TButtonStyle::bsNew) r = OffsetRect(r, 1, 1);
    // With GrayedInactive off, a flat button away from the pointer draws its real state instead of
    // the inactive picture.
    if (state_ == TMvButtonState::rbsDisabled || !grayedInactive_) drawState = state_;

    glyph_.Draw(canvas, r, caption_, layout_, margin_, spacing_, markDropDown_ && dropDownMenu_, drawState,
                palette().color(foregroundRole()));
}

QPoint TMvSpeedButton::MenuPoint() const {
    return MenuPosition == TMvDropDownMenuPos::dmpBottom ? QPoint(-1, height()) : QPoint(width(), -1);
}

bool TMvSpeedButton::OpenDropDownMenu() {
    if (!dropDownMenu_) return false;
    // Blocks until the menu closes; the click that closes it stays in the menu.
    dropDownMenu_->exec(mapToGlobal(MenuPoint()));
    return true;
}

void TMvSpeedButton::mousePressEvent(QMouseEvent* event) {
    // Presses are ignored while the drop-down menu is open.
    if (menuTracking_) return;
    // A press can come before the enter event; it is counted as hovering here.
    if (!MouseInControl() && isEnabled()) {
        SetMouseInControl(true);
        repaint();
    }
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    if (!down_) {
        state_ = TMvButtonState::rbsDown;
        repaint();
    }
    dragging_ = true;
    // While this is true FinishPress skips Click, so a button whose menu opened never fires
    // OnClick; the later release then finds dragging_ cleared and does nothing.
    menuTracking_ = true;
    // Cleared also when the menu or the press throws.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{menuTracking_};
    if (OpenDropDownMenu()) FinishPress(event->position().toPoint());
    // The timer is made once and reused; each press restarts it at InitPause.
    if (allowTimer_) {
        if (!repeatTimer_) {
            repeatTimer_ = std::make_unique<QTimer>();
            connect(repeatTimer_.get(), &QTimer::timeout, this, [this] { RepeatTick(); });
        }
        repeatTimer_->setInterval(InitPause);
        repeatTimer_->start();
    }
}

void TMvSpeedButton::mouseMoveEvent(QMouseEvent* event) {
    TMvGraphicControl::mouseMoveEvent(event);
    if (!dragging_) return;
    // A button that is down stays drawn exclusive whatever the pointer does; otherwise it looks
    // pressed only over the button.
    const TMvButtonState next = down_                                  ? TMvButtonState::rbsExclusive
                                : HitTest(event->position().toPoint()) ? TMvButtonState::rbsDown
                                                                       : TMvButtonState::rbsUp;
    if (next != state_) {
        state_ = next;
        repaint();
    }
}

void TMvSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    TMvGraphicControl::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) FinishPress(event->position().toPoint());
    if (repeatTimer_) repeatTimer_->stop();
}

void TMvSpeedButton::FinishPress(const QPoint& point) {
    // The dragging_ guard makes a second call for the same press do nothing.
    if (!dragging_) return;
    dragging_ = false;
    const bool doClick = HitTest(point);
    if (groupIndex_ == 0) {
        state_ = TMvButtonState::rbsUp;
        SetMouseInControl(false);
        doClick ? repaint() : update();
    } else if (doClick) {
        // The click toggles the down state, which SetDown may refuse when going up without
        // AllowAllUp.
        SetDown(!down_);
        if (down_) repaint();
    } else {
        // Released outside: a down button gets its exclusive look back.
        if (down_) state_ = TMvButtonState::rbsExclusive;
        repaint();
    }
    if (doClick && !menuTracking_) Click();
    UpdateTracking();
}

void TMvSpeedButton::RepeatTick() {
    // Every tick after the first waits RepeatInterval.
    repeatTimer_->setInterval(RepeatInterval);
    // Clicks repeat only while the button is still pressed under the pointer.
    if (state_ != TMvButtonState::rbsDown || !dragging_) return;
    try {
        Click();
    } catch (...) {
        // The timer stops before the exception leaves, so a failing click is not retried every
        // interval.
        repeatTimer_->stop();
        throw;
    }
}

void TMvSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (menuTracking_) return;
    // Qt sends the second press of a double click here: it presses again.
    mousePressEvent(event);
}

}  // namespace mv
