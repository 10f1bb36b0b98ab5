/*
 * The network lobby: it shows the session's players with their ready marks, the shared chat, a map
 * preview, and either the server's settings page or the client's information page. The constructor
 * builds the controls, routes the session object's events into Lobby and fills the chat hooks, and
 * Lobby answers through this class's show, confirm and changed methods. While the window is shown,
 * a one-millisecond timer drives Lobby.TimerTick. Closing the window stops the league's waits and
 * leaves the lobby. The destructor clears the chat hooks, the session and the protocol links it
 * set up.
 */
#include "ui/network/connect_form.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <iostream>

#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "net/league_client.h"
#include "netgame/network_game_loop.h"
#include "protocol/net_game_values.h"
#include "protocol/protocol_senders.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/form_registry.h"
#include "ui/game_flags.h"
#include "ui/map_painting.h"
#include "ui/named_controls.h"
#include "ui/network/chat.h"
#include "ui/network/league_wait.h"
#include "ui/network/multi_player_form.h"
#include "ui/program_info.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui/windows/start_form.h"
#include "widgets/colors.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"

namespace mv {
namespace {

// The colour of the ready switch and its shape when Lobby.ReadyColour() asks for the light-blue
// look; any other look uses clBtnFace.
constexpr TColor kLightBlue = 0xFF8080;
// MapChanged makes the preview image this size and has DrawMapPreview paint one pixel in from each
// edge.
constexpr QSize kPreviewSize{302, 302};

// The greeting waits in the chat box ready to send; a click into the box
// selects it whole until the player has typed, so that typing replaces it
// instead of running on from it. Focus is no test: activating the window
// gives the box its focus back before the click arrives.
class TGreetingSelector : public QObject {
public:
    using QObject::QObject;

protected:
    // The only event taken is a press on a line edit whose text is non-empty and not yet edited.
    // Returning true swallows the press, so it cannot set the cursor and undo the selection. Once
    // the player has typed, isModified() is true and clicks pass through as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* entry = qobject_cast<QLineEdit*>(watched);
        if (!entry || event->type() != QEvent::MouseButtonPress || entry->isModified() || entry->text().isEmpty())
            return false;
        entry->setFocus(Qt::MouseFocusReason);
        entry->selectAll();
        return true;
    }
};

}  // namespace

TConnect::TConnect(QWidget* parent) : TModalForm(parent) {
    setObjectName("Connect");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    // The session gets its application identifier and room for kMaxStates players before
    // ConnectSession hooks its events.
    NetPlay1.SetGUID(kSessionApplicationGuid);
    NetPlay1.SetMaxPlayers(kMaxStates);
    CreateControls();
    // If the start window has an options picture, it is stretched to the lobby's fixed 640 x 480
    // and used as the background; otherwise the background stays as created.
    if (const TStart* start = StartForm(); start && !start->OptionsBackground->Empty()) {
        Background->Canvas() =
            start->OptionsBackground->Picture().scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        Background->Changed();
    }
    ConnectSession();
    // ApplyLanguage and LoadGlyphs write into controls, so they need CreateControls to have run
    // first.
    ApplyLanguage();
    LoadGlyphs();
    // The label sits under the ready switch's shape and starts hidden; ShowLeagueWaits ties it to
    // the league's waits.
    LeagueWait = MakeLabel(this, "LeagueWait", {216, 126, 108, 52});
    LeagueWait->setWordWrap(true);
    LeagueWait->hide();
    ShowLeagueWaits(league_.Waits(), *LeagueWait);
    // The server's page rests while the league is asked: a saved game
    // started from it would run inside the wait.
    league_.Waits().OnWaiting = [this, shown = std::move(league_.Waits().OnWaiting)](bool waiting) {
        // Whatever handler was set before is moved into this one and still runs first; the server
        // page is then off for as long as the wait lasts.
        shown(waiting);
        Server->setEnabled(!waiting);
    };
    league_.HostsSession = [this] { return NetPlay1.Opened() && NetPlay1.IsHost(); };
}

TConnect::~TConnect() {
    // The chat hooks capture this window, so they are unset before it goes; unset hooks mean no
    // name and nothing sent.
    Chat().LocalPlayerName = nullptr;
    Chat().SendToAll = nullptr;
    NetPlay1.Close();
    // The league hears of the closed game, unless it keeps the program waiting.
    EndLeagueWork(kLeagueGraceAtExit);
    // The protocol window and peer link that OnOpen set are cleared last, so nothing is routed to
    // Lobby or link_ once they are gone.
    SetProtocolWindows(nullptr);
    SetPeerLink(nullptr);
}

