/*
 * Runs a slider whose groove and thumb are bitmaps: four images, built in or set by the caller,
 * feed LayoutChanged, which stretches the groove into ruler_ and places the thumb, the groove
 * origin and the tick strip. Value and pixel offset are converted by the TSliderTrack that Track()
 * builds from the current layout, so SetValue places the thumb from the value, while a drag
 * (sliding_) derives the value from where the thumb is wanted. Pressing the groove sets tracking_
 * and repeats jumps on a timer, but only while the pointer stays on the side first pressed.
 * Painting goes to an off-screen image, and ticks can be drawn only during Paint, through canvas_.
 */
#include "widgets/slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <stdexcept>

#include "support/text/format.h"
#include "widgets/cursors.h"
#include "widgets/focus_utils.h"
#include "widgets/qt_rect.h"
#include "widgets/transparent_draw.h"

namespace mv {
namespace {

constexpr int kIndent = 6;  // between the work rectangle and the groove
constexpr int kTickLength = 3;
constexpr int kEndTickLength = 5;
constexpr int kRepeatMs = 400;  // a held mouse on the groove jumps this often
constexpr int kGrooveGrip = 3;  // the groove takes presses this far beside it
constexpr int kBevelWidth = 1;

// Inside as drawn: right and bottom are outside.
bool Contains(const TRect& r, const QPoint& p) {
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

}  // namespace

TMvSlider::TMvSlider(QWidget* parent) : QWidget(parent) {
    // A horizontal default; SetOrientation swaps the two sides.
    resize(150, 40);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // for the hand over the thumb
    trackTimer_.setInterval(kRepeatMs);
    connect(&trackTimer_, &QTimer::timeout, this, [this] { TrackStep(); });
    // The four images are the horizontal thumb, horizontal ruler, vertical thumb and vertical
    // ruler, at indexes 0 to 3 as ThumbImage and RulerImage read them; a change to any image lays
    // the control out again.
    for (int i = 0; i < 4; ++i) {
        LoadBuiltInImage(static_cast<TSliderImage>(i));
        images_[i].OnChange = [this] { LayoutChanged(); };
    }
    LayoutChanged();
}

void TMvSlider::LoadBuiltInImage(TSliderImage index) {
    TBitmap& image = Image(index);
    image.SetTransparentColor(clDefault);
    image.Assign(SliderBuiltInImage(index));
}

// The thumb image holds numThumbStates_ states side by side, so a 22-wide image with two states
// gives an 11-wide thumb.
const TBitmap& TMvSlider::ThumbImage() const { return images_[Vertical() ? 2 : 0]; }
const TBitmap& TMvSlider::RulerImage() const { return images_[Vertical() ? 3 : 1]; }
int TMvSlider::ThumbWidth() const { return ThumbImage().Width() / numThumbStates_; }

// The distance the thumb's leading edge can travel: a 138-pixel ruler with an 11-pixel thumb gives
// 127.
int TMvSlider::RulerLength() const {
    return Vertical() ? ruler_.height() - ThumbImage().Height() : ruler_.width() - ThumbWidth();
}

TRect TMvSlider::GetWorkRect() const {
    const TRect client = Bounds(0, 0, width(), height());
    return bevelStyle_ == TBevelCut::bvNone ? client : InflateRect(client, -kBevelWidth, -kBevelWidth);
}

// A snapshot of the current layout and range; a new one is built for each conversion so it never
// outlives a layout change.
TSliderTrack TMvSlider::Track() const {
    const TRect r = GetWorkRect();
    TSliderTrack track;
    track.vertical = Vertical();
    track.lo = (Vertical() ? r.Top : r.Left) + kIndent;
    track.mirror = r.Top + r.Bottom;
    track.rulerLength = RulerLength();
    track.thumbHeight = ThumbImage().Height();
    track.minValue = minValue_;
    track.maxValue = maxValue_;
    track.increment = increment_;
    track.smooth = options_.testFlag(TSliderOption::soSmooth);
    return track;
}

void TMvSlider::SetValue(int value) {
    // The thumb is placed even when the value is unchanged, which is how layout and range changes
    // reposition it; Change fires only for a real change.
    value = std::clamp(value, minValue_, maxValue_);
    const bool differs = value != value_;
    value_ = value;
    MoveThumbTo(Track().ValueToOffset(value));
    if (differs) Change();
}

void TMvSlider::SetMinValue(int value) {
    if (value != minValue_) SetRange(value, maxValue_);
}

void TMvSlider::SetMaxValue(int value) {
    if (value != maxValue_) SetRange(minValue_, value);
}

void TMvSlider::SetRange(int minValue, int maxValue) {
    // An empty or inverted range is ignored, so maxValue always stays above minValue.
    if (maxValue <= minValue) return;
    minValue_ = minValue;
    maxValue_ = maxValue;
    // Computed in 64 bits to avoid overflow; with range 0..5 and increment 10, the increment drops
    // to 5.
    if (int64_t{minValue} + increment_ > maxValue) increment_ = maxValue - minValue;
    if (options_.testFlag(TSliderOption::soShowPoints)) update();
    // Brings the value back into the new range and moves the thumb to match.
    SetValue(value_);
    RangeUpdated();
}

void TMvSlider::SetIncrement(int value) {
    // In 64 bits, because maxValue - minValue can exceed int for wide ranges.
    const int64_t range = int64_t{maxValue_} - minValue_;
    // For a range of 0..100, 1 to 100 is accepted and anything else throws.
    if (value < 1 || value > range)
        throw std::out_of_range(Format("Value must be between %d and %d", {int64_t{1}, range}));
    if (value == increment_) return;
    increment_ = value;
    SetValue(value_);
    update();
}

void TMvSlider::SetOptions(TSliderOptions value) {
    if (value == options_) return;
    options_ = value;
    update();
}

void TMvSlider::SetBevelStyle(TBevelCut value) {
    if (value == bevelStyle_) return;
    bevelStyle_ = value;
    LayoutChanged();
    // Repaints at once rather than waiting for the next paint.
    repaint();
}

void TMvSlider::SetOrientation(TSliderOrientation value) {
    if (value == orientation_) return;
    orientation_ = value;
    LayoutChanged();
    // LayoutChanged runs for the new orientation first; the swapped size then triggers
    // resizeEvent, which lays out again for the new size, so 150×40 becomes 40×150.
    resize(height(), width());
}

void TMvSlider::SetNumThumbStates(int value) {
    // Only one or two thumb states are accepted; any other value is ignored.
    if (value < 1 || value > 2 || value == numThumbStates_) return;
    numThumbStates_ = value;
    LayoutChanged();
}

void TMvSlider::SetEdgeSize(int value) {
    const TBitmap& source = RulerImage();
    const int sourceLength = Vertical() ? source.Height() : source.Width();
    // Both edges together must leave at least one pixel of middle: a 20-pixel source accepts edges
    // of 0 to 9.
    if (value < 0 || 2 * value >= sourceLength || value == edgeSize_) return;
    edgeSize_ = value;
    LayoutChanged();
}

void TMvSlider::SetColor(TColor value) {
    if (color_.Set(value)) update();
}

void TMvSlider::SetParentColor(bool value) {
    if (color_.SetParentColor(value)) update();
}

void TMvSlider::SetImage(TSliderImage index, const QImage& image) {
    if (image.isNull()) {
        // A null image returns that slot to its built-in picture and clears the matching opaque
        // option.
        userImages_ &= static_cast<uint8_t>(~Bit(index));
        const bool thumb = index == TSliderImage::siHThumb || index == TSliderImage::siVThumb;
        options_.setFlag(thumb ? TSliderOption::soThumbOpaque : TSliderOption::soRulerOpaque, false);
        LoadBuiltInImage(index);
        update();
        return;
    }
    userImages_ |= Bit(index);
    Image(index).Assign(image);
}

// The groove picture keeps its two ends and repeats its middle to fill the
// work rectangle's length less the indents.
void TMvSlider::BuildRuler() {
    const TBitmap& source = RulerImage();
    const TRect r = GetWorkRect();
    // The work rectangle's length less both indents: 150 wide with no bevel gives 138.
    const int length = std::max(0, (Vertical() ? HeightOf(r) : WidthOf(r)) - 2 * kIndent);
    const int sourceLength = Vertical() ? source.Height() : source.Width();
    // With no source or no room, ruler_ is left null; Paint then skips the groove and the layout
    // treats it as 0 by 0.
    if (source.Empty() || length == 0) {
        ruler_ = QImage();
        return;
    }
    QImage ruler = Vertical() ? QImage(source.Width(), length, QImage::Format_RGB32)
                              : QImage(length, source.Height(), QImage::Format_RGB32);
    // Whatever a very short ruler leaves uncovered stays see-through.
    ruler.fill(ToQColor(source.TransparentColor()));
    QPainter painter(&ruler);
    // Each piece copies a strip of the source to its place along the ruler's length.
    for (const TRulerPiece& piece : RulerPieces(length, sourceLength, UsableEdgeSize(edgeSize_, sourceLength))) {
        if (Vertical())
            painter.drawImage(QPoint(0, piece.destOffset), source.Image(),
                              QRect(0, piece.sourceOffset, source.Width(), piece.length));
        else
            painter.drawImage(QPoint(piece.destOffset, 0), source.Image(),
                              QRect(piece.sourceOffset, 0, piece.length, source.Height()));
    }
    // The painter is ended before the image is stored.
    painter.end();
    ruler_ = ruler;
}

void TMvSlider::LayoutChanged() {
    BuildRuler();
    const TRect r = GetWorkRect();
    const int thumbWidth = ThumbWidth();
    const int thumbHeight = ThumbImage().Height();
    const int rulerWidth = ruler_.width();
    const int rulerHeight = ruler_.height();
    const int left = r.Left + kIndent;
    const int top = r.Top + kIndent;
    if (!Vertical()) {
        // Whichever is taller, thumb or ruler, sits at the top, and the other is centred on it: a
        // 20-high thumb with an 8-high ruler puts the ruler 6 pixels lower.
        const bool thumbHigher = thumbHeight > rulerHeight;
        thumbRect_ = Bounds(left, thumbHigher ? top : top + (rulerHeight - thumbHeight) / 2, thumbWidth, thumbHeight);
        rulerOrigin_ = {left, thumbHigher ? top + (thumbHeight - rulerHeight) / 2 : top};
        // The tick strip starts one pixel past the taller of the thumb and the ruler.
        pointsRect_ = Rect(left, top + std::max(thumbHeight, rulerHeight) + 1, left + rulerWidth, r.Bottom - r.Top - 1);
    } else {
        const bool thumbWider = thumbWidth > rulerWidth;
        thumbRect_ = Bounds(thumbWider ? left : left + (rulerWidth - thumbWidth) / 2, top, thumbWidth, thumbHeight);
        rulerOrigin_ = {thumbWider ? left + (thumbWidth - rulerWidth) / 2 : left, top};
        pointsRect_ = Rect(left + std::max(thumbWidth, rulerWidth) + 1, top, r.Right - r.Left - 1, top + rulerHeight);
    }
    // The thumb is placed again on the new track for the current value.
    SetValue(value_);
    update();
}

// Every resize rebuilds the ruler and the layout.
void TMvSlider::resizeEvent(QResizeEvent*) { LayoutChanged(); }

// During a drag the value follows the wanted offset; the thumb rests on the
// offset of that value.
void TMvSlider::MoveThumbTo(int offset) {
    // The old and new thumb rectangles are both invalidated, so the thumb is erased where it was
    // and drawn where it goes.
    const int before = value_;
    const TSliderTrack track = Track();
    const int snapped = track.SnapOffset(offset);
    update(ToQRect(thumbRect_));
    thumbRect_ = Vertical() ? OffsetRect(thumbRect_, 0, snapped - thumbRect_.Top)
                            : OffsetRect(thumbRect_, snapped - thumbRect_.Left, 0);
    update(ToQRect(thumbRect_));
    if (!sliding_) return;
    // Only a drag lets the offset decide the value; the value comes from the wanted offset, not
    // from the snapped one.
    value_ = static_cast<int>(track.OffsetToValue(offset));
    if (value_ != before) Change();
}

void TMvSlider::JumpThumb(TSliderJump jump) {
    const auto value = static_cast<int>(JumpValue(jump, value_, minValue_, maxValue_, increment_));
    // SetValue runs only when the jump changes the value.
    if (value != value_) SetValue(value);
}

TSliderJump TMvSlider::HitZone(const QPoint& at) const {
    if (Vertical()) {
        // Vertically, higher values lie toward the top, so a press above the thumb jumps to the
        // next value, as Key_Up does.
        if (at.y() < thumbRect_.Top) return TSliderJump::sjNext;
        if (at.y() >= thumbRect_.Bottom) return TSliderJump::sjPrior;
    } else {
        if (at.x() < thumbRect_.Left) return TSliderJump::sjPrior;
        if (at.x() >= thumbRect_.Right) return TSliderJump::sjNext;
    }
    return TSliderJump::sjNone;
}

bool TMvSlider::OnGroove(const QPoint& at) const {
    const TRect groove = Bounds(rulerOrigin_.X, rulerOrigin_.Y, ruler_.width(), ruler_.height());
    // The groove accepts presses kGrooveGrip pixels beyond it across its thickness: an 8-high
    // horizontal groove takes presses from 3 above it to 3 below it.
    return Contains(Vertical() ? InflateRect(groove, kGrooveGrip, 0) : InflateRect(groove, 0, kGrooveGrip), at);
}

void TMvSlider::TrackStep() {
    // The jump happens only while the pointer is still on the side first pressed; the first call,
    // made from the press, starts the 400 ms repeat.
    if (HitZone(mousePosition_) != startJump_) return;
    JumpThumb(startJump_);
    if (!trackTimer_.isActive()) trackTimer_.start();
}

void TMvSlider::StopTracking() {
    if (!tracking_) return;
    trackTimer_.stop();
    tracking_ = false;
    // Change fires on each value step, while Changed marks the end of a user action: a groove
    // hold, a drag or a key.
    Changed();
}

bool TMvSlider::CanTakeFocus() const { return (focusPolicy() & Qt::ClickFocus) && CanFocus(this); }

void TMvSlider::mousePressEvent(QMouseEvent* event) {
    // Only the left button acts; other buttons are ignored entirely.
    if (event->button() != Qt::LeftButton) return;
    if (CanTakeFocus()) setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    // A press on the thumb starts a drag; a press elsewhere on the groove starts the repeating
    // jump.
    if (Contains(thumbRect_, at)) {
        ThumbPressed(event->button(), at);
    } else if (OnGroove(at) && UserMayChange()) {
        // Qt keeps the mouse for this control until the button is released.
        tracking_ = true;
        mousePosition_ = at;
        startJump_ = HitZone(at);
        // The first jump happens at once, not after the first interval.
        TrackStep();
    }
}

// The second press of a double click does nothing.
void TMvSlider::mouseDoubleClickEvent(QMouseEvent*) {}

void TMvSlider::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A move drags the thumb only with the left button held during a drag; while a groove hold
    // lasts, it just records where the pointer is for TrackStep.
    if ((event->buttons() & Qt::LeftButton) && sliding_)
        ThumbDragged(event->buttons(), at);
    else if (tracking_)
        mousePosition_ = at;
    // Mouse tracking is on, so this runs on every move, pressed or not.
    ShowHandOverThumb(at);
}

void TMvSlider::mouseReleaseEvent(QMouseEvent* event) {
    // A release ends a groove hold and a drag alike.
    StopTracking();
    if (sliding_) ThumbReleased(event->button());
}

void TMvSlider::ThumbPressed(Qt::MouseButton button, const QPoint& at) {
    if (CanTakeFocus()) setFocus(Qt::MouseFocusReason);
    if (button != Qt::LeftButton || !UserMayChange()) return;
    sliding_ = true;
    thumbDown_ = true;
    // The grab point inside the thumb is kept so the thumb does not jump under the pointer:
    // pressing 4 pixels in keeps the thumb's left edge 4 pixels before the pointer.
    hitOffset_ = Vertical() ? at.y() - thumbRect_.Top : at.x() - thumbRect_.Left;
    // Repainted at once to show the pressed state.
    repaint(ToQRect(thumbRect_));
}

void TMvSlider::ThumbDragged(Qt::MouseButtons buttons, const QPoint& at) {
    if (!(buttons & Qt::LeftButton) || !UserMayChange()) return;
    MoveThumbTo((Vertical() ? at.y() : at.x()) - hitOffset_);
}

void TMvSlider::ThumbReleased(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    sliding_ = false;
    thumbDown_ = false;
    repaint(ToQRect(thumbRect_));
    if (UserMayChange()) Changed();
}

void TMvSlider::keyPressEvent(QKeyEvent* event) {
    // A key with any modifier is not handled here and goes on to QWidget.
    constexpr Qt::KeyboardModifiers shiftKeys =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    TSliderJump jump = TSliderJump::sjNone;
    if (!(event->modifiers() & shiftKeys)) {
        switch (event->key()) {
            case Qt::Key_Home:
                jump = TSliderJump::sjHome;
                break;
            case Qt::Key_End:
                jump = TSliderJump::sjEnd;
                break;
            case Qt::Key_Left:
                // Arrow keys act only along the slider's axis; on a vertical slider Up means next.
                if (!Vertical()) jump = TSliderJump::sjPrior;
                break;
            case Qt::Key_Right:
                if (!Vertical()) jump = TSliderJump::sjNext;
                break;
            case Qt::Key_Up:
                if (Vertical()) jump = TSliderJump::sjNext;
                break;
            case Qt::Key_Down:
                if (Vertical()) jump = TSliderJump::sjPrior;
                break;
            default:
                break;
        }
    }
    // Unhandled keys, or any key when the user may not change the value, go to QWidget's default
    // handling.
    if (jump == TSliderJump::sjNone || !UserMayChange()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    JumpThumb(jump);
    // Changed fires for every handled key, even when the jump leaves the value as it was.
    Changed();
}

void TMvSlider::focusInEvent(QFocusEvent*) { ShowFocusChange(); }
void TMvSlider::focusOutEvent(QFocusEvent*) { ShowFocusChange(); }

void TMvSlider::ShowFocusChange() {
    // focused_ caches the last focus state shown, so a repaint happens only when it actually
    // changes.
    if (focused_ == hasFocus()) return;
    focused_ = hasFocus();
    if (options_.testFlag(TSliderOption::soShowFocus)) update();
}

void TMvSlider::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // A disabled control gets no release: a hold or drag ends here.
        if (!isEnabled()) {
            StopTracking();
            if (sliding_) ThumbReleased(Qt::LeftButton);
        }
        update(ToQRect(thumbRect_));
    }
    // A palette change repaints only when the colour follows the parent.
    if (event->type() == QEvent::PaletteChange && color_.ParentColor()) update();
}

