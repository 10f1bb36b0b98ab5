#pragma once
// Mouse clicks and key presses on the list controls, in client coordinates.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "widgets/scroll_window.h"

namespace mv::test {

inline void ClickClient(TMvScrollWindow& control, QPoint clientPoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                        Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = clientPoint + control.ClientRect().topLeft();
    QMouseEvent press(QEvent::MouseButtonPress, at, control.mapToGlobal(at), button, button, modifiers);
    QCoreApplication::sendEvent(&control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, control.mapToGlobal(at), button, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(&control, &release);
}

inline void PressKey(QWidget& control, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Characters without a key of their own come as their upper case code.
    if (key == 0 && !text.isEmpty()) key = text.at(0).toUpper().unicode();
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&control, &event);
}

}  // namespace mv::test