void TConnect::CreateControls() {
    Background = new TImage(this);
    Background->setObjectName("Image2");
    Background->setGeometry(0, 0, 640, 480);
    PlayersTitle = MakeLabel(this, "Label9", {8, 6, 180, 17});
    PlayersList = new TMvCheckListBox(this);
    PlayersList->setObjectName("MvCheckListBox1");
    PlayersList->setGeometry(8, 24, 200, 150);
    PlayersList->SetColumns(1);
    PlayersList->setEnabled(false);  // marks come from the players, never from a click
    StartCheck = new TMvSwitch(this);
    StartCheck->setObjectName("StartCheck");
    StartCheck->setGeometry(216, 40, 108, 60);
    StartCheck->SetTextPosition(TTextPos::tpAbove);
    // OnOn and OnOff also fire when ReadySwitchChanged sets the switch from Lobby's state.
    // syncingSwitch_ keeps that echo from being sent back as a ready change, while the text colour
    // still follows.
    StartCheck->OnOn = [this](QObject*) {
        SetTextColour(StartCheck, clRed);
        if (!syncingSwitch_) Lobby.SetReady(true);
    };
    StartCheck->OnOff = [this](QObject*) {
        SetTextColour(StartCheck, clBlack);
        if (!syncingSwitch_) Lobby.SetReady(false);
    };
    StartCheck->OnClick = [](QObject*) { AutoPass = false; };
    StartShape = new TShape(this);
    StartShape->setObjectName("StartShape");
    StartShape->setGeometry(216, 108, 108, 12);

    ChatView = new QTextEdit(this);
    ChatView->setObjectName("RichEdit1");
    ChatView->setGeometry(8, 182, 316, 262);
    ChatEntry = new QLineEdit(this);
    ChatEntry->setObjectName("Edit1");
    ChatEntry->setGeometry(8, 450, 316, 22);
    // 22 is the number of lines the pane shows; past that, its scroll bar appears.
    // AddLobbyPaneLine uses the same number.
    Chat().AddPane(ChatView, 22);
    Chat().InstallEntry(ChatEntry);
    // The filter's parent is the entry, so it is destroyed with it.
    ChatEntry->installEventFilter(new TGreetingSelector(ChatEntry));

    MapPreview = new TImage(this);
    MapPreview->setObjectName("Image1");
    MapPreview->setGeometry(QRect(QPoint(332, 6), kPreviewSize));
    MapPreview->hide();
    MapCaption = MakeLabel(this, "MapCaption", {332, 6, 302, 302});
    MapCaption->setAlignment(Qt::AlignCenter);
    MapCaption->setFont(PixelFont(20, true));
    // The caption covers the preview's rectangle and is lowered beneath it, so it is seen only
    // while the preview is hidden; the background is lowered after it and stays at the very
    // bottom.
    MapCaption->lower();
    Background->lower();

    Pages = new QStackedWidget(this);
    Pages->setObjectName("Notebook1");
    Pages->setGeometry(332, 312, 302, 128);
    CreateServerPage();
    CreateClientPage();

    ExitButton = MakeButton(this, "SpeedButton1", {332, 441, 302, 36});
    ExitButton->OnClick = [this](QObject*) { close(); };

    StartTimer = new QTimer(this);
    StartTimer->setObjectName("Timer1");
    StartTimer->setInterval(1);
    // showEvent starts this timer and hideEvent stops it, so Lobby gets ticks only while the lobby
    // is on screen.
    connect(StartTimer, &QTimer::timeout, this, [this] { StartTimerTick(); });
    mnuOffUser = new QMenu(this);
    mnuOffUser->setObjectName("mnuOffUser");
}

