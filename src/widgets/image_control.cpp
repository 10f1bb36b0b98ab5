/*
 * Canvas creates the picture on first use as a white RGB32 image of the widget's current size;
 * paintEvent draws it at the top-left only once it exists.
 */
#include "widgets/image_control.h"

#include <QMouseEvent>
#include <QPainter>

namespace mv {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

QImage& TImage::Canvas() {
    if (picture_.isNull()) {
        picture_ = QImage(size(), QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
    return picture_;
}

void TImage::paintEvent(QPaintEvent*) {
    if (!picture_.isNull()) QPainter(this).drawImage(0, 0, picture_);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) { FireMouse(OnMouseUp, this, *event); }

}  // namespace mv
