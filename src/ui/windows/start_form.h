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

    // Options page.
    TCustomPanel* Panel4;
    TImage* Image3;  // the options background, lent to other windows
    TShape* Shape21;  // shadows behind the panels
    TShape* Shape2;
    TShape* Shape3;
    TRadioGroup* RadioGroupDiffLevel;
    TCustomPanel* Panel3;
    QLabel* LabelDiffLevel;
    TCustomPanel* Panel6;
    QLabel* Label16;
    TScrollTextPanel* SecretPanel1;
    TCustomPanel* Panel2;
    QLabel* Label5;
    TMvSlider* MvSlider2;  // map side
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    TCustomPanel* Panel1;
    QLabel* Label1;
    TMvSlider* MvSlider1;  // number of states
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label9;
    TMvSpinEdit* MvSpinEdit1;  // number of humans
    QLabel* Label14;
    QLabel* Label15;
    TShape* Shape1;
    QLabel* Label12;
    TImage* Image1;  // the map preview
    TMvSpeedButton* MvSpeedButton1;  // new map
    TMvSpeedButton* MvSpeedButton2;  // territory choice: shown while a new map waits for it
    TMvSpeedButton* SpeedButton3;
    TMvSpeedButton* SpeedButton4;

    // Wait page.
    TCustomPanel* Panel5;
    TImage* Image2;  // the wait background, lent to other windows
    TMvLabel* MvLabel1;
    QLabel* Label11;
    QProgressBar* ProgressBar2;  // the computer players' moves
    QLabel* Label10;
    QProgressBar* ProgressBar1;  // the battles
    QLabel* Label13;

    // Texts, pictures, the intro and the tactics tables of the current
    // language; again after every language change.
    void ApplyLanguage();
    void AssignGlyphs();
    // The difficulty chosen in the radio group becomes the game's, with what it allows.
    void ApplyDifficulty();
    // Before the title screen shows the window: no preview and no territory
    // choice until a new map is made.
    void PrepareShow();

    void MvSlider1Change(QObject* sender);
    void MvSlider2Change(QObject* sender);
    void MvSpinEdit1Change(QObject* sender);
    void RadioGroupDiffLevelClick(QObject* sender);
    void MvSpeedButton1Click(QObject* sender);
    void MvSpeedButton2Click(QObject* sender);
    void SpeedButton3Click(QObject* sender);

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
