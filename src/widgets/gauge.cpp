/*
 * A progress bar: each setter passes through ChangeAndRepaint, and painting draws a one-pixel
 * black border, a white inside, and a ForeColor share of the inside in proportion to Progress over
 * MaxValue, clamped to the range 0 to 1.
 */
#include "widgets/gauge.h"

#include <QPainter>
#include <algorithm>

namespace mv {

TGauge::TGauge(QWidget* parent) : QWidget(parent) {}

void TGauge::SetMaxValue(int64_t value) { ChangeAndRepaint(*this, maxValue_, value); }
void TGauge::SetProgress(int64_t value) { ChangeAndRepaint(*this, progress_, value); }
void TGauge::SetVertical(bool vertical) { ChangeAndRepaint(*this, vertical_, vertical); }
void TGauge::SetForeColor(TColor color) { ChangeAndRepaint(*this, foreColor_, color); }

void TGauge::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    canvas.fillRect(rect(), ToQColor(clBlack));
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    canvas.fillRect(inside, ToQColor(clWhite));
    // A MaxValue of zero or less always shows an empty bar, whatever the progress.
    if (maxValue_ <= 0) return;
    const double part = std::clamp(static_cast<double>(progress_) / static_cast<double>(maxValue_), 0.0, 1.0);
    QRect filled = inside;
    if (vertical_)
        filled.setTop(inside.bottom() + 1 - static_cast<int>(inside.height() * part));
    else
        filled.setWidth(static_cast<int>(inside.width() * part));
    // A part of 0 gives a width or height of 0, which is invalid and draws nothing.
    if (filled.isValid()) canvas.fillRect(filled, ToQColor(foreColor_));
}

}  // namespace mv
