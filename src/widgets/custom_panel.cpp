/*
 * Paints a panel as an outer bevel, a border ring in the panel colour and an inner bevel, then
 * fills what is left with the panel colour. Setters for the bevels and border go through
 * FrameChanged. FrameChanged sets the contents margins to FrameWidth, re-docks the children and
 * repaints. Size changes re-dock the children through AlignControls. Font and palette changes
 * reach descendants through FontChanged.
 */
#include "widgets/custom_panel.h"

#include <QEvent>
#include <QPainter>

#include "widgets/control_align.h"
#include "widgets/qt_rect.h"
#include "widgets/speed_button.h"

namespace mv {
namespace {

// The border between the bevels, in the panel's own colour.
TRect DrawColorFrame(QPainter& canvas, TRect rect, TColor color, int width) {
    // Each pass draws one ring with both edges in the panel colour and carries on with the
    // rectangle Frame3D returns; a width of 0 returns rect untouched.
    for (int line = 0; line < width; ++line) rect = Frame3D(canvas, rect, color, color);
    return rect;
}

}  // namespace

TCustomPanel::TCustomPanel(QWidget* parent) : QWidget(parent) {
    resize(185, 41);
    // Qt does not erase the background first; paintEvent covers the frame and fills the rectangle
    // inside it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With the defaults (raised outer bevel, no inner bevel, width 1, border 0) this is 1.
    const int frame = FrameWidth();
    setContentsMargins(frame, frame, frame, frame);
}

void TCustomPanel::SetColor(TColor color) {
    if (color_ == color) return;
    color_ = color;
    // ColorChanged only runs on a real change; its default just repaints.
    ColorChanged();
}

TColor TCustomPanel::FontColor() const { return ToTColor(palette().color(QPalette::Active, QPalette::WindowText)); }

void TCustomPanel::SetFontColor(TColor color) {
    QPalette colors = palette();
    // Setting without a colour group changes every group; setPalette then sends a PaletteChange,
    // which changeEvent turns into FontChanged.
    colors.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(colors);
}

void TCustomPanel::ChangeFrame(TBevelCut& field, TBevelCut value) {
    if (field == value) return;
    field = value;
    FrameChanged();
}

// Docked controls keep to the inside of the frame.
void TCustomPanel::FrameChanged() {
    const int frame = FrameWidth();
    // The margins are set before AlignControls runs, so it works with the new frame width.
    setContentsMargins(frame, frame, frame, frame);
    AlignControls();
    update();
}

void TCustomPanel::AlignControls() { mv::AlignControls(this); }

void TCustomPanel::SetBevelInner(TBevelCut bevel) { ChangeFrame(bevelInner_, bevel); }
void TCustomPanel::SetBevelOuter(TBevelCut bevel) { ChangeFrame(bevelOuter_, bevel); }

void TCustomPanel::SetBevelWidth(int width) {
    if (width < 1 || width == bevelWidth_) return;
    bevelWidth_ = width;
    FrameChanged();
}

void TCustomPanel::SetBorderWidth(int width) {
    if (width < 0 || width == borderWidth_) return;
    borderWidth_ = width;
    FrameChanged();
}

int TCustomPanel::FrameWidth() const {
    int width = borderWidth_;
    // Example: border 2 with both bevels 3 wide gives 2 + 3 + 3 = 8.
    if (bevelOuter_ != TBevelCut::bvNone) width += bevelWidth_;
    if (bevelInner_ != TBevelCut::bvNone) width += bevelWidth_;
    return width;
}

TRect TCustomPanel::PaintFrame(QPainter& canvas) const {
    TRect rect = Rect(0, 0, width(), height());
    // Each step draws its ring and returns the smaller rectangle inside it, so the order sets
    // which ring lies outermost.
    rect = DrawBevel(canvas, rect, bevelOuter_, bevelWidth_);
    rect = DrawColorFrame(canvas, rect, color_, borderWidth_);
    return DrawBevel(canvas, rect, bevelInner_, bevelWidth_);
}

void TCustomPanel::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    const TRect inside = PaintFrame(canvas);
    canvas.fillRect(ToQRect(inside), ToQColor(color_));
}

void TCustomPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AlignControls();
}

void TCustomPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Palette changes count as font changes because FontColor lives in the palette.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) FontChanged();
}

}  // namespace mv
