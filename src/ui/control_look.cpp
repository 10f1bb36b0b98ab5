/*
 * Builds fonts from the application's default font and recolours a control's text by editing a
 * copy of its palette, which is then set back on the control.
 */
#include "ui/control_look.h"

#include <QApplication>
#include <QPalette>

namespace mv {

QFont PixelFont(int pixels, bool bold, const QString& family, bool italic) {
    QFont font = QApplication::font();
    if (!family.isEmpty()) font.setFamilies({family});
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void SetTextColour(QWidget* control, TColor colour) {
    QPalette palette = control->palette();
    const QColor colourValue = ToQColor(colour);
    // All three text roles get the colour, so labels (WindowText), edits and grids (Text) and
    // buttons (ButtonText) look alike.
    palette.setColor(QPalette::WindowText, colourValue);
    palette.setColor(QPalette::Text, colourValue);
    palette.setColor(QPalette::ButtonText, colourValue);
    control->setPalette(palette);
}

}  // namespace mv
