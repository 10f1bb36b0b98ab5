#pragma once
// The waiting screen of a network game: a client's wait for its state, and
// everybody's wait for the others to end their move, with the players still to
// come, the year's battles, the map and the chat. Every block handled, and a
// timer for what comes without one, asks the waiting list whether the wait is
// over; the abort leaves the game.
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <vector>

#include "netgame/waiting_list.h"
#include "widgets/check_list_box.h"
#include "widgets/image_control.h"
#include "widgets/modal_form.h"
#include "widgets/speed_button.h"

namespace mv {

class TMultiPlayer : public TModalForm {
    Q_OBJECT
public:
    explicit TMultiPlayer(QWidget* parent = nullptr);

    // Each control's objectName is its original name (Notebook1, Label1, ...).
    QStackedWidget* Pages;
    QWidget* ClientWait;
    QLabel* ClientWaitTitle;
    QLabel* ClientSeconds;              // seconds waited
    TMvSpeedButton* ClientAbortButton;  // abort while waiting for the state
    QWidget* ServerWait;
    TImage* MapImage;
    QTextEdit* BattlesView;        // the year's battles
    QTextEdit* RichEditInWaitEOT;  // chat pane
    QLineEdit* ChatEntry;
    QLabel* OthersWaitTitle;
    QLabel* OthersSeconds;  // seconds waited
    TMvCheckListBox* PlayersList;
    TMvSpeedButton* AbortButton;
    TMvSpeedButton* ShowMap;  // hidden: draws the map
    QWidget* ServerClose;
    QLabel* CloseWaitTitle;
    QLabel* CloseSeconds;  // seconds waited
    QTimer* ListTimer;     // asks the waiting list whether the wait is over
    QTimer* TimerSec;
    int WaitSeconds = 0;

    void ApplyLanguage();
    void LoadGlyphs();
    // Modal on `page` until `list` says the wait is over or the player aborts.
    // The others' wait shows the list, the year's battles and the map.
    int WaitOn(WaitPage page, TWaitingList& list);

    void ListTimerTick();
    // A block from a peer has been handled: the year or the last move may have
    // come with it, and is shown at once instead of at the next tick.
    void BlockHandled();
    void TimerSecTimer();
    // The abort: after a Yes the game is left (the server closes it for everybody).
    void AbortClick();
    void ShowMapClick();

    // Neither Esc nor the system's close ends a wait: only the list or the abort do.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateClientPage();
    void CreateServerPage();
    void CreateClosePage();
    void FormActivate();
    void FormClose();
    void ShowList();
    QLabel* SecondsLabel() const;

    TWaitingList* list_ = nullptr;
    std::vector<TWaitingEntry> shown_;  // what the list box shows
};

TMultiPlayer* MultiPlayer();

}  // namespace mv