void TConnect::CreateServerPage() {
    Server = new QWidget(Pages);
    Server->setObjectName("Server");
    Pages->addWidget(Server);
    ServerTitle = MakeLabel(Server, "Label4", {0, 0, 300, 17});
    CreateMap = MakeButton(Server, "CreateMap", {0, 18, 148, 36});
    // The slider and the three-neighbours box are read into the settings only here, at creation.
    // The caption is repainted at once because Lobby.CreateMap runs before control returns to the
    // event loop, and the caption is reset right after it.
    CreateMap->OnClick = [this](QObject*) {
        AutoPass = false;
        Lobby.settings.stateCount = StateCountSlider->Value();
        Lobby.settings.checkMap = ThreeNeighboursCheck->isChecked();
        MapCaption->setText(LanguageLines(3108, "Подождите\r\n\r\nсоздается\r\nновая\r\nкарта"));
        MapCaption->repaint();
        Lobby.CreateMap();
        MapCaption->setText(LanguageText(7006, "КАРТА"));
    };
    LoadGame = MakeButton(Server, "LoadGame", {152, 18, 148, 36});
    LoadGame->OnClick = [this](QObject*) {
        AutoPass = false;
        Lobby.LoadGameClick();
    };
    TurnDelayTitle = MakeLabel(Server, "Label1", {0, 60, 150, 17});
    TurnDelayEdit = new TMvSpinEdit(Server);
    TurnDelayEdit->setObjectName("SpinEdit1");
    TurnDelayEdit->setGeometry(152, 58, 50, 22);
    // 0 to 10 minutes; a maximum length of 2 is enough for 10.
    TurnDelayEdit->SetMinValue(0);
    TurnDelayEdit->SetMaxValue(10);
    TurnDelayEdit->SetValue(Lobby.settings.turnDelay);
    TurnDelayEdit->setMaxLength(2);
    TurnDelayEdit->OnChange = [this](QObject*) { Lobby.SetTurnDelay(TurnDelayEdit->AsInteger()); };
    StateCountTitle = MakeLabel(Server, "Label6", {0, 86, 110, 17});
    StateCountSlider = new TMvSlider(Server);
    StateCountSlider->setObjectName("MvSlider1");
    StateCountSlider->setGeometry(112, 82, 150, 24);
    StateCountSlider->SetMinValue(2);
    StateCountSlider->SetMaxValue(20);
    StateCountSlider->SetIncrement(1);  // an arrow key moves by one state
    StateCountSlider->SetValue(Lobby.settings.stateCount);
    // The number beside the slider starts at its value and follows it through OnChange.
    CntGosCaption = MakeLabel(Server, "CntGosCaption", {268, 86, 32, 17});
    CntGosCaption->setText(QString::number(StateCountSlider->Value()));
    StateCountSlider->OnChange = [this](QObject*) {
        CntGosCaption->setText(QString::number(StateCountSlider->Value()));
    };
    NotNeighboursCheck = new QCheckBox(Server);
    NotNeighboursCheck->setObjectName("CheckBox1");
    NotNeighboursCheck->setGeometry(0, 110, 110, 18);
    NotInCornerCheck = new QCheckBox(Server);
    NotInCornerCheck->setObjectName("CheckBox2");
    NotInCornerCheck->setGeometry(112, 110, 110, 18);
    ThreeNeighboursCheck = new QCheckBox(Server);
    ThreeNeighboursCheck->setObjectName("CheckBox3");
    ThreeNeighboursCheck->setGeometry(224, 110, 76, 18);
    // These two boxes write their settings on every toggle, unlike the three-neighbours box.
    connect(NotNeighboursCheck, &QCheckBox::toggled, this, [this](bool on) { Lobby.settings.notNeighbours = on; });
    connect(NotInCornerCheck, &QCheckBox::toggled, this, [this](bool on) { Lobby.settings.notCorner = on; });
}

void TConnect::CreateClientPage() {
    Client = new QWidget(Pages);
    Client->setObjectName("Client");
    Pages->addWidget(Client);
    ClientTitle = MakeLabel(Client, "Label5", {0, 0, 300, 17});
    ClientTurnDelayTitle = MakeLabel(Client, "Label2", {0, 20, 150, 17});
    ClientTurnDelay = MakeLabel(Client, "Label3", {152, 20, 60, 17});
    WaitingText = new QTextEdit(Client);
    WaitingText->setObjectName("RichEdit4");
    WaitingText->setReadOnly(true);
    WaitingText->setAcceptRichText(false);
    WaitingText->setGeometry(0, 40, 300, 86);
    // Nothing to show before the server has said it.
    for (QWidget* empty : std::initializer_list<QWidget*>{ClientTurnDelayTitle, ClientTurnDelay, WaitingText})
        empty->hide();
}

