/*
 * A two-picture toggle widget. Its state changes through SetStateOn, which left presses, double
 * clicks, ToggleKey and code all reach through Toggle, and each real change repaints and calls
 * SwitchedOn or SwitchedOff. Each TBitmap reports edits through OnChange to GlyphChanged, which
 * remakes that slot's grey copy in disabled_. paintEvent draws the border, fills the client area,
 * places the picture by textPosition_, and writes the caption in the space left over. Qt's focus
 * events pass through SetFocused, which keeps focused_ and fires OnEnter or OnExit.
 */
#include "widgets/switch.h"

#include <QPainter>

#include "widgets/disabled_bitmap.h"
#include "widgets/draw_text.h"
#include "widgets/qt_rect.h"
#include "widgets/switch_images.h"
#include "widgets/transparent_draw.h"

namespace mv {

TMvSwitch::TMvSwitch(QWidget* parent) : QWidget(parent) {
    resize(50, 60);
    // paintEvent paints the border and fills the client area itself, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    for (const int index : {0, 1}) {
        // The lambda captures the slot index by value, so each bitmap reports its own slot to
        // GlyphChanged.
        bitmaps_[index].OnChange = [this, index] { GlyphChanged(index); };
        // A null image selects the built-in picture: slot 0 is off and slot 1 is on.
        SetGlyph(index, QImage());
    }
}

TMvSwitch::~TMvSwitch() = default;

void TMvSwitch::SetStateOn(bool on) {
    // An unchanged state repaints nothing and fires neither OnOn nor OnOff.
    if (stateOn_ == on) return;
    stateOn_ = on;
    update();
    // The state is stored before the handler runs, so a handler reading StateOn sees the new
    // value.
    on ? SwitchedOn() : SwitchedOff();
}

void TMvSwitch::SetGlyph(int index, const QImage& picture) {
    bitmaps_[index].Assign(picture.isNull() ? SwitchImage(index == 1) : picture);
}

void TMvSwitch::GlyphChanged(int index) {
    update();
    // Stays without one when making it fails.
    disabled_[index] = QImage();
    disabled_[index] = CreateDisabledBitmap(bitmaps_[index].Image(), clBlack);
}

void TMvSwitch::SetCaption(const QString& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    update();
    accelerator_.Update(*this, caption_, true);
}

void TMvSwitch::SetTabStop(bool tabStop) {
    if (tabStop_ == tabStop) return;
    tabStop_ = tabStop;
    // With NoFocus a click cannot focus the switch either, since MouseDown also checks tabStop_.
    setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
    update();
}

void TMvSwitch::SetColor(TColor color) {
    // Repaints only when Set reports that the colour changed.
    if (color_.Set(color)) update();
}

void TMvSwitch::SetParentColor(bool parentColor) {
    if (color_.SetParentColor(parentColor)) update();
}

void TMvSwitch::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    // DrawBorder gives back the client rectangle inside the border, and everything below is placed
    // within it.
    const TRect client = DrawBorder(canvas, Bounds(0, 0, width(), height()), borderStyle_, false);
    canvas.fillRect(ToQRect(client), ToQColor(Color()));

    const int index = stateOn_ ? 1 : 0;
    // Without a grey copy, a disabled switch shows its normal picture.
    const bool grey = !isEnabled() && !disabled_[index].isNull();
    const QImage& picture = grey ? disabled_[index] : bitmaps_[index].Image();
    // The grey copy is drawn with clDefault as its key, and the normal picture with the bitmap's
    // own transparent colour.
    const TColor key = grey ? clDefault : bitmaps_[index].TransparentColor();
    const int w = picture.width();
    const int h = picture.height();
    const int roomW = WidthOf(client);
    const int roomH = HeightOf(client);
    // Centred by default, which tpNone keeps: a 32 x 48 picture in a 50 x 60 client sits at (9,
    // 6).
    TPoint at{(roomW - w) / 2, (roomH - h) / 2};
    TRect text = client;
    switch (textPosition_) {
        case TTextPos::tpLeft:
            // The caption takes the left side, so the picture moves to the right edge and the text
            // rectangle loses the picture's width.
            at.X = roomW - w;
            text.Right -= w;
            break;
        case TTextPos::tpRight:
            at.X = 0;
            text.Left += w;
            break;
        case TTextPos::tpAbove:
            at.Y = roomH - h;
            text.Bottom -= h;
            break;
        case TTextPos::tpBelow:
            at.Y = 0;
            text.Top += h;
            break;
        default:
            break;
    }
    // at is relative to the client area, so the client's top-left corner is added.
    const TRect place = Bounds(client.Left + at.X, client.Top + at.Y, w, h);
    DrawBitmapTransparent(canvas, place.Left, place.Top, picture, key);
    // The focus rectangle surrounds the picture only.
    if (focused_ && showFocus_ && tabStop_) DrawFocusRect(canvas, place);

    if (textPosition_ == TTextPos::tpNone) return;
    canvas.setFont(font());
    canvas.setPen(palette().color(QPalette::Active, foregroundRole()));
    const int lineHeight = canvas.fontMetrics().height();
    // A band one line high centred in the text rectangle: Top 48, Bottom 60 and a 16-pixel line
    // give Top 46 and Bottom 62.
    text.Top = (text.Top + text.Bottom - lineHeight) / 2;
    text.Bottom = text.Top + lineHeight;
    // One line high, so a single line sits in the middle; of several lines the first shows.
    DrawText(canvas, caption_, text, DT_CENTER | DT_EXPANDTABS);
}

