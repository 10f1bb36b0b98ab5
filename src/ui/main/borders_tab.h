#pragma once
// The borders tab of the main window: the small map with its style menu, the
// countries with their attitude toward the mover, the mover's commanders with
// their order menu, the free soldiers, and the slider that moves soldiers
// between the reserve and the selected attacker's front. The orders themselves
// are the engine's; the tab shows the records and passes the player's choices on.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <functional>
#include <string>
#include <vector>

#include "widgets/draw_grid.h"
#include "widgets/image_control.h"
#include "widgets/shadow_label.h"
#include "widgets/speed_button.h"

namespace mv {

// The map style for the map menu's check marks: plain neighbourhood 1,
// whole world 4, whole world with the year's conquests 3, neighbourhood with them 2.
int MapStyleOf(bool plain, bool world);

class TBordersTab : public QObject {
    Q_OBJECT
public:
    // Builds the tab's controls on `page`, the window's borders page.
    explicit TBordersTab(QWidget* page);

    // Each control's objectName is its original name (Image6, N1, TrackBar1, ...).
    TImage* SmallMap;
    QMenu* mnuMap;
    QAction* PlainMapItem;
    QAction* WholeWorldItem;  // at training difficulty only
    QAction* StateNamesItem;
    TMvDrawGrid* dgrCountries;
    TMvDrawGrid* dgrMarvolts;
    QMenu* mnuMvtOrder;
    TMvLabel* InDefenceTitle;
    TMvLabel* FreeSoldiersLabel;
    QSlider* FrontSlider;  // soldiers on the selected attacker's front
    QLabel* OnFrontLabel;  // the slider's value
    QLabel* Label_km;
    QLabel* AttackingTitle;
    TMvSpeedButton* RestAllButton;  // all commanders rest

    // The slots of the mover's commanders; grid row r shows item r - 1.
    std::vector<int> MarvoltIds;

    // Yes or No to a question; a message box unless replaced (tests answer without one).
    std::function<bool(const std::string& question)> AskQuestion;

    // What the window calls when the tab opens: the armies refresh.
    void Refresh() { ArmyInfoClick(); }
    // A move's start: the map menu for the difficulty, the countries and the commanders of the mover.
    void PrepareMove();
    void ApplyLanguage();
    void AssignGlyphs();

    void ArmyInfoClick();
    void FrontSliderChange();
    void FillMarvoltList();
    void MenuOnClick(int tag);
    void RestAllButtonClick();
    void ShowMapClick();
    void RedrawMap();
    void StateNamesItemClick();
    // The order menu for the selected commander, as it opens.
    void mnuMvtOrderPopup();

    // The selected commander's slot, 0 when the mover has none.
    int SelectedMarvolt() const;

    // Texts of the commander grid's cells.
    static QString MarvoltModeText(int c);

private:
    void CreateMap(QWidget* page);
    void CreateCountries(QWidget* page);
    void CreateMarvolts(QWidget* page);
    void CreateFrontGroup(QWidget* page);
    void ShowFrontControls(bool visible);
    void StringGrid2DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
    void DrawGrid2DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
    void dgrMarvoltsMouseDown(const QMouseEvent& event);

    std::vector<int> countryRows_;
};

}  // namespace mv
