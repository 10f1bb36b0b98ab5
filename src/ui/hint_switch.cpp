#include "ui/hint_switch.h"

#include <QEvent>

namespace mv {

void THintSwitch::SetShowHint(QWidget* control, bool show) {
    // Installing again is harmless: Qt keeps a filter once per object.
    if (show)
        control->removeEventFilter(this);
    else
        control->installEventFilter(this);
}

bool THintSwitch::eventFilter(QObject*, QEvent* event) { return event->type() == QEvent::ToolTip; }

}  // namespace mv
