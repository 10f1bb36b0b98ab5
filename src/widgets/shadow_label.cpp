/*
 * Draws a label's caption twice, shadow first and then text, and keeps the label's size, focus
 * frame and accelerator in step with its properties. Setters that change the measured text call
 * AdjustBounds, which measures with DoDrawText on a throwaway image under DT_CALCRECT and resizes
 * the widget. paintEvent uses the same measuring before drawing when the layout is centred or at
 * the bottom. A connection to the application's focusChanged signal and one to the companion
 * control's destroyed signal keep focused_ current, and event() turns the accelerator into focus
 * for the companion.
 */
#include "widgets/shadow_label.h"

#include <QApplication>
#include <algorithm>

#include "widgets/draw_text.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

// spLeftTop falls to the default, so it and any other value give (-size, -size); spRightBottom
// with size 2 gives (2, 2).
TPoint ShadowOffset(TShadowPosition position, int size) {
    switch (position) {
        case TShadowPosition::spLeftBottom:
            return {-size, size};
        case TShadowPosition::spRightBottom:
            return {size, size};
        case TShadowPosition::spRightTop:
            return {size, -size};
        default:
            return {-size, -size};
    }
}

// The bounding box of both rectangles, which lets the measured rectangle include the shadow on
// whichever side it lies.
TRect Union(const TRect& a, const TRect& b) {
    return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
}

// taLeftJustify, and any value not listed, maps to DT_LEFT.
unsigned AlignmentFlags(TAlignment alignment) {
    switch (alignment) {
        case TAlignment::taRightJustify:
            return DT_RIGHT;
        case TAlignment::taCenter:
            return DT_CENTER;
        default:
            return DT_LEFT;
    }
}

}  // namespace

int DrawShadowText(QPainter& canvas, const QString& text, TRect& rect, unsigned format, uint8_t shadowSize,
                   TColor shadowColor, TShadowPosition shadowPos) {
    const TPoint offset = ShadowOffset(shadowPos, shadowSize);
    TRect shadow = OffsetRect(rect, offset.X, offset.Y);
    // The caller's pen is saved so the text itself is drawn in the caller's colour after the
    // shadow pass.
    const QPen textPen = canvas.pen();
    canvas.setPen(ToQColor(shadowColor));
    const int height = DrawText(canvas, text, shadow, format);
    canvas.setPen(textPen);
    DrawText(canvas, text, rect, format);
    rect = Union(rect, shadow);
    // The shadow pass's height plus the shadow size, so a 13-pixel line with a 1-pixel shadow
    // returns 14; a height of 0 stays 0.
    return height == 0 ? 0 : height + shadowSize;
}

TMvCustomLabel::TMvCustomLabel(QWidget* parent) : TMvGraphicControl(parent) {
    resize(65, 17);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The connection is kept so the destructor can break it.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateFocused(); });
}

// Focus can move while the base classes are still being destroyed.
TMvCustomLabel::~TMvCustomLabel() {
    disconnect(focusWatch_);
    disconnect(focusControlGone_);
}

void TMvCustomLabel::SetCaption(const QString& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    // The accelerator is rebuilt after the resize, from the new caption.
    update();
    AdjustBounds();
    UpdateAccelerator();
}

// None of these setters alters the measured text, so they do not call AdjustBounds.
void TMvCustomLabel::SetAlignment(TAlignment value) { ChangeAndRepaint(*this, alignment_, value); }
void TMvCustomLabel::SetLayout(TTextLayout value) { ChangeAndRepaint(*this, layout_, value); }
void TMvCustomLabel::SetShadowColor(TColor value) { ChangeAndRepaint(*this, shadowColor_, value); }
void TMvCustomLabel::SetShadowPos(TShadowPosition value) { ChangeAndRepaint(*this, shadowPos_, value); }
void TMvCustomLabel::SetShowFocus(bool value) { ChangeAndRepaint(*this, showFocus_, value); }

void TMvCustomLabel::SetAutoSize(bool autoSize) {
    if (autoSize_ == autoSize) return;
    autoSize_ = autoSize;
    // Turning AutoSize off keeps the current size, since AdjustBounds returns at once.
    AdjustBounds();
}

