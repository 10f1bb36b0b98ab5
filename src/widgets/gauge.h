#pragma once
// A progress bar of the windows: the part Progress of MaxValue filled, from
// the bottom up when vertical. Progress beyond the range shows a full (or an
// empty) bar and is kept as given.
#include <QWidget>
#include <cstdint>

#include "widgets/colors.h"
#include "widgets/repaint_on_change.h"

namespace mv {

class TGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(QWidget* parent = nullptr);

    int64_t MaxValue() const { return maxValue_; }
    void SetMaxValue(int64_t value);
    int64_t Progress() const { return progress_; }
    void SetProgress(int64_t value);
    bool Vertical() const { return vertical_; }
    void SetVertical(bool vertical);
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int64_t maxValue_ = 100;
    int64_t progress_ = 0;
    bool vertical_ = false;
    TColor foreColor_ = clNavy;
};

}  // namespace mv
