#pragma once
// Keyboard focus as the controls share it: whether a control can take the
// focus, the dotted focus frame, and the caption's accelerator key that moves
// the focus to a control.
#include <QEvent>
#include <QPainter>
#include <QString>
#include <QWidget>

#include "support/rect.h"

namespace mv {

// Shown and enabled, its parents included.
bool CanFocus(const QWidget* control);

// The dotted frame: every other pixel of the rectangle's edge inverted, so
// drawing it twice takes it away.
void DrawFocusRect(QPainter& canvas, const TRect& rect);

// The Alt+letter key of a caption whose letter follows "&" ("&&" is a plain
// "&"). It works while the owner's window is active and the owner is shown
// and enabled; the owner's event() sees it as QEvent::Shortcut.
class TAccelerator {
public:
    // Takes the caption's key for owner, or gives it up when not active or
    // when the caption has none.
    void Update(QWidget& owner, const QString& caption, bool active);
    bool IsMine(const QEvent* event) const;

private:
    int id_ = 0;
};

}  // namespace mv
