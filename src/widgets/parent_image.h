#pragma once
// See-through controls paint what lies behind them first.
#include <QPainter>
#include <QWidget>

namespace mv {

// Paints into `dest`, in the control's coordinates, its parent's own picture
// and every visible sibling below the control in stacking order that overlaps
// it. Nothing without a control or a parent.
void CopyParentImage(const QWidget* control, QPainter& dest);

}  // namespace mv
