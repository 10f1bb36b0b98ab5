/*
 * Answers whether this program has the active window, sounds the system beep, and shows the "not
 * yet implemented" notice before ending the operation through Abort.
 */
#include "widgets/app_utils.h"

#include <QApplication>
#include <QMessageBox>

#include "support/silent_abort.h"

namespace mv {

bool IsForegroundTask() { return QApplication::activeWindow() != nullptr; }

void DefaultBeep() { QApplication::beep(); }

// Every stacked override cursor is popped first, so the message box does not appear under a busy
// cursor.
void NotImplemented() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                             QStringLiteral("Function not yet implemented"));
    Abort();
}

}  // namespace mv
