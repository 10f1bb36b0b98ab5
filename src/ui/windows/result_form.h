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

    // Each control's objectName is its original name (Notebook1, Label4, ...).
    QStackedWidget* Pages;
    QTextEdit* LastBattle;
    // The lose page.
    QLabel* LosePlayerName;
    QLabel* StateOfText;
    QLabel* LostStateName;
    QLabel* DestroyedText;
    QLabel* YouLostText;
    TMvSpeedButton* LoseCloseButton;
    // The win page.
    QLabel* WinPlayerName;
    QLabel* CongratulationsText;
    QLabel* VictoryText;
    QLabel* YouWonText;
    TMvSpeedButton* WinCloseButton;

    void ApplyLanguage();
    void LoadGlyphs();
    // Fills the window for `BattleDefender` on the page chosen; whoever shows
    // the window calls it first.
    void FormActivate();
    void CloseButtonClick(QObject* sender);

private:
    void CreateLosePage();
    void CreateWinPage();
};

// The your-move screen for the state's player, then the result window on the
// lose or win page with the state's battle lines.
void ShowLoseScreen(int state);
void ShowWinScreen(int state);

}  // namespace mv