void TMvSlider::ShowHandOverThumb(const QPoint& at) {
    const bool over = Contains(thumbRect_, at);
    if (over == handShown_) return;
    handShown_ = over;
    if (over) {
        // A cursor set explicitly on the widget is saved so leaving the thumb restores it;
        // otherwise the cursor is unset and the inherited one returns.
        ownCursor_ = testAttribute(Qt::WA_SetCursor) ? std::optional<QCursor>(cursor()) : std::nullopt;
        setCursor(ScreenCursor(crMvHand));
    } else if (ownCursor_) {
        setCursor(*ownCursor_);
    } else {
        unsetCursor();
    }
}

// Painted off-screen and shown in one step, so the thumb never flickers.
void TMvSlider::paintEvent(QPaintEvent*) {
    QImage image(size(), QImage::Format_RGB32);
    QPainter canvas(&image);
    Paint(canvas);
    canvas.end();
    QPainter(this).drawImage(0, 0, image);
}

void TMvSlider::Paint(QPainter& canvas) {
    TRect r = Bounds(0, 0, width(), height());
    // Any bevel but a lowered one is drawn raised.
    if (bevelStyle_ != TBevelCut::bvNone)
        r = DrawBevel(canvas, r, bevelStyle_ == TBevelCut::bvLowered ? TBevelCut::bvLowered : TBevelCut::bvRaised,
                      kBevelWidth);
    // The fill covers the area inside the bevel.
    canvas.fillRect(ToQRect(r), ToQColor(Color()));
    if (ruler_.width() > 0)
        DrawBitmapTransparent(
            canvas, rulerOrigin_.X, rulerOrigin_.Y, ruler_,
            options_.testFlag(TSliderOption::soRulerOpaque) ? clNone : RulerImage().TransparentColor());
    if (options_.testFlag(TSliderOption::soShowFocus) && focused_)
        DrawFocusRect(canvas, InflateRect(GetWorkRect(), -2, -2));
    if (options_.testFlag(TSliderOption::soShowPoints)) {
        // canvas_ lets DrawPoints, called here or from an OnDrawPoints handler, reach the painter;
        // the guard clears it when painting ends.
        canvas_ = &canvas;
        struct Release {
            QPainter*& canvas;
            ~Release() { canvas = nullptr; }
        } release{canvas_};
        // A handler replaces the default ticks entirely.
        if (OnDrawPoints)
            Fire(OnDrawPoints, this);
        else
            DrawPoints(increment_, kTickLength, kEndTickLength);
    }
    const TBitmap& thumb = ThumbImage();
    const int thumbWidth = ThumbWidth();
    // The second thumb state, the right half of the image, shows while the thumb is pressed or the
    // slider is disabled: an 11-wide thumb is read from x 11.
    const bool second = numThumbStates_ == 2 && (thumbDown_ || !isEnabled());
    DrawBitmapRectTransparent(canvas, thumbRect_.Left, thumbRect_.Top,
                              Bounds(second ? thumbWidth : 0, 0, thumbWidth, thumb.Height()), thumb.Image(),
                              options_.testFlag(TSliderOption::soThumbOpaque) ? clNone : thumb.TransparentColor());
}

void TMvSlider::DrawPoints(int step, int tickLength, int endTickLength) {
    // Outside Paint there is no painter, so calls then draw nothing.
    if (!canvas_ || step < 1) return;
    const TSliderTrack track = Track();
    const TTickSpacing spacing = TickSpacing(int64_t{maxValue_} - minValue_, step, track.rulerLength);
    const QColor pen = ToQColor(clWindowText);
    for (int64_t i = 0; i < spacing.count; ++i) {
        // The last tick is forced onto maxValue, so the end is marked even when the stride does
        // not divide the range.
        const int64_t value = i == spacing.count - 1 ? maxValue_ : minValue_ + i * spacing.stride;
        // Ticks at either end of the range use the longer length.
        const int length = value == minValue_ || value == maxValue_ ? endTickLength : tickLength;
        const int at = track.ValueToOffset(value);
        if (Vertical())
            canvas_->fillRect(pointsRect_.Left, at + ThumbImage().Height() / 2, length, 1, pen);
        else
            canvas_->fillRect(at + ThumbWidth() / 2, pointsRect_.Top, 1, length, pen);
    }
}

}  // namespace mv
