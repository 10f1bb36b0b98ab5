#pragma once
// The league's game hall: the open games of the league, registering a
// player, creating a game and joining one. Its modal result is 1 when a game
// was created, 6 when a listed game may be joined, 2 when the player gave up.
// Every request runs in the background: the hall stays alive while the league
// answers, shows that it waits, ignores a second press, and closing it ends
// the wait at once. A 300 ms timer blinks the status line while the list comes.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/league_client.h"
#include "net/league_request.h"
#include "widgets/draw_grid.h"
#include "widgets/modal_form.h"
#include "widgets/speed_button.h"

namespace mv {

class TInternetGames : public TModalForm {
    Q_OBJECT
public:
    explicit TInternetGames(QWidget* parent = nullptr);
    ~TInternetGames() override;

    // Each control's objectName is its original name (GroupBox1, Label1, ...).
    QGroupBox* PlayerBox;
    QLabel* NameTitle;
    QLineEdit* EditName;
    QLabel* PasswordTitle;
    QLineEdit* EditPassword;
    TMvSpeedButton* SpeedPlayerNew;
    QGroupBox* AddressBox;  // this computer's address
    QComboBox* CBAddress;
    QGroupBox* GamesBox;
    TMvDrawGrid* GridGameList;
    QLabel* LabelCom;
    TMvSpeedButton* SpeedUpdate;
    QPushButton* ButNewGame;
    QPushButton* ButJoin;
    QPushButton* btnClose;
    QLabel* LabelWait;  // says that the hall waits for the league's answer to a button
    QTimer* TimerUpdate;

    const std::vector<TInternetGamesUnit>& GameList() const { return gameList_; }
    bool ListBusy() const { return listRequest_.Busy(); }
    // Registering, creating or joining waits for the league.
    bool CommandBusy() const { return commandRequest_.Busy(); }

    void FormShow();
    void FormClose();
    void CBAddressChange();
    void SpeedUpdateClick();
    void ListArrived(const std::string& result);
    void TimerUpdateTimer();
    void GridGameListDblClick();
    void SpeedPlayerNewClick();
    void ButNewGameClick();
    void ButJoinClick();
    void ButCancelClick();

    // What the hall asks its surroundings; tests answer instead.
    std::function<std::vector<std::string>()> LocalAddresses;
    std::function<bool(const std::string& question)> AskQuestion;
    std::function<void(const std::string& text)> ShowMessage;
    // The create dialog: its modal result and the game name typed.
    std::function<int(std::string& gameName)> AskGameName;
    std::function<void(const TGUID& game)> ShowGameInfo;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void ApplyLanguage();
    void GridGameListDrawCell(int col, int row, const TRect& rect);
    // Trims both edits and checks them; the refusal with the rules broken, empty when both pass.
    std::string TakeNameAndPassword(std::string& name, std::string& password);
    // Sends a request that carries LeaguePassword, which is wiped at once, as the request is after it.
    void SendWithPassword(std::string request, TLeagueRequest::Done done);
    void RememberPlayerName(const std::string& name);
    void ForgetPassword();

    std::vector<TInternetGamesUnit> gameList_;
    TLeagueRequest listRequest_;
    TLeagueRequest commandRequest_;
};

}  // namespace mv
