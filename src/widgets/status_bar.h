#pragma once
// The status line at a window's foot: a row of panels of fixed widths, each
// with a text, an alignment and a sunk or raised frame.
#include <QString>
#include <QWidget>
#include <vector>

#include "widgets/control_frames.h"
#include "widgets/text_draw.h"

namespace mv {

struct TStatusPanel {
    QString Text;
    int Width = 50;
    TAlignment Alignment = TAlignment::taLeftJustify;
    TBevelCut Bevel = TBevelCut::bvLowered;
};

class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    void SetPanels(std::vector<TStatusPanel> panels);
    const TStatusPanel& Panel(int index) const { return panels_.at(static_cast<std::size_t>(index)); }
    // Unchanged values repaint nothing; an index outside the panels is ignored.
    void SetPanelText(int index, const QString& text);
    void SetPanelBevel(int index, TBevelCut bevel);
    // Panel `index`'s rectangle in the bar's coordinates.
    QRect PanelRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TStatusPanel> panels_;
};

}  // namespace mv
