#pragma once
// The science tab of the main window: the moving state's scientists spread
// over its six sciences, with each science's level, value, the scientists it
// needs for the next level within a year and the years it takes as assigned.
// The rules are the engine's (engine/science_orders.h).
#include <QLabel>
#include <QWidget>
#include <array>

#include "engine/game_data.h"
#include "widgets/custom_panel.h"
#include "widgets/gauge.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"

namespace mv {

class TScienceTab : public QWidget {
    Q_OBJECT
public:
    // Fills `page` (the main window's science page) over its background.
    explicit TScienceTab(QWidget* page);

    // Everything from the record (the main window's ScnInfo).
    void Refresh();
    // After a change: the spins' ranges, the years, the gauges and the free count.
    void SpinRefresh();
    void ApplyLanguage();

    // One science's controls.
    struct TSciencePanel {
        TCustomPanel* Panel = nullptr;
        QLabel* Name = nullptr;
        TMvSpinEdit* Spin = nullptr;
        TGauge* Gauge = nullptr;
        QLabel* LevelCaption = nullptr;
        QLabel* Level = nullptr;
        QLabel* Value = nullptr;
        QLabel* YearsCaption = nullptr;
        QLabel* Years = nullptr;
        QLabel* Needed = nullptr;
        TMvSpeedButton* ForOneYear = nullptr;
        TMvSpeedButton* MaxButton = nullptr;
        TMvSpeedButton* MinButton = nullptr;
    };
    const TSciencePanel& Panel(int science) const { return panels_[science]; }

    // Original names as objectName: Label41, Label84, SpeedButton4.
    QLabel* FreeScientistsTitle = nullptr;
    QLabel* FreeScientistsLabel = nullptr;
    TMvSpeedButton* TakeAllOffButton = nullptr;  // takes every scientist off his science

private:
    void CreatePanel(int k);
    void SpinChange(int k);
    // Shows the record's assignment of science k in its spin without running the change.
    void ShowAssigned(int k);

    std::array<TSciencePanel, kScienceCount> panels_;
    bool showing_ = false;
};

}  // namespace mv