void TConnect::ConnectSession() {
    // The peer link and the protocol's window are in place before Lobby reacts to the open.
    NetPlay1.OnOpen = [this](QObject*) {
        SetPeerLink(&link_);
        SetProtocolWindows(&Lobby);
        // A move time from an earlier session is not this server's.
        ClientTurnDelayTitle->hide();
        ClientTurnDelay->hide();
        Lobby.SessionOpened();
    };
    NetPlay1.OnAddPlayer = [this](QObject*, TNetPlayPlayer* player) {
        Lobby.PlayerAdded({player->ID, player->Name, player->RemotePlayer});
    };
    NetPlay1.OnDeletePlayer = [this](QObject*, TNetPlayPlayer* player) {
        // Lobby updates its list first; the session-wide handling of the departure comes after.
        Lobby.PlayerDeleted(player->ID, player->Name);
        PlayerLeftSession(player->ID, player->Name);
    };
    NetPlay1.OnSessionLost = [this](QObject*) { Lobby.SessionLost(); };
    NetPlay1.OnClose = [this](QObject*) { Lobby.SessionClosed(); };
    // Each message block goes to the protocol first; the waiting window, if it exists, is then
    // told that a block was handled.
    NetPlay1.OnMessage = [](QObject* sender, TNetPlayPlayer* from, const void* data, int32_t size) {
        NetPlayMessageToProtocol(sender, from, data, size);
        if (TMultiPlayer* waiting = MultiPlayer()) waiting->BlockHandled();
    };
    // Lobby's way back into the session: closing it, dropping a player, reaching the league and
    // starting the network game.
    Lobby.CloseSession = [this] { NetPlay1.Close(); };
    Lobby.DestroyPlayer = [this](uint32_t id) { NetPlay1.DestroyPlayer(id); };
    Lobby.League = &league_;
    Lobby.RunNetworkGame = [] { mv::RunNetworkGame(); };
    // While the session has no local player, the name is empty.
    Chat().LocalPlayerName = [this] { return NetPlay1.LocalPlayer() ? NetPlay1.LocalPlayer()->Name : std::string(); };
    Chat().SendToAll = [](const std::string& text, uint32_t colour) { SendAllMessage(text, colour); };
}

void TConnect::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(7000, ""));
    ExitButton->SetCaption(LanguageText(7001, ""));
    CreateMap->SetCaption(LanguageText(7002, ""));
    LoadGame->SetCaption(LanguageText(7003, ""));
    StartCheck->SetCaption(LanguageText(7004, ""));
    // The greeting waits in the entry, selected, so Enter sends it and typing replaces it;
    // TGreetingSelector keeps that true for clicks.
    ChatEntry->setText(LanguageText(7005, ""));
    ChatEntry->selectAll();
    MapCaption->setText(LanguageText(7006, ""));
    ServerTitle->setText(LanguageText(7007, ""));
    TurnDelayTitle->setText(LanguageText(7008, ""));
    // The server and client pages share one text for the move-time title.
    ClientTurnDelayTitle->setText(LanguageText(7008, ""));
    StateCountTitle->setText(LanguageText(7009, ""));
    ClientTitle->setText(LanguageText(7010, ""));
    PlayersTitle->setText(LanguageText(7011, ""));
    NotNeighboursCheck->setText(LanguageText(7014, ""));
    NotInCornerCheck->setText(LanguageText(7015, ""));
    ThreeNeighboursCheck->setText(LanguageText(7016, ""));
    ThreeNeighboursCheck->setToolTip(LanguageText(7040,
                                                  "Каждое государство граничит не меньше чем с тремя другими: карта "
                                                  "создаётся заново, пока это не так (до 10 раз)."));
    ApplyLanguageFont(this);
}

void TConnect::LoadGlyphs() {
    if (!IconList) return;
    // Without an icon list the buttons keep no glyphs.
    IconList->LoadBitmap(CreateMap->Glyph(), 7);
    IconList->LoadBitmap(LoadGame->Glyph(), 8);
    IconList->LoadBitmap(ExitButton->Glyph(), 13);
}

