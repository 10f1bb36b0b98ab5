/*
 * Builds a see-through control's backdrop: clipped to the control's size, it renders the parent's
 * own picture, then each visible sibling earlier in the parent's children that overlaps the
 * control.
 */
#include "widgets/parent_image.h"

#include <QObject>

namespace mv {

void CopyParentImage(const QWidget* control, QPainter& dest) {
    if (!control || !control->parentWidget()) return;
    QWidget* parent = control->parentWidget();
    const QRect bounds = control->geometry();
    dest.save();
    dest.setClipRect(QRect(QPoint(0, 0), bounds.size()), Qt::IntersectClip);
    // The parent alone: its background and its own painting, no children.
    parent->render(&dest, QPoint(0, 0), QRegion(bounds), QWidget::DrawWindowBackground);
    for (QObject* child : parent->children()) {
        // A parent's child widgets lie in stacking order, bottom first, so the loop stops at the
        // control and paints only those below it.
        if (child == control) break;
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || !sibling->isVisible() || sibling->isWindow() || !sibling->geometry().intersects(bounds))
            continue;
        const QRect overlap = sibling->geometry().intersected(bounds);
        sibling->render(&dest, overlap.topLeft() - bounds.topLeft(), QRegion(overlap.translated(-sibling->pos())));
    }
    dest.restore();
}

}  // namespace mv
