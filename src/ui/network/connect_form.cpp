#include "ui/network/connect_form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include <iostream>

#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "net/league_client.h"
#include "netgame/network_game_loop.h"
#include "protocol/net_game_values.h"
#include "protocol/protocol_senders.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "ui/network/chat.h"
#include "ui/control_look.h"
#include "ui/form_registry.h"
#include "ui/game_flags.h"
#include "ui/map_painting.h"
#include "ui/network/multi_player_form.h"
#include "ui/named_controls.h"
#include "ui/program_info.h"
#include "ui/qt_host.h"
#include "ui/windows/start_form.h"
#include "ui/window_placement.h"
#include "widgets/colors.h"
#include "widgets/picture_fragments.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

constexpr TColor kLightBlue = 0xFF8080;
constexpr QSize kPreviewSize{302, 302};

}  // namespace

TConnect::TConnect(QWidget* parent) : TModalForm(parent) {
    setObjectName("Connect");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    NetPlay1.SetGUID(kSessionApplicationGuid);
    NetPlay1.SetMaxPlayers(kMaxStates);
    CreateControls();
    if (const TStart* start = StartForm(); start && !start->OptionsBackground->Empty()) {
        Image2->Canvas() = start->OptionsBackground->Picture().scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        Image2->Changed();
    }
    ConnectSession();
    ApplyLanguage();
    LoadGlyphs();
    LeagueWait = MakeLabel(this, "LeagueWait", {216, 126, 108, 52});
    LeagueWait->setWordWrap(true);
    LeagueWait->hide();
    league_.Waits().OnWaiting = [this](bool waiting) { ShowLeagueWait(waiting); };
    league_.HostsSession = [this] { return NetPlay1.Opened() && NetPlay1.IsHost(); };
}

void TConnect::ShowLeagueWait(bool waiting) {
    // The whole program: the lobby is hidden while a finished game's result goes to the league.
    if (waiting) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else QGuiApplication::restoreOverrideCursor();
    LeagueWait->setText(QString::fromStdString(GetText(3265, "Жду ответа сервера лиги...")));
    LeagueWait->setVisible(waiting);
}

TConnect::~TConnect() {
    Chat().LocalPlayerName = nullptr;
    Chat().SendToAll = nullptr;
    NetPlay1.Close();
    WaitForAsyncPosts();  // the league hears of the closed game before the program ends
    SetProtocolWindows(nullptr);
    SetPeerLink(nullptr);
}