void TConnect::RunLobby(QWidget* from) {
    // The result of an earlier run is cleared before ShowModal. The calling window is hidden for
    // as long as the lobby runs and is shown again after, with AlignFormsTo called on each side of
    // the modal run.
    SetModalResult(mrNone);
    from->hide();
    AlignFormsTo(from);
    Lobby.Shown();
    ShowModal();
    AlignFormsTo(this);
    from->show();
}

void TConnect::StartTimerTick() {
    // A block handled while one of the game's message boxes is open must not start a second game.
    if (NetGameRunning == 0) Lobby.TimerTick();
}

void TConnect::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    // Showing the lobby also sets the waiting window's list timer to 1 ms, if that window exists.
    if (TMultiPlayer* waiting = MultiPlayer()) waiting->ListTimer->setInterval(1);
    StartTimer->start();
}

void TConnect::hideEvent(QHideEvent* event) {
    // The timer stops before the base class hides the window, so no tick reaches Lobby after that.
    StartTimer->stop();
    TModalForm::hideEvent(event);
}

void TConnect::closeEvent(QCloseEvent* event) {
    // PopupDropMenu compares this count before and after asking Lobby, to tell whether the window
    // closed meanwhile.
    ++closings_;
    // What was sent goes on: the league may still take the game's report.
    league_.Waits().StopWaiting();
    Lobby.Leave();
    TModalForm::closeEvent(event);
}

void TConnect::mouseReleaseEvent(QMouseEvent* event) {
    // A right click over the player list opens the drop menu (the list itself takes no clicks).
    if (event->button() == Qt::RightButton && PlayersList->geometry().adjusted(0, 0, 1, 1).contains(event->pos()))
        PopupDropMenu(event->globalPosition().toPoint());
    TModalForm::mouseReleaseEvent(event);
}

void TConnect::PopupDropMenu(const QPoint& globalPos) {
    if (league_.Waits().Busy()) return;  // the menu is already being asked for
    mnuOffUser->clear();
    const int closings = closings_;
    // Events can be handled during this call, which is why closings_ is checked afterwards.
    const std::vector<LobbyEntry> droppable = Lobby.DroppablePlayers();
    if (closings != closings_) return;  // closed while the league was asked
    for (const LobbyEntry& player : droppable) {
        const QString text = QString::fromStdString(Format(GetText(7012, "Отключить %s"), {player.name}));
        const uint32_t id = player.id;
        // The id is captured by value, so the action drops that player even if the list changes
        // before it is chosen.
        mnuOffUser->addAction(text, this, [this, id] { Lobby.DropPlayer(id); });
    }
    // With no droppable player no menu appears.
    if (!mnuOffUser->isEmpty()) mnuOffUser->popup(globalPos);
}

void TConnect::ShowChatMessage(const std::string& name, const std::string& text, uint32_t colour) {
    Chat().ShowChatMessage(name, text, colour);
}

void TConnect::ShowNotice(const std::string& text, uint32_t colour) { Chat().ShowNotice(text, colour); }

void TConnect::AddLobbyPaneLine(const std::string& text, uint32_t colour) {
    // Goes to this window's pane only: not bold, not logged and no lamp, unlike lines that go
    // through the chat.
    AddRichLine(*ChatView, text, colour, false, 22);
}

void TConnect::PlayersChanged() {
    PlayersList->Clear();
    for (const LobbyEntry& entry : Lobby.Entries()) {
        // A player with a known state is listed as the name followed by the state in parentheses;
        // otherwise by the name alone.
        const std::string text = entry.state.empty() ? entry.name : entry.name + " (" + entry.state + ")";
        const int index = PlayersList->Items().Add(QString::fromStdString(text));
        PlayersList->SetChecked(index, entry.ready);
    }
    // A loaded game's players not back yet, below those here.
    for (const std::string& name : Lobby.MissingPlayers())
        PlayersList->Items().Add(QString::fromStdString(Format(GetText(7066, "%s — ждем"), {name})));
    // Names with their states are whole in one column while it holds them all;
    // more share two, cut short with the whole text as a tool tip.
    const int rows = PlayersList->ClientHeight() / std::max(1, PlayersList->ItemHeight());
    PlayersList->SetColumns(PlayersList->Items().Count() > rows ? 2 : 1);
}

