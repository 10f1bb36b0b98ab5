/*
 * Shows a TDIB in a widget. PictureRect works out the target rectangle from the picture size, an
 * optional view size, the stretch flags and the client size. paintEvent passes that rectangle to
 * TDIB::Draw. Every setter stores its value and repaints through ChangeAndRepaint. Negative view
 * sizes are stored as 0.
 */
#include "widgets/dib_paint_box.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "widgets/repaint_on_change.h"

namespace mv {
namespace {

// The largest size of the same proportions inside the client, in single precision as the control always did.
QSize Fitted(QSize size, QSize client) {
    // One scale serves both sides, taken from the tighter one. Example: 200x100 into 100x100 gives
    // s = min(0.5, 1.0) = 0.5, so 100x50.
    const float s = std::min(static_cast<float>(client.width()) / static_cast<float>(size.width()),
                             static_cast<float>(client.height()) / static_cast<float>(size.height()));
    return {static_cast<int>(std::nearbyint(static_cast<float>(size.width()) * s)),
            static_cast<int>(std::nearbyint(static_cast<float>(size.height()) * s))};
}

}  // namespace

TDibPaintBox::TDibPaintBox(QWidget* parent) : QWidget(parent) { resize(105, 105); }

void TDibPaintBox::SetAutoStretch(bool value) { ChangeAndRepaint(*this, autoStretch_, value); }
void TDibPaintBox::SetCenter(bool value) { ChangeAndRepaint(*this, center_, value); }
void TDibPaintBox::SetKeepAspect(bool value) { ChangeAndRepaint(*this, keepAspect_, value); }
void TDibPaintBox::SetStretch(bool value) { ChangeAndRepaint(*this, stretch_, value); }
void TDibPaintBox::SetViewWidth(int value) { ChangeAndRepaint(*this, viewWidth_, std::max(value, 0)); }
void TDibPaintBox::SetViewHeight(int value) { ChangeAndRepaint(*this, viewHeight_, std::max(value, 0)); }

void TDibPaintBox::SetDIB(const TDIB& dib) {
    dib_ = dib;
    update();
}

QRect TDibPaintBox::PictureRect() const {
    if (dib_.Empty()) return {};
    const QSize client = size();
    const bool viewSize = viewWidth_ > 0 || viewHeight_ > 0;
    QSize base(dib_.Width(), dib_.Height());
    // Each view side above 0 replaces that side of the picture, so one can be set alone.
    if (viewSize) base = {viewWidth_ > 0 ? viewWidth_ : base.width(), viewHeight_ > 0 ? viewHeight_ : base.height()};
    QSize shown = base;
    if (autoStretch_) {
        // AutoStretch only shrinks; a picture that already fits keeps its size.
        if (base.width() > client.width() || base.height() > client.height()) shown = Fitted(base, client);
    } else if (!viewSize && stretch_) {
        shown = keepAspect_ ? Fitted(base, client) : client;
    }
    if (!center_) return {QPoint(0, 0), shown};
    // Example: 300x200 with AutoStretch in 100x100 becomes 100x67 (200 x 1/3 rounds to 67), placed
    // at (0, 16). A picture larger than the client gets negative offsets.
    return {QPoint((client.width() - shown.width()) / 2, (client.height() - shown.height()) / 2), shown};
}

void TDibPaintBox::paintEvent(QPaintEvent*) {
    if (dib_.Empty()) return;
    QPainter painter(this);
    dib_.Draw(painter, PictureRect());
}

}  // namespace mv
