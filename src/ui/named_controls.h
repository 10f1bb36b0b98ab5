#pragma once
// Controls made with their names at their places, as the windows lay them out.
#include <QLabel>
#include <QRect>

#include "widgets/speed_button.h"

namespace mv {

QLabel* MakeLabel(QWidget* parent, const char* name, QRect place);
// A speed button with its picture left of the caption.
TMvSpeedButton* MakeButton(QWidget* parent, const char* name, QRect place);

}  // namespace mv