void TMvSwitch::MouseDown(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) {
        // The switch takes focus before it toggles, so OnEnter fires before OnOn or OnOff.
        if (tabStop_ && CanFocus(this)) setFocus(Qt::MouseFocusReason);
        Toggle();
    }
    // Every button reaches OnMouseDown, after any toggle.
    FireMouse(OnMouseDown, this, event);
}

void TMvSwitch::mousePressEvent(QMouseEvent* event) {
    clicks_.Pressed(*event);
    MouseDown(*event);
}

void TMvSwitch::mouseReleaseEvent(QMouseEvent* event) {
    // OnClick fires only when the tracker accepts the release as a click, and it comes before
    // OnMouseUp.
    if (clicks_.Released(*event, *this)) Fire(OnClick, this);
    FireMouse(OnMouseUp, this, *event);
}

// The second press of a double click toggles again.
void TMvSwitch::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        clicks_.DoubleClicked();
        Fire(OnDblClick, this);
    }
    // A double click toggles twice in all, so the switch ends where it started after one OnOn and
    // one OnOff.
    MouseDown(*event);
}

void TMvSwitch::mouseMoveEvent(QMouseEvent* event) { FireMouse(OnMouseMove, this, *event); }

void TMvSwitch::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
    // The modifiers are ORed into the key, so Space matches the default ToggleKey, but Ctrl+Space
    // does not. A handler that sets key to 0 prevents the toggle.
    if (key != 0 && (key | static_cast<int>(shift)) == ToggleKey) {
        Toggle();
        key = 0;
    }
}

void TMvSwitch::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    // The keypad modifier is dropped so that keypad keys match the same as their main-keyboard
    // equivalents.
    KeyDown(key, event->modifiers() & ~Qt::KeypadModifier);
    // OnKeyPress still receives the first typed character after OnKeyDown has consumed the key.
    if (OnKeyPress && !event->text().isEmpty()) {
        QChar typed = event->text().front();
        OnKeyPress(this, typed);
    }
    // Keys nobody took go on to the window (its default button, say).
    if (key != 0) QWidget::keyPressEvent(event);
}

void TMvSwitch::keyReleaseEvent(QKeyEvent* event) {
    int key = event->key();
    if (OnKeyUp) OnKeyUp(this, key, event->modifiers() & ~Qt::KeypadModifier);
    if (key != 0) QWidget::keyReleaseEvent(event);
}

void TMvSwitch::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    // With ShowFocus off, nothing focus-dependent is drawn, so no repaint is needed.
    if (showFocus_) update();
    Fire(focused ? OnEnter : OnExit, this);
}

void TMvSwitch::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    SetFocused(true);
}

// The focus stays the window's while another window or a popup menu is active.
void TMvSwitch::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) SetFocused(false);
}

void TMvSwitch::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
            // The enabled state swaps in the grey picture, and font or palette changes alter the
            // caption.
            update();
            break;
        default:
            break;
    }
}

// The caption's accelerator focuses the switch without toggling it.
bool TMvSwitch::event(QEvent* event) {
    if (accelerator_.IsMine(event)) {
        if (CanFocus(this)) setFocus(Qt::ShortcutFocusReason);
        // Returning true consumes the shortcut so QWidget does not handle it further.
        return true;
    }
    return QWidget::event(event);
}

}  // namespace mv
