/*
 * Sends every event through a try block, so an exception that escapes a handler ends there. EAbort
 * is dropped silently, and any other std::exception passes its message to OnException, which by
 * default shows a critical message box.
 */
#include "widgets/application.h"

#include <QMessageBox>
#include <exception>

#include "support/silent_abort.h"

namespace mv {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    OnException = [](const std::string& message) {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                              QString::fromStdString(message));
    };
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        if (OnException) OnException(e.what());
    }
    // This line is reached only after a caught exception, and the event then counts as handled.
    return true;
}

}  // namespace mv
