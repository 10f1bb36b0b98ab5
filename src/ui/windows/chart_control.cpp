/*
 * Draws TChart's 3D box in the view's background pass, so it lies under the chart's lines. Both
 * setters store only a changed value and repaint the viewport, and each paint reads the two
 * fields.
 */
#include "ui/windows/chart_control.h"

#include <QPainter>
#include <algorithm>

namespace mv {

TChart::TChart(QWidget* parent) : QChartView(parent) {
    // The box is drawn under the chart, so the chart itself is see-through.
    chart()->setBackgroundVisible(false);
    setBackgroundBrush(Qt::white);
    setRenderHint(QPainter::Antialiasing);
}

void TChart::SetView3D(bool view3D) {
    if (view3D_ == view3D) return;
    view3D_ = view3D;
    viewport()->update();
}

void TChart::SetChart3DPercent(int percent) {
    // Out-of-range values are pinned before the no-change test: 0 becomes 1 and 250 becomes 100.
    percent = std::clamp(percent, 1, 100);
    if (chart3DPercent_ == percent) return;
    chart3DPercent_ = percent;
    viewport()->update();
}

void TChart::drawBackground(QPainter* painter, const QRectF& rect) {
    QChartView::drawBackground(painter, rect);
    if (!view3D_) return;
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    // Example: a 500 x 300 plot at 15 per cent gives a depth of 300 * 15 / 200 = 22.5 pixels. The
    // front keeps the plot's bottom-left corner, and the back sits that far right and up, touching
    // the plot's top-right corner.
    const qreal depth = std::min(plot.width(), plot.height()) * chart3DPercent_ / 200.0;
    const QRectF front = plot.adjusted(0, depth, -depth, 0);
    const QRectF back = front.translated(depth, -depth);
    painter->save();
    painter->setPen(QPen(QColor(128, 128, 128), 1));
    painter->setBrush(QColor(236, 236, 236));
    painter->drawRect(back);
    painter->setBrush(QColor(212, 212, 212));
    painter->drawPolygon(QPolygonF{front.bottomLeft(), front.bottomRight(), back.bottomRight(), back.bottomLeft()});
    painter->drawPolygon(QPolygonF{front.topLeft(), front.bottomLeft(), back.bottomLeft(), back.topLeft()});
    painter->restore();
}

}  // namespace mv
