/*
 * Keeps mouseInControl_ in step with the cursor: enter and leave events set it directly, while
 * showing the control or changing its enabled state recomputes it from the cursor's position
 * through UpdateTracking. Each change goes through SetMouseInControl, so MouseEnter and MouseLeave
 * fire only when the state actually flips.
 */
#include "widgets/graphic_control.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>

#include "widgets/app_utils.h"

namespace mv {

TMvGraphicControl::TMvGraphicControl(QWidget* parent) : QWidget(parent) {}

void TMvGraphicControl::SetMouseInControl(bool inside) {
    if (mouseInControl_ == inside) return;
    mouseInControl_ = inside;
    inside ? MouseEnter() : MouseLeave();
}

void TMvGraphicControl::UpdateTracking() {
    const QPoint cursor = QCursor::pos();
    // Qt's widgetAt returns the deepest widget at the point, so a child or another window over the
    // cursor makes this false even inside rect().
    const bool under = isVisible() && rect().contains(mapFromGlobal(cursor)) && QApplication::widgetAt(cursor) == this;
    SetMouseInControl(isEnabled() && under && IsForegroundTask());
}

void TMvGraphicControl::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (!mouseInControl_ && isEnabled() && IsForegroundTask()) SetMouseInControl(true);
}

void TMvGraphicControl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (mouseInControl_ && isEnabled() && !HoldsTracking()) SetMouseInControl(false);
}

void TMvGraphicControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) UpdateTracking();
}

void TMvGraphicControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateTracking();
}

}  // namespace mv
