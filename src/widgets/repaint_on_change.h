#pragma once
// A control's look setter ignores an unchanged value; a changed one is stored
// and the control repainted later.
#include <QWidget>

namespace mv {

template <typename T>
void ChangeAndRepaint(QWidget& control, T& field, T value) {
    if (field == value) return;
    field = value;
    control.update();
}

}  // namespace mv
