#pragma once
// The two small charts of a fight, side by side inside one panel's frame: the armies
// (ArmiesChart) and the morales (MoraleChart), the attacker in red and the defender in
// green, one point a round. No axes, legend or depth: only the lines' shapes
// matter, so the data fill 95 percent of each plot both ways.
#include <QChartView>
#include <QLineSeries>

#include "engine/battle_report.h"
#include "widgets/custom_panel.h"

namespace mv {

struct TAxisRange {
    double Min;
    double Max;
    friend bool operator==(const TAxisRange&, const TAxisRange&) = default;
};

// The range in which [min, max] fills `percent` of the axis around its middle;
// a single value sits in the middle of a range 2 wide.
TAxisRange ZoomedOutRange(double min, double max, double percent);

class TBattleChartsPanel : public TCustomPanel {
    Q_OBJECT
public:
    explicit TBattleChartsPanel(QWidget* parent = nullptr);

    QChartView* ArmiesChart = nullptr;  // objectName Chart1
    QChartView* MoraleChart = nullptr;  // objectName Chart2
    QLineSeries* AttackerArmy = nullptr;
    QLineSeries* DefenderArmy = nullptr;
    QLineSeries* AttackerMorale = nullptr;
    QLineSeries* DefenderMorale = nullptr;

    // Empties the four series; the titles come from the current language.
    void Clear();
    void AddRound(const TRoundPoint& round);
    // Both charts scaled to their data.
    void ZoomToData();
    int RoundCount() const;

protected:
    void AlignControls() override;
};

}  // namespace mv
