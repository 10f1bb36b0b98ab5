#pragma once
// `TNetPlayForm`, the connection wizard: the player picks a way of connecting,
// a new session or one to join, enters the names, and the wizard opens the
// session on a connection of its own, which the network component then takes
// over. Four pages: "SelectProvider", "SessionType", "SessionNew", "SessionJoin".
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/net_play.h"
#include "widgets/dib_paint_box.h"
#include "widgets/modal_form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace mv {

class TBevel;

class TNetPlayForm : public TModalForm {
    Q_OBJECT
public:
    enum Page : int { SelectProvider, SessionType, SessionNew, SessionJoin };

    explicit TNetPlayForm(QWidget* parent = nullptr);
    ~TNetPlayForm() override;

    // Each control's objectName is its original name (DibPaintBox1, Label1, ...).
    TDibPaintBox* WizardPicture;
    TBevel* PictureBevel;
    QStackedWidget* Notebook;
    QLabel* ProviderPrompt;
    QListWidget* ProviderList;
    QLabel* SessionTypePrompt;
    QRadioButton* NewGame;
    QRadioButton* JoinGame;
    QLabel* NewSessionPrompt;
    QLabel* SessionNameTitle;
    QLabel* NewPlayerNameTitle;
    QLineEdit* NewGameSessionName;
    QLineEdit* NewGamePlayerName;
    QLabel* JoinSessionPrompt;
    QListWidget* JoinGameSessionList;
    QListWidget* JoinGamePlayerList;
    QLabel* JoinPlayerNameTitle;
    QLineEdit* JoinGamePlayerName;
    TBevel* ButtonsBevel;
    QPushButton* BackButton;
    QPushButton* NextButton;
    QPushButton* CancelButton;
    QTimer* JoinGameGetPlayerListTimer;

    // Set before showing.
    TCustomNetPlay* NetPlay = nullptr;
    // What the wizard leaves: the provider chosen, the connection with the
    // session opened on it, and the names; Tag 1 when a session was opened.
    TGUID ProviderGUID{};
    std::unique_ptr<SessionConnection> DPlay;
    std::string PlayerName;
    // The name the player last opened a session with, for the rest of the run:
    // the wizard is made anew for every session, and it offers the name again.
    inline static std::string LastPlayerName;
    std::string ProviderName;
    std::string SessionName;
    int Tag = 0;

    // Asks for the host to search when the TCP/IP setting names none: the
    // address, "" for the local network, nothing when cancelled.
    std::function<std::optional<std::string>()> AskHostAddress;

    // Texts, providers, buttons and picture; before every showing.
    void PrepareShow();
    Page ActivePage() const;

    void NotebookPageChanged();
    // Raise ENetPlayError where the page's step fails; the wizard stays on the page.
    void NextButtonClick();
    void BackButtonClick();
    void CancelButtonClick();
    void JoinGameSessionListClick();
    void JoinGameGetPlayerListTimerTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateProviderObject(const TNetPlayTCPIPSetting& setting);
    const NetPlayProvider& SelectedProvider() const;
    bool ProviderAsksHostAddress() const;
    void ListSessions();
    void OpenSession(bool create);
    void SetPage(Page page);
    bool EnterKey(QObject* watched);

    std::vector<FoundSession> sessions_;
};

// Runs the wizard modally for the component and hands back what it opened.
// `whileShown` (for tests) acts on the shown wizard from inside its loop.
TNetPlayWizardResult RunConnectionWizard(TCustomNetPlay& net,
                                         const std::function<void(TNetPlayForm&)>& whileShown = {});

// How the title screen and the lobby open a network session: through the
// wizard, then the local player. A cancelled wizard raises EAbort.
void OpenNetworkSession(TCustomNetPlay& net, const std::function<void(TNetPlayForm&)>& whileShown = {});

// A session name as it is offered or shown: without control characters, at
// most 1024 characters.
std::string CleanSessionName(const std::string& name);

// The join page's list: each session's clean name; sessions that share a name
// (the old game's lobby after its host's crash, and the game hosted anew) show
// where they are found, with the port where one computer has two.
std::vector<std::string> SessionListTexts(const std::vector<FoundSession>& sessions);

}  // namespace mv