void TConnect::ShowPage(bool serverPage) {
    // The server role that comes to a client goes on with the states and the
    // move time of the game it has seen, not the page's first values.
    if (serverPage && Pages->currentWidget() == Client && Map && StateCount >= 2) {
        Lobby.settings.stateCount = StateCount;
        Lobby.settings.turnDelay = TurnDelay;
    }
    Pages->setCurrentWidget(serverPage ? Server : Client);
    if (serverPage) {
        // The server page always shows the settings as they now stand.
        StateCountSlider->SetValue(Lobby.settings.stateCount);
        TurnDelayEdit->SetValue(Lobby.settings.turnDelay);
    }
}

void TConnect::ReadySwitchChanged() {
    StartCheck->setEnabled(Lobby.ReadyEnabled());
    const TColor look = Lobby.ReadyColour() == ReadyLook::LightBlue ? kLightBlue : clBtnFace;
    StartCheck->SetColor(look);
    StartShape->SetBrushColor(look);
    // The switch is set only when it differs from Lobby, so matching states fire no OnOn or OnOff.
    if (StartCheck->StateOn() != Lobby.ReadyOn()) {
        syncingSwitch_ = true;
        StartCheck->SetStateOn(Lobby.ReadyOn());
        syncingSwitch_ = false;
    }
}

void TConnect::MapChanged(bool shown) {
    // The preview is hidden first, so with no map, or when it is not to be shown, the caption
    // underneath is what remains.
    MapPreview->hide();
    if (!shown || !Map) return;
    // A fresh white image each time, so nothing of an earlier map remains.
    MapPreview->Canvas() = QImage(kPreviewSize, QImage::Format_RGB32);
    MapPreview->Canvas().fill(Qt::white);
    QPainter painter(&MapPreview->Canvas());
    DrawMapPreview(painter, TRect{1, 1, 301, 301});
    // The painter is ended before Changed(), so the image is complete when it is taken.
    painter.end();
    MapPreview->Changed();
    MapPreview->show();
    MapPreview->repaint();
}

void TConnect::ShowTurnDelay(int minutes) {
    // The labels stay hidden until the server sends a move time; OnOpen hides them again for each
    // new session.
    ClientTurnDelay->setText(QString::number(minutes));
    ClientTurnDelayTitle->show();
    ClientTurnDelay->show();
}

// The year's text comes only to a player who watches a running game: he is told so first.
void TConnect::ShowWaitingText(const std::string& text) {
    const std::string watching = GetText(7041, "Идёт игра: вы смотрите её до конца, а в следующей сможете играть.");
    // Empty text clears and hides the box; any other text is prefixed with the notice that the
    // player is watching.
    WaitingText->setPlainText(QString::fromStdString(text.empty() ? text : watching + "\n" + text));
    WaitingText->setVisible(!text.empty());
}

void TConnect::ShowMessage(const std::string& text) {
    // While the lobby is hidden, the box is shown without a parent.
    QMessageBox::information(isVisible() ? this : nullptr, QString::fromStdString(ProgramTitle()),
                             QString::fromStdString(text));
}

bool TConnect::Confirm(const std::string& text) {
    return QMessageBox::question(this, QString::fromStdString(ProgramTitle()), QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// As the exit button does: the server role handed on and the session closed.
void TConnect::CloseLobby() { close(); }

void TConnect::HideLobby() {
    // AlignFormsTo runs while the lobby is still visible, before it hides.
    AlignFormsTo(this);
    hide();
}

void TConnect::ShowLobby() { show(); }

void TConnect::ShowSendingNotice(bool shown) {
    QWidget* notice = Form(FormId::DopInfo);
    if (!notice) return;
    if (!shown) {
        notice->hide();
        return;
    }
    notice->show();
    notice->raise();
    // Raised and repainted at once, so the notice is on screen before control moves on.
    notice->repaint();
}

void TConnect::ServerNotFound() {
    ShowMessageBox(GetText(7030, "Error. Server not found."));
    // If the waiting window is in its modal loop, it is ended with mrOk after the message.
    if (TMultiPlayer* waiting = MultiPlayer(); waiting && waiting->InModalLoop()) waiting->SetModalResult(mrOk);
}

// Lines go to standard error with a "network: " prefix.
void TConnect::Log(const std::string& line) { std::cerr << "network: " << line << '\n'; }

// Null when no Connect form is registered, or when the registered form is not a TConnect.
TConnect* Connect() { return qobject_cast<TConnect*>(Form(FormId::Connect)); }

}  // namespace mv
