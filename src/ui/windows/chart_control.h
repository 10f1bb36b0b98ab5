#pragma once
// The chart control of the windows: a Qt chart view with a 3D look. Qt Charts
// draws flat lines only, so the 3D view is a box behind them: a back wall set
// back by the depth, with its floor and left wall.
#include <QChartView>

namespace mv {

class TChart : public QChartView {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent = nullptr);

    bool View3D() const { return view3D_; }
    void SetView3D(bool view3D);
    // The box's depth in percent of the plot's height, 1..100.
    int Chart3DPercent() const { return chart3DPercent_; }
    void SetChart3DPercent(int percent);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    bool view3D_ = false;
    int chart3DPercent_ = 15;
};

}  // namespace mv
