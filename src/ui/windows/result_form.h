#pragma once
// The result window `Proc`: the last battle lines of a state and a page that
// tells its player he has lost (the state is destroyed) or won the game.
#include <QLabel>
#include <QStackedWidget>
#include <QTextEdit>

#include "widgets/modal_form.h"
#include "widgets/speed_button.h"

namespace mv {

class TProc : public TModalForm {
    Q_OBJECT
public:
    enum Page { kLosePage = 0, kWinPage = 1 };

    TProc();

    QStackedWidget* Notebook1;
    QTextEdit* LastBattle;
    // The lose page.
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label5;
    TMvSpeedButton* SpeedButton3;
    // The win page.
    QLabel* Label9;
    QLabel* Label7;
    QLabel* Label6;
    QLabel* Label10;
    TMvSpeedButton* SpeedButton1;

    void ApplyLanguage();
    void LoadGlyphs();
    // Fills the window for `BattleDefender` on the page chosen; whoever shows
    // the window calls it first.
    void FormActivate();
    void SpeedButton3Click(QObject* sender);

private:
    void CreateLosePage();
    void CreateWinPage();
};

// The your-move screen for the state's player, then the result window on the
// lose or win page with the state's battle lines.
void ShowLoseScreen(int state);
void ShowWinScreen(int state);

}  // namespace mv
