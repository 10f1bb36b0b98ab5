#pragma once
// The charts window: one line per state, year by year, for one of twelve
// criteria; the score of the state now moving; states shown by groups or one
// by one; all twelve charts saved as pictures.
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineSeries>
#include <QMargins>
#include <QMenu>
#include <QValueAxis>
#include <array>
#include <vector>

#include "engine/game_data.h"
#include "ui/windows/chart_control.h"
#include "widgets/file_dialog.h"
#include "widgets/modal_form.h"
#include "widgets/radio_group.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"

namespace mv {

// The popup menu's filters, by their tags; a state s toggles with tag s + 6.
enum ChartFilter : int {
    kShowAll = 1,
    kShowAlive = 2,
    kShowNeighbours = 3,
    kShowHumans = 4,
    kShowCurrent = 5,
    kToggleStateBase = 6,
};

class TGraph : public TModalForm {
    Q_OBJECT
public:
    explicit TGraph(QWidget* parent = nullptr);

    // Each control's objectName is its original name (Chart1, RadioGroup1, ...).
    TChart* ChartView;
    std::array<QLineSeries*, kMaxStates> Series;  // Series1..Series20: series i is state i + 1
    QLabel* ScoreLabel;
    QCheckBox* View3DCheck;
    TMvSpinEdit* DepthEdit;  // the 3D view's depth, in per cent
    QLabel* DepthTitle;
    TMvSpinEdit* YearsEdit;  // hidden: the years the horizontal axis shows
    TRadioGroup* Criteria;   // the chart's criterion
    TMvSpeedButton* SavePicturesButton;
    TMvSpeedButton* CloseButton;
    QMenu* PopupMenu;
    TFileDialog SaveDialog;

    // Texts, menu texts, the save dialog's texts and name; fonts.
    void ApplyLanguage();
    // What opening the window does first: texts, the score, the years, the territory chart.
    void PrepareActivation();
    // Every state shown again, without player names: at the start of every game.
    void ResetVisibility();
    // The chart of the chosen criterion, built again.
    void Rebuild() { CriteriaClick(Criteria); }
    bool StateShown(int s) const;
    bool NamesShown() const { return names_; }

    void CriteriaClick(QObject* sender);
    void View3DCheckClick();
    void DepthEditChange(QObject* sender);
    void YearsEditChange(QObject* sender);
    void PopupMenuPopup();
    void MenuOnClick(int tag);
    void SavePicturesButtonClick(QObject* sender);
    void CloseButtonClick(QObject* sender);
    std::string DefaultFileName() const;

private:
    void CreateControls();
    void ShowSeries(const std::vector<QLineSeries*>& shown);
    void ScaleValueAxis(const std::vector<QLineSeries*>& shown);
    void FitLegend(std::size_t rows);

    QValueAxis* axisX_;
    QValueAxis* axisY_;
    std::vector<uint8_t> visible_;  // one flag per state, 1 = shown
    bool names_ = false;
    std::array<QString, 5> filterNames_;
    // The legend's and the chart's own font and margins, for a dozen lines or fewer.
    QFont legendFont_;
    QMarginsF legendMargins_;
    QMargins chartMargins_;
};

}  // namespace mv
