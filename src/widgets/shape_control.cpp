/*
 * Draws a one-pixel outline by filling the whole widget with the pen colour and then the area
 * inset by one pixel with the brush colour; each setter repaints only when the colour actually
 * changes.
 */
#include "widgets/shape_control.h"

#include <QPainter>

namespace mv {

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(TColor color) {
    if (brushColor_ == color) return;
    brushColor_ = color;
    update();
}

void TShape::SetPenColor(TColor color) {
    if (penColor_ == color) return;
    penColor_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    canvas.fillRect(rect(), ToQColor(penColor_));
    canvas.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(brushColor_));
}

}  // namespace mv
