#pragma once
// A control's background colour: its own, or while ParentColor holds, the
// colour its parent paints with (taken through Qt's palette inheritance).
#include <QWidget>

#include "widgets/colors.h"

namespace mv {

class TControlColor {
public:
    explicit TControlColor(TColor color) : color_(color) {}

    TColor Value(const QWidget& control) const {
        return parentColor_ ? ToTColor(control.palette().color(QPalette::Active, QPalette::Window)) : color_;
    }
    bool ParentColor() const { return parentColor_; }

    // Each returns whether the colour may have changed. An own colour ends ParentColor.
    bool Set(TColor color) {
        if (color == color_ && !parentColor_) return false;
        color_ = color;
        parentColor_ = false;
        return true;
    }
    bool SetParentColor(bool parentColor) {
        if (parentColor == parentColor_) return false;
        parentColor_ = parentColor;
        return true;
    }

private:
    TColor color_;
    bool parentColor_ = true;
};

}  // namespace mv
