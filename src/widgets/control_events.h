#pragma once
// The mouse and key events the controls offer, as callbacks taking the sender
// first, and the click rule they share.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

#include "widgets/notify_event.h"

namespace mv {

// Button, held buttons, modifiers and position all come with the event.
using TMouseEvent = std::function<void(QObject* sender, const QMouseEvent& event)>;
// A handler that sets key to 0 keeps the control from acting on it.
using TKeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
using TKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;

inline void FireMouse(const TMouseEvent& event, QObject* sender, const QMouseEvent& mouse) {
    if (event) event(sender, mouse);
}

// A click is a left press on the control and the release of that press inside
// it; the second press of a double click starts none.
class TClickTracker {
public:
    void Pressed(const QMouseEvent& event) {
        if (event.button() == Qt::LeftButton) pressed_ = true;
    }
    void DoubleClicked() { pressed_ = false; }
    // True when this release makes a click.
    bool Released(const QMouseEvent& event, const QWidget& control) {
        if (event.button() != Qt::LeftButton || !pressed_) return false;
        pressed_ = false;
        return control.rect().contains(event.position().toPoint());
    }

private:
    bool pressed_ = false;
};

}  // namespace mv
