/*
 * Builds a label or a speed button with its object name and geometry already set on the parent;
 * the button gets its glyph left of its caption.
 */
#include "ui/named_controls.h"

namespace mv {

QLabel* MakeLabel(QWidget* parent, const char* name, QRect place) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

TMvSpeedButton* MakeButton(QWidget* parent, const char* name, QRect place) {
    auto* button = new TMvSpeedButton(parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->SetLayout(TButtonLayout::blGlyphLeft);
    return button;
}

}  // namespace mv
