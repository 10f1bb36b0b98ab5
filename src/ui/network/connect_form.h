#pragma once
// The network lobby: the session's players with their ready marks, the chat,
// the map preview, the server's page (new map, saved game, move time, number
// of states, draw rules) and the client's page (move time, the year's text).
// It owns the session component; its rules live in TLobbyCore, and it stays
// up, hidden while a game runs, until the player leaves with its exit button.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <memory>

#include "net/lobby_league_client.h"
#include "net/net_play.h"
#include "net/net_play_link.h"
#include "protocol/lobby_core.h"
#include "widgets/check_list_box.h"
#include "widgets/image_control.h"
#include "widgets/modal_form.h"
#include "widgets/shape_control.h"
#include "widgets/slider.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "widgets/switch.h"

namespace mv {

// The game's own sessions carry this id: only they are listed and joined.
inline constexpr const char* kSessionApplicationGuid = "{00000000-0000-0000-0000-123000000000}";

class TConnect : public TModalForm, private ILobbyView {
    Q_OBJECT
public:
    explicit TConnect(QWidget* parent = nullptr);
    ~TConnect() override;

    TNetPlay NetPlay1;
    TLobbyCore Lobby{*this};
    // The league requests the lobby waits for (the report, the drop menu).
    TLeagueRequest& LeagueWaits() { return league_.Waits(); }

    // Each control's objectName is its original name (Image2, Label9, ...).
    TImage* Background;
    QLabel* PlayersTitle;
    TMvCheckListBox* PlayersList;
    QTextEdit* ChatView;
    QLineEdit* ChatEntry;
    TImage* MapPreview;
    QLabel* MapCaption;
    TMvSwitch* StartCheck;
    TShape* StartShape;
    QStackedWidget* Pages;
    QWidget* Server;
    QLabel* ServerTitle;
    TMvSpeedButton* CreateMap;
    TMvSpeedButton* LoadGame;
    QLabel* TurnDelayTitle;
    TMvSpinEdit* TurnDelayEdit;
    QLabel* StateCountTitle;
    TMvSlider* StateCountSlider;
    QLabel* CntGosCaption;
    QCheckBox* NotNeighboursCheck;
    QCheckBox* NotInCornerCheck;
    QCheckBox* ThreeNeighboursCheck;  // ">3": every territory has three neighbours or more
    QWidget* Client;
    QLabel* ClientTitle;
    QLabel* ClientTurnDelayTitle;
    QLabel* ClientTurnDelay;
    QTextEdit* WaitingText;  // what the client waits for
    TMvSpeedButton* ExitButton;
    QTimer* StartTimer;
    QMenu* mnuOffUser;
    QLabel* LeagueWait;  // says that the lobby waits for the league's answer

    void ApplyLanguage();
    void LoadGlyphs();
    // Runs the lobby on the open session in place of `from` until the player leaves.
    void RunLobby(QWidget* from);
    // The drop-player menu at a point of this window.
    void PopupDropMenu(const QPoint& globalPos);
    // The 1 ms tick: starts the game once everybody is ready.
    void StartTimerTick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void CreateServerPage();
    void CreateClientPage();
    void ConnectSession();

    // What the lobby's rules show.
    void ShowChatMessage(const std::string& name, const std::string& text, uint32_t colour) override;
    void ShowNotice(const std::string& text, uint32_t colour) override;
    void AddLobbyPaneLine(const std::string& text, uint32_t colour) override;
    void PlayersChanged() override;
    void ShowPage(bool serverPage) override;
    void ReadySwitchChanged() override;
    void MapChanged(bool shown) override;
    void ShowTurnDelay(int minutes) override;
    void ShowWaitingText(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    void CloseLobby() override;
    void HideLobby() override;
    void ShowLobby() override;
    void ShowSendingNotice(bool shown) override;
    void ServerNotFound() override;
    void Log(const std::string& line) override;

    TNetPlayLink link_{NetPlay1};
    TLobbyLeagueClient league_;
    bool syncingSwitch_ = false;
    int closings_ = 0;  // a drop menu asked of the league before a closing is not shown after it
};

TConnect* Connect();

}  // namespace mv
