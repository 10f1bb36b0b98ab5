/*
 * Moves its event filter whenever the hooked control changes. The filter runs BeforeMessage, then
 * delivers the event itself so that AfterMessage follows the control's own handling.
 */
#include "widgets/window_hook.h"

#include <QCoreApplication>

namespace mv {

void TMvWindowHook::SetWinControl(QWidget* control) {
    if (control_ == control) return;
    if (control_) control_->removeEventFilter(this);
    control_ = control;
    if (control_) control_->installEventFilter(this);
}

bool TMvWindowHook::eventFilter(QObject* watched, QEvent* event) {
    if (delivering_ || !active_ || watched != control_) return false;
    bool handled = false;
    if (BeforeMessage) BeforeMessage(watched, event, handled);
    if (handled) return true;
    if (!AfterMessage) return false;
    // A destroyed control must not be touched after its own handling.
    const QPointer<QObject> alive(watched);
    // While set, the filter lets the re-sent event pass straight through instead of hooking it a
    // second time.
    delivering_ = true;
    QCoreApplication::sendEvent(watched, event);
    delivering_ = false;
    if (alive && active_) AfterMessage(watched, event, handled);
    return true;
}

}  // namespace mv