void TMvCustomLabel::SetColor(TColor color) {
    if (color_.Set(color)) update();
}

void TMvCustomLabel::SetParentColor(bool parentColor) {
    if (color_.SetParentColor(parentColor)) update();
}

void TMvCustomLabel::SetShadowSize(uint8_t size) {
    if (shadowSize_ == size) return;
    shadowSize_ = size;
    AdjustBounds();
    update();
}

void TMvCustomLabel::SetWordWrap(bool wordWrap) {
    if (wordWrap_ == wordWrap) return;
    wordWrap_ = wordWrap;
    AdjustBounds();
    update();
}

void TMvCustomLabel::SetShowAccelChar(bool show) {
    if (showAccelChar_ == show) return;
    showAccelChar_ = show;
    update();
    UpdateAccelerator();
}

void TMvCustomLabel::SetTransparent(bool transparent) {
    if (transparent_ == transparent) return;
    transparent_ = transparent;
    // Only an opaque label covers what lies below it.
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TMvCustomLabel::SetFocusControl(QWidget* control) {
    if (focusControl_ == control) return;
    // The old companion's destroyed connection is dropped before the new one is made, so only the
    // current companion can clear focusControl_.
    disconnect(focusControlGone_);
    focusControl_ = control;
    if (control)
        focusControlGone_ = connect(control, &QObject::destroyed, this, [this] {
            focusControl_ = nullptr;
            UpdateAccelerator();
            UpdateFocused();
        });
    UpdateAccelerator();
    // The frame shows at once when the new companion already has the focus.
    UpdateFocused();
    if (showFocus_) update();
}

void TMvCustomLabel::UpdateAccelerator() {
    // The accelerator is active only when there is a companion to focus and accelerator characters
    // are shown.
    accelerator_.Update(*this, GetLabelCaption(), focusControl_ && showAccelChar_);
}

void TMvCustomLabel::UpdateFocused() {
    // Counts focus anywhere inside the companion, such as an inner editor of a composite control,
    // not just on the companion itself.
    const QWidget* focus = window()->focusWidget();
    const bool focused = focusControl_ && focus && (focus == focusControl_ || focusControl_->isAncestorOf(focus));
    if (focused == focused_) return;
    focused_ = focused;
    if (showFocus_) update();
}

TColor TMvCustomLabel::GetDefaultFontColor() const {
    return ToTColor(palette().color(QPalette::Active, foregroundRole()));
}

int TMvCustomLabel::DoDrawText(QPainter& canvas, TRect& rect, unsigned flags) const {
    QString text = GetLabelCaption();
    // So that an empty caption still measures one line high.
    if ((flags & DT_CALCRECT) && (text.isEmpty() || (showAccelChar_ && text == QLatin1String("&"))))
        text += QLatin1Char(' ');
    // Without accelerator characters, an ampersand is drawn as it stands.
    if (!showAccelChar_) flags |= DT_NOPREFIX;
    // The flags are adjusted for right-to-left layout.
    flags = RightToLeftFlags(flags, layoutDirection() == Qt::RightToLeft);
    canvas.setFont(font());
    TColor textColor = GetDefaultFontColor();
    TColor shadowColor = shadowColor_;
    uint8_t shadowSize = shadowSize_;
    TShadowPosition shadowPos = shadowPos_;
    // A disabled label ignores its font and shadow colours in favour of grey text with a highlight
    // shadow.
    if (!isEnabled()) {
        textColor = clGrayText;
        shadowColor = clBtnHighlight;
        // Without a shadow of its own a disabled label still looks embossed.
        if (shadowSize == 0) {
            shadowSize = 1;
            shadowPos = TShadowPosition::spRightBottom;
        }
    }
    canvas.setPen(ToQColor(textColor));
    return DrawShadowText(canvas, text, rect, flags, shadowSize, ColorToRGB(shadowColor), shadowPos);
}

void TMvCustomLabel::AdjustBounds() {
    if (!autoSize_) return;
    // Measured with a 1-pixel margin at the left that the inflate below mirrors: with no shadow to
    // the right, text 40 wide ends at Right 41, the inflate makes it 42, and that Right becomes
    // the width.
    TRect r = Rect(1, 0, width() - 1, height());
    {
        // A 1×1 image only supplies a painter for measuring; the braces end the painter before the
        // image is destroyed.
        QImage screen(1, 1, QImage::Format_RGB32);
        QPainter canvas(&screen);
        DoDrawText(canvas, r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0));
    }
    r = InflateRect(r, 1, 0);
    TAlignment alignment = alignment_;
    // Under right-to-left layout, left and right alignment swap, so the edge kept fixed is the one
    // that stays put on screen.
    if (layoutDirection() == Qt::RightToLeft && alignment != TAlignment::taCenter)
        alignment = alignment == TAlignment::taLeftJustify ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
    // Right-aligned labels grow to the left.
    const int left = alignment == TAlignment::taRightJustify ? x() + width() - r.Right : x();
    setGeometry(left, y(), r.Right, r.Bottom);
}

