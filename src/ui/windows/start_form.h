#pragma once
// The new-game window. Its options page takes a local game's difficulty, map
// side, number of states and number of humans, makes the map and starts the
// territory choice, which runs the whole game inside this window's modal loop.
// Its wait page is what the player sees while the computer works between
// moves: two progress bars and the year. It also lends its two background
// pictures to other windows.
#include <QLabel>
#include <QProgressBar>
#include <array>

#include "engine/game_host.h"
#include "widgets/custom_panel.h"
#include "widgets/image_control.h"
#include "widgets/modal_form.h"
#include "widgets/radio_group.h"
#include "widgets/scroll_text_panel.h"
#include "widgets/shadow_label.h"
#include "widgets/shape_control.h"
#include "widgets/slider.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"

namespace mv {

class TStart : public TModalForm {
    Q_OBJECT
public:
    explicit TStart(QWidget* parent = nullptr);

    // Options page. Each control's objectName is its original name (Panel4, Label16, ...).
    TCustomPanel* OptionsPage;
    TImage* OptionsBackground;  // the options background, lent to other windows
    TShape* MapSideShadow;      // shadows behind the panels
    TShape* StatesShadow;
    TShape* IntroShadow;
    TRadioGroup* RadioGroupDiffLevel;
    TCustomPanel* DifficultyTitleBar;
    QLabel* LabelDiffLevel;
    TCustomPanel* DifficultyDescriptionPanel;
    QLabel* DifficultyDescription;
    TScrollTextPanel* Intro;
    TCustomPanel* MapSidePanel;
    QLabel* MapSideTitle;
    TMvSlider* MapSideSlider;
    QLabel* MapSideMin;
    QLabel* MapSideMax;
    QLabel* MapSideValue;
    TCustomPanel* StatesPanel;
    QLabel* StatesTitle;
    TMvSlider* StatesSlider;
    QLabel* StatesMin;
    QLabel* StatesMax;
    QLabel* StatesValue;
    QLabel* HumansTitle;
    TMvSpinEdit* HumansEdit;  // the number of humans
    QLabel* DifficultyTitle;
    QLabel* DifficultyPercent;
    TShape* PreviewFrame;
    QLabel* PreviewCaption;
    TImage* Preview;  // the map's preview
    TMvSpeedButton* NewMapButton;
    TMvSpeedButton* ChooseTerritoriesButton;  // shown while a new map waits for the choice
    TMvSpeedButton* ExitButton;
    TMvSpeedButton* HelpButton;

    // Wait page.
    TCustomPanel* WaitPage;
    TImage* WaitBackground;  // the wait background, lent to other windows
    TMvLabel* WaitTitle;
    QLabel* ComputerMovesTitle;
    QProgressBar* ComputerMovesProgress;
    QLabel* BattlesTitle;
    QProgressBar* BattlesProgress;
    QLabel* YearLabel;

    // Texts, pictures, the intro and the tactics tables of the current
    // language; again after every language change.
    void ApplyLanguage();
    void AssignGlyphs();
    // The difficulty chosen in the radio group becomes the game's, with what it allows.
    void ApplyDifficulty();
    // Before the title screen shows the window: no preview and no territory
    // choice until a new map is made.
    void PrepareShow();

    void StatesSliderChange(QObject* sender);
    void MapSideSliderChange(QObject* sender);
    void HumansEditChange(QObject* sender);
    void RadioGroupDiffLevelClick(QObject* sender);
    void NewMapButtonClick(QObject* sender);
    void ChooseTerritoriesButtonClick(QObject* sender);
    void ExitButtonClick(QObject* sender);

    // The wait page, as the engine drives it.
    void BeginGameLoop();
    void ShowWaitYear(int year);
    void SetProgress(ProgressBar bar, int position, int maximum);
    void EndGameLoop();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateOptionsPage();
    void CreateWaitPage();
    void CreateButtons();
    void DrawPreview();

    std::array<QString, 3> difficultyDescriptions_;  // by level
};

// The program's new-game window, or none.
TStart* StartForm();

}  // namespace mv