void TConnect::CreateControls() {
    Image2 = new TImage(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(0, 0, 640, 480);
    Label9 = MakeLabel(this, "Label9", {8, 6, 180, 17});
    MvCheckListBox1 = new TMvCheckListBox(this);
    MvCheckListBox1->setObjectName("MvCheckListBox1");
    MvCheckListBox1->setGeometry(8, 24, 200, 150);
    MvCheckListBox1->SetColumns(2);
    MvCheckListBox1->setEnabled(false);  // marks come from the players, never from a click
    StartCheck = new TMvSwitch(this);
    StartCheck->setObjectName("StartCheck");
    StartCheck->setGeometry(216, 40, 108, 60);
    StartCheck->SetTextPosition(TTextPos::tpAbove);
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

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setGeometry(8, 182, 316, 262);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(8, 450, 316, 22);
    Chat().AddPane(RichEdit1, 22);
    Chat().InstallEntry(Edit1);

    Image1 = new TImage(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(QRect(QPoint(332, 6), kPreviewSize));
    Image1->hide();
    MapCaption = MakeLabel(this, "MapCaption", {332, 6, 302, 302});
    MapCaption->setAlignment(Qt::AlignCenter);
    MapCaption->setFont(PixelFont(20, true));
    MapCaption->lower();
    Image2->lower();

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    Notebook1->setGeometry(332, 312, 302, 128);
    CreateServerPage();
    CreateClientPage();

    SpeedButton1 = MakeButton(this, "SpeedButton1", {332, 441, 302, 36});
    SpeedButton1->OnClick = [this](QObject*) { close(); };

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    mnuOffUser = new QMenu(this);
    mnuOffUser->setObjectName("mnuOffUser");
}

void TConnect::CreateServerPage() {
    Server = new QWidget(Notebook1);
    Server->setObjectName("Server");
    Notebook1->addWidget(Server);
    Label4 = MakeLabel(Server, "Label4", {0, 0, 300, 17});
    CreateMap = MakeButton(Server, "CreateMap", {0, 18, 148, 36});
    CreateMap->OnClick = [this](QObject*) {
        AutoPass = false;
        Lobby.settings.stateCount = MvSlider1->Value();
        Lobby.settings.checkMap = CheckBox3->isChecked();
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
    Label1 = MakeLabel(Server, "Label1", {0, 60, 150, 17});
    SpinEdit1 = new TMvSpinEdit(Server);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setGeometry(152, 58, 50, 22);
    SpinEdit1->SetMinValue(0);
    SpinEdit1->SetMaxValue(10);
    SpinEdit1->SetValue(Lobby.settings.turnDelay);
    SpinEdit1->setMaxLength(2);
    SpinEdit1->OnChange = [this](QObject*) { Lobby.SetTurnDelay(SpinEdit1->AsInteger()); };
    Label6 = MakeLabel(Server, "Label6", {0, 86, 110, 17});
    MvSlider1 = new TMvSlider(Server);
    MvSlider1->setObjectName("MvSlider1");
    MvSlider1->setGeometry(112, 82, 150, 24);
    MvSlider1->SetMinValue(2);
    MvSlider1->SetMaxValue(20);
    MvSlider1->SetValue(Lobby.settings.stateCount);
    CntGosCaption = MakeLabel(Server, "CntGosCaption", {268, 86, 32, 17});
    CntGosCaption->setText(QString::number(MvSlider1->Value()));
    MvSlider1->OnChange = [this](QObject*) { CntGosCaption->setText(QString::number(MvSlider1->Value())); };
    CheckBox1 = new QCheckBox(Server);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(0, 110, 110, 18);
    CheckBox2 = new QCheckBox(Server);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setGeometry(112, 110, 110, 18);
    CheckBox3 = new QCheckBox(Server);
    CheckBox3->setObjectName("CheckBox3");
    CheckBox3->setGeometry(224, 110, 76, 18);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { Lobby.settings.notNeighbours = on; });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { Lobby.settings.notCorner = on; });
}

void TConnect::CreateClientPage() {
    Client = new QWidget(Notebook1);
    Client->setObjectName("Client");
    Notebook1->addWidget(Client);
    Label5 = MakeLabel(Client, "Label5", {0, 0, 300, 17});
    Label2 = MakeLabel(Client, "Label2", {0, 20, 150, 17});
    Label3 = MakeLabel(Client, "Label3", {152, 20, 60, 17});
    RichEdit4 = new QTextEdit(Client);
    RichEdit4->setObjectName("RichEdit4");
    RichEdit4->setReadOnly(true);
    RichEdit4->setAcceptRichText(false);
    RichEdit4->setGeometry(0, 40, 300, 86);
    // Nothing to show before the server has said it.
    for (QWidget* empty : std::initializer_list<QWidget*>{Label2, Label3, RichEdit4}) empty->hide();
}

void TConnect::ConnectSession() {
    NetPlay1.OnOpen = [this](QObject*) {
        SetPeerLink(&link_);
        SetProtocolWindows(&Lobby);
        Lobby.SessionOpened();
    };
    NetPlay1.OnAddPlayer = [this](QObject*, TNetPlayPlayer* player) {
        Lobby.PlayerAdded({player->ID, player->Name, player->RemotePlayer});
    };
    NetPlay1.OnDeletePlayer = [this](QObject*, TNetPlayPlayer* player) {
        Lobby.PlayerDeleted(player->ID, player->Name);
        PlayerLeftSession(player->ID, player->Name);
    };
    NetPlay1.OnSessionLost = [this](QObject*) { Lobby.SessionLost(); };
    NetPlay1.OnClose = [this](QObject*) { Lobby.SessionClosed(); };
    NetPlay1.OnMessage = NetPlayMessageToProtocol;
    Lobby.CloseSession = [this] { NetPlay1.Close(); };
    Lobby.DestroyPlayer = [this](uint32_t id) { NetPlay1.DestroyPlayer(id); };
    Lobby.League = &league_;
    Lobby.RunNetworkGame = [] { mv::RunNetworkGame(); };
    Chat().LocalPlayerName = [this] { return NetPlay1.LocalPlayer() ? NetPlay1.LocalPlayer()->Name : std::string(); };
    Chat().SendToAll = [](const std::string& text, uint32_t colour) { SendAllMessage(text, colour); };
}

void TConnect::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(7000, ""));
    SpeedButton1->SetCaption(LanguageText(7001, ""));
    CreateMap->SetCaption(LanguageText(7002, ""));
    LoadGame->SetCaption(LanguageText(7003, ""));
    StartCheck->SetCaption(LanguageText(7004, ""));
    Edit1->setText(LanguageText(7005, ""));
    MapCaption->setText(LanguageText(7006, ""));
    Label4->setText(LanguageText(7007, ""));
    Label1->setText(LanguageText(7008, ""));
    Label2->setText(LanguageText(7008, ""));
    Label6->setText(LanguageText(7009, ""));
    Label5->setText(LanguageText(7010, ""));
    Label9->setText(LanguageText(7011, ""));
    CheckBox1->setText(LanguageText(7014, ""));
    CheckBox2->setText(LanguageText(7015, ""));
    CheckBox3->setText(LanguageText(7016, ""));
    ApplyLanguageFont(this);
}

void TConnect::LoadGlyphs() {
    if (!IconList) return;
    IconList->LoadBitmap(CreateMap->Glyph(), 7);
    IconList->LoadBitmap(LoadGame->Glyph(), 8);
    IconList->LoadBitmap(SpeedButton1->Glyph(), 13);
}

