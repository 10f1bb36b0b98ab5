#include "widgets/bevel_control.h"

#include <QPainter>

#include "widgets/qt_rect.h"
#include "widgets/speed_button.h"

namespace mv {

// Only a drawing: clicks pass to what lies under it.
TBevel::TBevel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void TBevel::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    Frame3D(canvas, FromQRect(rect()), clBtnShadow, clBtnHighlight);
}

}  // namespace mv
