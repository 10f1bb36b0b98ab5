/*
 * Builds the up-down control from two private arrow buttons, each painting a button face with a
 * centred glyph that sinks one pixel while held. The owning widget splits its height between the
 * buttons on every resize. It turns each press or auto-repeat into a Step, which calls OnClick
 * unless a step is already running.
 */
#include "widgets/up_down.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <algorithm>

#include "widgets/disabled_bitmap.h"
#include "widgets/qt_rect.h"
#include "widgets/speed_button.h"
#include "widgets/spin_button.h"
#include "widgets/transparent_draw.h"

namespace mv {
namespace {

// One arrow: a raised button face with a triangle, sunk while pressed.
class UpDownArrow : public QAbstractButton {
public:
    UpDownArrow(QWidget* parent, const QImage& glyph)
        : QAbstractButton(parent), glyph_(WithTransparentColor(glyph, clDefault)) {
        // NoFocus keeps a click on an arrow from moving keyboard focus onto it.
        setFocusPolicy(Qt::NoFocus);
        setAutoRepeat(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter canvas(this);
        canvas.fillRect(rect(), ToQColor(clBtnFace));
        DrawButtonFrame(canvas, FromQRect(rect()), isDown(), false, TButtonStyle::bsAutoDetect);
        // Pressed, the glyph moves one pixel right and down with the sunken frame; a 7x4 glyph in
        // a 15x10 arrow is drawn at (4, 3), or (5, 4) while held.
        const int shift = isDown() ? 1 : 0;
        const int x = (width() - glyph_.width()) / 2 + shift;
        const int y = (height() - glyph_.height()) / 2 + shift;
        if (isEnabled())
            canvas.drawImage(x, y, glyph_);
        else
            ImageListDrawDisabled(canvas, glyph_, x, y, clBtnHighlight, clBtnShadow, true);
    }

private:
    QImage glyph_;
};

}  // namespace

TMvUpDown::TMvUpDown(QWidget* parent)
    : QWidget(parent), up_(new UpDownArrow(this, SpinUpGlyph())), down_(new UpDownArrow(this, SpinDownGlyph())) {
    setFixedWidth(StandardWidth());
    // pressed() comes at the press and at every repeat while held.
    connect(up_, &QAbstractButton::pressed, this, [this] { Step(TUDBtnType::btNext); });
    connect(down_, &QAbstractButton::pressed, this, [this] { Step(TUDBtnType::btPrev); });
}

int TMvUpDown::StandardWidth() { return std::min(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), 15); }

void TMvUpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The lower arrow takes any odd pixel: a height of 21 gives the upper arrow 10 and the lower
    // 11.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

void TMvUpDown::Step(TUDBtnType button) {
    if (stepping_ || !OnClick) return;
    // The rollback clears stepping_ again however OnClick leaves, so only presses arriving during
    // the handler are dropped.
    const QScopedValueRollback<bool> busy(stepping_, true);
    OnClick(this, button);
}

}  // namespace mv
