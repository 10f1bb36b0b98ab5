/*
 * Draws and drives the spin edit's two-half arrow button. A left press finds the half under the
 * mouse with HalfAt, fires that half's handler at once and starts one repeat timer at 400 ms.
 * RepeatTick then drops the interval to 100 ms and steps for as long as the press lasts. Dragging
 * can press again only the half the press began on, and a release or window deactivation ends it
 * all through EndPress. Painting keeps one cached picture per state, rebuilt when a glyph, the
 * enabled state or the size changes, and copies the one for pressed_ to the screen.
 */
#include "widgets/spin_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>
#include <initializer_list>

#include "support/numeric.h"
#include "widgets/focus_utils.h"
#include "widgets/transparent_draw.h"

namespace mv {
namespace {

constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 100;

// Rows run from the apex: up fills rows 1 to 3 going down, down fills rows 4 to 2 going up, each
// centred on columns 2 and 3.
QImage Triangle(bool up) {
    QImage image(6, 6, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Index 1 is the white that glyph drawing treats as transparent; only the triangle gets index
    // 0.
    image.fill(1);
    for (int row = 0; row < 3; ++row) {  // from the apex: 2, 4 and 6 pixels wide
        const int y = up ? 1 + row : 4 - row;
        for (int x = 2 - row; x <= 3 + row; ++x) image.setPixel(x, y, 0);
    }
    return image;
}

// A pen line of width 1 that leaves out its end point, pixel for pixel, so the
// button's edges meet exactly where they should.
void Line(QImage& image, QPoint from, QPoint to, TColor color) {
    // A Bresenham walk; the loop stops on reaching the end point before plotting it. Example:
    // (0,0) to (3,1) plots (0,0), (1,0) and (2,1) only.
    const QRgb rgb = ToQRgb(color);
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1;
    const int sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    while (x != to.x() || y != to.y()) {
        // Points off the image are skipped but still walked, so lines may start or end outside it.
        if (image.valid(x, y)) image.setPixel(x, y, rgb);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Polyline(QImage& image, std::initializer_list<QPoint> points, TColor color) {
    // Each segment leaves out its end, so a shared corner is plotted once, by the next segment; a
    // closed outline's start is plotted by its first segment.
    for (auto it = points.begin(); it + 1 != points.end(); ++it) Line(image, it[0], it[1], color);
}

void DrawGlyph(QPainter& canvas, const TBitmap& glyph, int x, int y) {
    DrawBitmapTransparent(canvas, x, y, glyph.Image(), glyph.TransparentColor());
}

}  // namespace

QImage SpinUpGlyph() { return Triangle(true); }
QImage SpinDownGlyph() { return Triangle(false); }

void FocusIfTabStop(QWidget* control) {
    // Does nothing for null, for a control that Tab skips, for one that cannot take focus now, or
    // for one that already has it.
    if (!control || !(control->focusPolicy() & Qt::TabFocus) || !CanFocus(control) || control->hasFocus()) return;
    control->setFocus(Qt::OtherFocusReason);
}

TMvSpinButton::TMvSpinButton(QWidget* parent) : QWidget(parent) {
    resize(20, 20);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Any change to either glyph invalidates all three cached pictures.
    const auto stale = [this] {
        picturesStale_ = true;
        update();
    };
    upGlyph_.OnChange = stale;
    downGlyph_.OnChange = stale;
    upGlyph_.Assign(SpinUpGlyph());
    downGlyph_.Assign(SpinDownGlyph());
}

TMvSpinButton::~TMvSpinButton() = default;

void TMvSpinButton::SetUpGlyph(const QImage& picture) { SetGlyph(upGlyph_, picture, SpinUpGlyph()); }
void TMvSpinButton::SetDownGlyph(const QImage& picture) { SetGlyph(downGlyph_, picture, SpinDownGlyph()); }

void TMvSpinButton::SetGlyph(TBitmap& glyph, const QImage& picture, const QImage& builtIn) {
    // A null or zero-sized picture brings back the built-in triangle.
    const bool empty = picture.isNull() || picture.width() == 0 || picture.height() == 0;
    glyph.Assign(empty ? builtIn : picture);
}

TSpinButtonState TMvSpinButton::HalfAt(const QPoint& point) const {
    // y <= H - (H / W) * x, multiplied out by W so that no division is needed.
    const int64_t w = width();
    const int64_t h = height();
    // 64-bit products avoid overflow. Example, 20 x 20: (5,10) gives 200 <= 300, so top; (15,10)
    // gives 200 <= 100 false, so bottom.
    return point.y() * w <= h * w - h * point.x() ? TSpinButtonState::sbTopDown : TSpinButtonState::sbBottomDown;
}

void TMvSpinButton::SetPressed(TSpinButtonState state) {
    if (pressed_ == state) return;
    pressed_ = state;
    repaint();
}

void TMvSpinButton::Click(TSpinButtonState half) {
    Fire(half == TSpinButtonState::sbTopDown ? OnTopClick : OnBottomClick, this);
    // A handler may end the press, for example through a dialog that deactivates the window; the
    // pressed look is then cleared here.
    if (!leftDown_) SetPressed(TSpinButtonState::sbNotDown);
}

void TMvSpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Set even when disabled, so the release is still paired with this press.
    leftDown_ = true;
    if (!isEnabled()) return;
    FocusIfTabStop(focusControl_);
    if (pressed_ == TSpinButtonState::sbNotDown) {
        // Cleared before the click so the check below can tell whether the press survived the
        // handler.
        dragStart_ = TSpinButtonState::sbNotDown;
        pressed_ = HalfAt(event->position().toPoint());
        Click(pressed_);
        if (pressed_ != dragStart_) {
            dragStart_ = pressed_;
            repaint();
        }
        // A click that ended the press (the button was let go meanwhile) leaves nothing to repeat.
        if (pressed_ != TSpinButtonState::sbNotDown) {
            if (!repeatTimer_) {
                repeatTimer_ = std::make_unique<QTimer>();
                connect(repeatTimer_.get(), &QTimer::timeout, this, [this] { RepeatTick(); });
            }
            repeatTimer_->setInterval(kFirstRepeatMs);
            repeatTimer_->start();
        }
    }
    dragging_ = true;
}

// The second press of a double click steps like any press.
void TMvSpinButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TMvSpinButton::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPoint point = event->position().toPoint();
    // Both edges count as inside, so x equal to width still presses.
    const bool inside = point.x() >= 0 && point.x() <= width() && point.y() >= 0 && point.y() <= height();
    // Only the half the press began on presses again when the mouse comes back.
    SetPressed(inside && HalfAt(point) == dragStart_ ? dragStart_ : TSpinButtonState::sbNotDown);
}

void TMvSpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    EndPress();
}

// A release ends the press wherever it happens; so does losing the window's
// activation (a dialog opened by a click takes the mouse, and the release
// never comes here).
void TMvSpinButton::EndPress() {
    leftDown_ = false;
    dragging_ = false;
    dragStart_ = TSpinButtonState::sbNotDown;
    SetPressed(TSpinButtonState::sbNotDown);
    if (repeatTimer_) repeatTimer_->stop();
}

void TMvSpinButton::RepeatTick() {
    // The first tick switches to the fast rate, even when it steps nothing.
    repeatTimer_->setInterval(kRepeatMs);
    if (pressed_ == TSpinButtonState::sbNotDown || !leftDown_) return;
    try {
        Click(pressed_);
    } catch (...) {
        // Stopped before rethrowing, so a failing handler does not fire again every 100 ms.
        repeatTimer_->stop();
        throw;
    }
}

bool TMvSpinButton::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && leftDown_) EndPress();
    return QWidget::event(event);
}

void TMvSpinButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        picturesStale_ = true;
        update();
    }
}

void TMvSpinButton::paintEvent(QPaintEvent*) {
    // A disabled button stops following the mouse.
    if (!isEnabled()) dragging_ = false;
    // All three pictures share one size, so the first one stands in for all of them.
    if (picturesStale_ || pictures_[0].size() != size()) {
        for (const TSpinButtonState state :
             {TSpinButtonState::sbNotDown, TSpinButtonState::sbTopDown, TSpinButtonState::sbBottomDown})
            pictures_[size_t(state)] = DrawPicture(state);
    }
    picturesStale_ = false;
    // The enum's order matches the array's index order.
    QPainter(this).drawImage(0, 0, pictures_[size_t(pressed_)]);
}

QImage TMvSpinButton::DrawPicture(TSpinButtonState state) const {
    const int w = width();
    const int h = height();
    QImage image(size(), QImage::Format_RGB32);
    // A zero-sized button gives a null image, which is returned undrawn.
    if (image.isNull()) return image;
    const bool top = state == TSpinButtonState::sbTopDown;
    const bool bottom = state == TSpinButtonState::sbBottomDown;
    image.fill(ToQColor(clBtnFace));
    Polyline(image, {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}}, clWindowFrame);
    // The diagonal runs from just past the bottom-left corner to just past the top-right corner;
    // the out-of-image ends are clipped.
    Line(image, {-1, h}, {w, -1}, clWindowFrame);
    // The bevel's colours swap when a half is pressed, so that half looks sunken.
    Polyline(image, {{1, h - 4}, {1, 1}, {w - 3, 1}}, top ? clBtnShadow : clBtnHighlight);
    if (!top) Line(image, {1, h - 3}, {w - 2, 0}, clBtnShadow);
    Polyline(image, {{2, h - 2}, {w - 2, h - 2}, {w - 2, 1}}, bottom ? clBtnHighlight : clBtnShadow);
    Line(image, {2, h - 2}, {w - 1, 1}, bottom ? clBtnShadow : clBtnHighlight);
    {
        QPainter canvas(&image);
        // Example, 20 x 20 with 6 x 6 glyphs: the up glyph sits at (3,3), or (4,4) while pressed;
        // the down glyph sits at (11,11).
        const int shift = top ? 2 : 1;
        DrawGlyph(canvas, upGlyph_, int(Round(w / 4.0L - upGlyph_.Width() / 2.0L)) + shift,
                  int(Round(h / 4.0L - upGlyph_.Height() / 2.0L)) + shift);
        DrawGlyph(canvas, downGlyph_, int(Round(3 * w / 4.0L - downGlyph_.Width() / 2.0L)) - 1,
                  int(Round(3 * h / 4.0L - downGlyph_.Height() / 2.0L)) - 1);
    }
    // Drawn after the glyphs, so this shadow line lies over them.
    if (bottom) Line(image, {3, h - 2}, {w - 1, 2}, clBtnShadow);
    return image;
}

}  // namespace mv
