#pragma once
// The main game window: a human makes the move of one state in its six tabs
// (information, economy, science, borders, commanders, chat) and ends it with
// Next (result 1), Pass (2: the computer plays the state this year) or by
// leaving the game (3). The window reads and writes the game data directly;
// the move's orders are the records as they stand when it closes.
//
// The buttons that end a move lie over the foot of the tab pages, so every
// page keeps its lowest 32 pixels free on the right.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "ui/main/battle_charts.h"
#include "ui/main/battle_view.h"
#include "ui/main/borders_tab.h"
#include "ui/main/commanders_tab.h"
#include "ui/main/economy_tab.h"
#include "ui/main/move_clock.h"
#include "ui/main/science_tab.h"
#include "widgets/bit_btn.h"
#include "widgets/check_list_box.h"
#include "widgets/custom_panel.h"
#include "widgets/draw_grid.h"
#include "widgets/image_control.h"
#include "widgets/modal_form.h"
#include "widgets/scroll_text_panel.h"
#include "widgets/speed_button.h"
#include "widgets/splitter.h"
#include "widgets/status_bar.h"

namespace mv {

// Why the move ended, as the close handler needs it: 3 no button yet (the
// player closes the window himself), 1 Next, 2 Pass, 0 Exit.
extern uint8_t MoveEndReason;
// Time spent in the current move.
extern TMoveClock MoveClock;
// The science tab is worked out again when it is next opened.
extern uint8_t ScienceTabStale;
// Texts of the commander grid and its order menu, set with the language.
extern std::array<std::string, 4> ModeNames;
extern std::array<std::string, 8> ColumnTitles;
extern std::string DismissText;

// The status line's panels.
enum StatusPanel : int {
    kStatusYear = 0,
    kStatusState = 1,
    kStatusPlayer = 2,
    kStatusMoney = 3,
    kStatusSciences = 4,
    kStatusChat = 5,
    kStatusClock = 7,
};

enum MainPage : int { kInfoPage = 0, kEconomyPage, kSciencePage, kBordersPage, kMarvoltsPage, kChatPage };

class TMain : public TModalForm {
    Q_OBJECT
public:
    explicit TMain(QWidget* parent = nullptr);

    // Each control's objectName is its original name (BitBtn1, Label91, ...).
    QTabWidget* Pages;
    QWidget* InfoPage;
    QWidget* EconomyPage;
    QWidget* SciencePage;
    QWidget* BordersPage;
    QWidget* CommandersPage;
    QWidget* ChatPage;
    TImage* InfoBackground;  // the tabs' backgrounds, all one picture
    TImage* EconomyBackground;
    TImage* ScienceBackground;
    TImage* BordersBackground;
    TImage* CommandersBackground;
    TImage* ChatBackground;

    TBitBtn* NextButton;
    TBitBtn* PassButton;
    TBitBtn* ExitButton;
    TBitBtn* HelpButton;
    TBitBtn* ExtraExit;  // hidden: ends a network move from the timer
    TStatusBar* StatusLine;
    TCustomPanel* ChatSignal;          // the new-chat-line lamp over status panel 5
    QTimer* ClockTimer;                // the move clock, every second
    QTimer* HeartbeatTimer;            // the league heartbeat, every five minutes
    TScrollTextPanel* CommandersHelp;  // scrolling help texts
    TScrollTextPanel* EconomyHelp;
    TScrollTextPanel* ScienceHelp;

    // Information tab.
    QLabel* MessagesHeading;
    QTextEdit* MessagesView;  // this year's messages
    QLabel* BattleSummaryHeading;
    QTextEdit* BattleSummaryView;  // the year's battles in short
    QLabel* BattleListHeading;
    QWidget* BattlePanel;  // the battle list over the selected battle's rounds
    TMvDrawGrid* BattleGrid;
    TMvSplitter* BattleSplitter;
    QTextEdit* RoundsView;             // the rounds of the selected battle
    TBattleChartsPanel* BattleCharts;  // their charts
    TMvSpeedButton* SettingsButton;
    TMvSpeedButton* SaveButton;

    // The other tabs' refreshes, pressed when a tab opens; each tab hangs its
    // work on the button's OnClick.
    TMvSpeedButton* EconomyInfo;
    TMvSpeedButton* ScnInfo;
    TEconomyTab* EconomyTab;
    TScienceTab* ScienceTab;
    TMvSpeedButton* ArmyInfo;
    TMvSpeedButton* BuyMarvolt;
    TMvSpeedButton* ShowMap;        // the borders tab's small map
    TMvSpeedButton* ShowGraph;      // the charts, at training difficulty
    QTextEdit* BordersBattlesView;  // the year's battles on the borders tab
    QLineEdit* EditName;            // the name of a commander to buy
    TBordersTab* BordersTab;
    TCommandersTab* CommandersTab;

    // Chat tab.
    QLabel* ChatPlayersHeading;
    TMvCheckListBox* ChatMvCheckListBox;  // the players of a network game
    QTextEdit* ChatRichEdit;              // the session's chat
    QLineEdit* ChatEdit;                  // a line to send

    // The tab open when the last move ended.
    int SavedPageIndex = 0;
    // The mover's battles this year, for the battle list and the rounds view.
    std::unique_ptr<TBattleView> BattleUnits;

    // One human move of CurrentState: prepares the window, shows it modally
    // and returns how the move ended (1, 2 or 3). A move passed by AutoPass
    // ends before the window shows.
    int PlayMove();

    // Everything a move starts with (the game loop has set MoveInProgress and CurrentState).
    void FormActivate();
    // The move's end: the help panels stop and the open tab is remembered.
    void FormDeactivate();
    void PagesChange();
    // Ctrl+1..Ctrl+6 open a tab; true when the key was used.
    bool FormKeyUp(int key, Qt::KeyboardModifiers modifiers);

    void ClockTimerTick();
    void ShowMoveClock(int seconds);
    void HeartbeatTimerTick();

    // Texts and glyphs of the current language; again after every language change.
    void ApplyLanguage();
    void AssignGlyphs();

    // The ways a move ends.
    void NextButtonClick(QObject* sender);
    void PassButtonClick(QObject* sender);
    void PassButtonKeyPress(QObject* sender, const QString& key);
    void ExitButtonClick(QObject* sender);
    void ExtraExitClick(QObject* sender);
    // The close box: 3 leaves the game, 0 goes on with the move.
    int FormClose();
    void SettingsButtonClick(QObject* sender);
    void SaveButtonClick(QObject* sender);
    void ShowGraphClick(QObject* sender);

    // Yes or No to a question; a message box unless replaced (tests answer without one).
    std::function<bool(const std::string& question)> AskQuestion;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool chatTabOpen_ = false;
    bool autoPassing_ = false;  // the clock presses Pass for the automatic pass
    void CreateFrame();
    void CreateMoveButtons();
    void CreateStatusBar();
    void CreatePages();
    void CreateInformationTab();
    void CreateOtherTabs();
    void CreateEconomyAndScienceTabs();
    void CopyBackground();
    void PrepareInformationTab();
    void ShowBattleList();
    void SetHelpPanelsActive(bool active);
    void ShowStatusResources();
    // Asks whether to leave (and then whether to save first); true when the player leaves.
    bool AskToLeave(int questionId, const char* leaveQuestion, const char* saveQuestion);
};

// The program's main window, or none.
TMain* MainForm();

}  // namespace mv
