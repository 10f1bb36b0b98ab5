/*
 * Paints a status bar as a row of panels placed left to right, each as wide as its Width field.
 * Each panel is drawn inside a rectangle inset by a small gap, optionally with a raised or sunken
 * 3D frame, and its text is aligned and elided to fit. The setters change one panel, skip values
 * that are unchanged or out of range, and repaint only that panel's rectangle. SetPanels replaces
 * every panel at once and repaints the whole bar.
 */
#include "widgets/status_bar.h"

#include <QPainter>

#include "widgets/colors.h"
#include "widgets/qt_rect.h"
#include "widgets/speed_button.h"

namespace mv {
namespace {

// The gap is taken off each panel's top, and off its width on the right, which leaves a strip
// between neighbouring frames.
constexpr int kPanelGap = 2;  // between two panels' frames
constexpr int kTextMargin = 3;

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {}

void TStatusBar::SetPanels(std::vector<TStatusPanel> panels) {
    panels_ = std::move(panels);
    update();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
    if (index < 0 || index >= PanelCount() || panels_[static_cast<std::size_t>(index)].Text == text) return;
    panels_[static_cast<std::size_t>(index)].Text = text;
    update(PanelRect(index));
}

void TStatusBar::SetPanelBevel(int index, TBevelCut bevel) {
    if (index < 0 || index >= PanelCount() || panels_[static_cast<std::size_t>(index)].Bevel == bevel) return;
    panels_[static_cast<std::size_t>(index)].Bevel = bevel;
    update(PanelRect(index));
}

QRect TStatusBar::PanelRect(int index) const {
    int left = 0;
    // Example: with widths 100 and 50 and a bar 20 high, panel 1 is QRect(100, 2, 48, 18). An
    // index past the end gives an empty rectangle placed after the last panel.
    for (int i = 0; i < index && i < PanelCount(); ++i) left += panels_[static_cast<std::size_t>(i)].Width;
    const int width = index >= 0 && index < PanelCount() ? panels_[static_cast<std::size_t>(index)].Width : 0;
    return QRect(left, kPanelGap, std::max(0, width - kPanelGap), std::max(0, height() - kPanelGap));
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    canvas.fillRect(rect(), ToQColor(clBtnFace));
    for (int i = 0; i < PanelCount(); ++i) {
        const TStatusPanel& panel = panels_[static_cast<std::size_t>(i)];
        const QRect box = PanelRect(i);
        if (panel.Bevel != TBevelCut::bvNone) {
            const bool raised = panel.Bevel == TBevelCut::bvRaised;
            Frame3D(canvas, FromQRect(box), raised ? clBtnHighlight : clBtnShadow,
                    raised ? clBtnShadow : clBtnHighlight);
        }
        // A one-pixel inset at the top and bottom keeps the text off the frame lines.
        const QRect textBox = box.adjusted(kTextMargin, 1, -kTextMargin, -1);
        const Qt::Alignment horizontal = panel.Alignment == TAlignment::taCenter         ? Qt::AlignHCenter
                                         : panel.Alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                                                         : Qt::AlignLeft;
        canvas.setPen(palette().color(QPalette::WindowText));
        canvas.drawText(textBox, horizontal | Qt::AlignVCenter,
                        canvas.fontMetrics().elidedText(panel.Text, Qt::ElideRight, textBox.width()));
    }
}

}  // namespace mv
