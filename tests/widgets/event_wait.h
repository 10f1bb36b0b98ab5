#pragma once
// Waiting in a test for what another thread or a timer of the GUI thread
// brings about: events are handled until the condition holds. The deadline
// only turns a fault into a failure instead of a hang.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

namespace mv::test {

inline bool ProcessEventsUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(20000);
    QTimer wakeUp;  // the condition may change without an event of its own
    wakeUp.start(2);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace mv::test