void TConnect::RunLobby(QWidget* from) {
    SetModalResult(mrNone);
    from->hide();
    AlignFormsTo(from);
    Lobby.Shown();
    ShowModal();
    AlignFormsTo(this);
    from->show();
}

void TConnect::Timer1Timer() {
    // A block handled while one of the game's message boxes is open must not start a second game.
    if (NetGameRunning == 0) Lobby.TimerTick();
}

void TConnect::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (TMultiPlayer* waiting = MultiPlayer()) waiting->Timer1->setInterval(1);
    Timer1->start();
}

void TConnect::hideEvent(QHideEvent* event) {
    Timer1->stop();
    TModalForm::hideEvent(event);
}

void TConnect::closeEvent(QCloseEvent* event) {
    ++closings_;
    league_.Waits().Cancel();
    Lobby.Leave();
    TModalForm::closeEvent(event);
}

void TConnect::mouseReleaseEvent(QMouseEvent* event) {
    // A right click over the player list opens the drop menu (the list itself takes no clicks).
    if (event->button() == Qt::RightButton && MvCheckListBox1->geometry().adjusted(0, 0, 1, 1).contains(event->pos()))
        PopupDropMenu(event->globalPosition().toPoint());
    TModalForm::mouseReleaseEvent(event);
}

void TConnect::PopupDropMenu(const QPoint& globalPos) {
    if (league_.Waits().Busy()) return;  // the menu is already being asked for
    mnuOffUser->clear();
    const int closings = closings_;
    const std::vector<LobbyEntry> droppable = Lobby.DroppablePlayers();
    if (closings != closings_) return;  // closed while the league was asked
    for (const LobbyEntry& player : droppable) {
        const QString text = QString::fromStdString(Format(GetText(7012, "Отключить %s"), {player.name}));
        const uint32_t id = player.id;
        mnuOffUser->addAction(text, this, [this, id] { Lobby.DropPlayer(id); });
    }
    if (!mnuOffUser->isEmpty()) mnuOffUser->popup(globalPos);
}

void TConnect::ShowChatMessage(const std::string& name, const std::string& text, uint32_t colour) {
    Chat().ShowChatMessage(name, text, colour);
}

void TConnect::AddLobbyPaneLine(const std::string& text, uint32_t colour) {
    AddRichLine(*RichEdit1, text, colour, false, 22);
}

void TConnect::PlayersChanged() {
    MvCheckListBox1->Clear();
    for (const LobbyEntry& entry : Lobby.Entries()) {
        const int index = MvCheckListBox1->Items().Add(QString::fromStdString(entry.name));
        MvCheckListBox1->SetChecked(index, entry.ready);
    }
}

void TConnect::ShowPage(bool serverPage) {
    Notebook1->setCurrentWidget(serverPage ? Server : Client);
    if (serverPage) {
        MvSlider1->SetValue(Lobby.settings.stateCount);
        SpinEdit1->SetValue(Lobby.settings.turnDelay);
    }
}

void TConnect::ReadySwitchChanged() {
    StartCheck->setEnabled(Lobby.ReadyEnabled());
    const TColor look = Lobby.ReadyColour() == ReadyLook::LightBlue ? kLightBlue : clBtnFace;
    StartCheck->SetColor(look);
    StartShape->SetBrushColor(look);
    if (StartCheck->StateOn() != Lobby.ReadyOn()) {
        syncingSwitch_ = true;
        StartCheck->SetStateOn(Lobby.ReadyOn());
        syncingSwitch_ = false;
    }
}

void TConnect::MapChanged(bool shown) {
    Image1->hide();
    if (!shown || !Map) return;
    Image1->Canvas() = QImage(kPreviewSize, QImage::Format_RGB32);
    Image1->Canvas().fill(Qt::white);
    QPainter painter(&Image1->Canvas());
    DrawMapPreview(painter, TRect{1, 1, 301, 301});
    painter.end();
    Image1->Changed();
    Image1->show();
    Image1->repaint();
}

void TConnect::ShowTurnDelay(int minutes) {
    Label3->setText(QString::number(minutes));
    Label2->show();
    Label3->show();
}

void TConnect::ShowWaitingText(const std::string& text) {
    RichEdit4->setPlainText(QString::fromStdString(text));
    RichEdit4->setVisible(!text.empty());
}

void TConnect::ShowMessage(const std::string& text) {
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
    notice->repaint();
}

void TConnect::ServerNotFound() {
    ShowMessageBox(GetText(7030, "Error. Server not found."));
    if (TMultiPlayer* waiting = MultiPlayer(); waiting && waiting->InModalLoop()) waiting->SetModalResult(mrOk);
}

void TConnect::Log(const std::string& line) { std::cerr << "network: " << line << '\n'; }

TConnect* Connect() { return qobject_cast<TConnect*>(Form(FormId::Connect)); }

}  // namespace mv
