#pragma once
// A plain rectangle of the windows: a fill colour inside a one-pixel outline.
// Windows use it for colour bars, shadows behind panels and frames behind
// borderless edit boxes.
#include <QWidget>

#include "widgets/colors.h"

namespace mv {

class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr);

    TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor color);
    TColor PenColor() const { return penColor_; }
    void SetPenColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor brushColor_ = clWhite;
    TColor penColor_ = clBlack;
};

}  // namespace mv