void TMvCustomLabel::paintEvent(QPaintEvent*) {
    // A disabled label drops any drag it was holding.
    if (!isEnabled()) dragging_ = false;
    QPainter canvas(this);
    const TRect client = Bounds(0, 0, width(), height());
    // A transparent label skips the fill, so whatever lies below shows through.
    if (!transparent_) canvas.fillRect(ToQRect(client), ToQColor(Color()));
    TRect r = InflateRect(client, -1, 0);
    const unsigned flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | AlignmentFlags(alignment_);
    // Measured first, then given back the full width and moved down: in a 40-high label, text
    // ending at 16 moves down 24 for tlBottom and 12 for tlCenter.
    if (layout_ != TTextLayout::tlTop) {
        DoDrawText(canvas, r, flags | DT_CALCRECT);
        r.Left = client.Left;
        r.Right = client.Right;
        r = OffsetRect(r, 0, layout_ == TTextLayout::tlBottom ? height() - r.Bottom : (height() - r.Bottom) / 2);
    }
    DoDrawText(canvas, r, flags);
    // The focus frame is drawn one pixel wider than the text on each side.
    if (showFocus_ && focusControl_ && focused_) DrawFocusRect(canvas, InflateRect(r, 1, 0));
}

void TMvCustomLabel::MouseDown(const QMouseEvent& event) {
    FireMouse(OnMouseDown, this, event);
    // dragging_ is what HoldsTracking reports to the base class.
    if (event.button() == Qt::LeftButton && isEnabled()) dragging_ = true;
}

void TMvCustomLabel::MouseUp(const QMouseEvent& event) {
    FireMouse(OnMouseUp, this, event);
    if (event.button() == Qt::LeftButton) dragging_ = false;
    // Called after dragging_ may have been cleared.
    UpdateTracking();
}

void TMvCustomLabel::mousePressEvent(QMouseEvent* event) {
    // The press is recorded so the release can decide whether it completes a click.
    clicks_.Pressed(*event);
    MouseDown(*event);
    if (event->button() == Qt::RightButton) UpdateTracking();
}

void TMvCustomLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The click comes before the release is reported.
    if (clicks_.Released(*event, *this)) Click();
    MouseUp(*event);
}

void TMvCustomLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The click tracker is told about the double click before DblClick fires, and the second
        // press is then reported as an ordinary MouseDown.
        clicks_.DoubleClicked();
        DblClick();
    }
    MouseDown(*event);
}

// Mouse moves fire the handler directly, with no tracking state to update.
void TMvCustomLabel::mouseMoveEvent(QMouseEvent* event) { FireMouse(OnMouseMove, this, *event); }

void TMvCustomLabel::changeEvent(QEvent* event) {
    TMvGraphicControl::changeEvent(event);
    switch (event->type()) {
        case QEvent::FontChange:
            update();
            // A new font changes both the drawing and the measured size.
            AdjustBounds();
            break;
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
            update();
            break;
        default:
            break;
    }
}

bool TMvCustomLabel::event(QEvent* event) {
    // The accelerator event is consumed even when the companion cannot take the focus.
    if (accelerator_.IsMine(event)) {
        if (focusControl_ && isEnabled() && showAccelChar_ && CanFocus(focusControl_))
            focusControl_->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return TMvGraphicControl::event(event);
}

}  // namespace mv
