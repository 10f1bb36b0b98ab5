#pragma once
// Fonts by pixel size and text colours, as the windows give them to their controls.
#include <QFont>
#include <QString>
#include <QWidget>

#include "widgets/colors.h"

namespace mv {

// The application's font at `pixels` pixels; a family, when given, replaces its face.
QFont PixelFont(int pixels, bool bold = false, const QString& family = {}, bool italic = false);
// The colour Qt's own controls (labels, edits, grids) write their text in.
void SetTextColour(QWidget* control, TColor colour);

}  // namespace mv
