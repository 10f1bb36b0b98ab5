/*
 * Runs the connection wizard of a network game. It has four stacked pages (provider, new or join,
 * new session, session list) and Back, Next and Cancel buttons. NotebookPageChanged recomputes
 * Back, Next and the focus after every page switch, selection and keystroke, so Next is enabled
 * only while the page is filled in. NextButtonClick advances: it creates the SessionConnection,
 * searches for sessions, or opens one, and turns every failure into an ENetPlayError carrying a
 * text for the player. On success OpenSession stores the names, sets Tag to 1 and closes with
 * mrOk. RunConnectionWizard moves the connection and names into its result, and OpenNetworkSession
 * installs that wizard on the component before opening it.
 */
#include "ui/network/net_play_form.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <algorithm>

#include "net/player_names.h"
#include "support/app_paths.h"
#include "support/silent_abort.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "support/text/settings_access.h"
#include "ui/control_look.h"
#include "ui/help_music/help_key.h"
#include "ui/window_placement.h"
#include "widgets/bevel_control.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

// Loaded from the program's folder; the wizard runs without it when loading fails.
constexpr const char* kPictureFile = "wizard.bmp";
// Delay before a chosen session's players are listed; each new choice restarts it.
constexpr int kPlayerListDelayMs = 200;

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

QLabel* AddLabel(QWidget* page, const char* name, const QRect& place, bool wrap) {
    auto* label = new QLabel(page);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setWordWrap(wrap);
    // Wrapped prompts start at the top left, not vertically centred.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLineEdit* AddEdit(QWidget* page, const char* name, const QRect& place) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(name);
    edit->setGeometry(place);
    return edit;
}

QListWidget* AddList(QWidget* page, const char* name, const QRect& place) {
    auto* list = new QListWidget(page);
    list->setObjectName(name);
    list->setGeometry(place);
    return list;
}

// The dialog's own Enter rules decide, so no button is pressed by Enter on its own.
QPushButton* AddButton(QWidget* form, const char* name, const QRect& place) {
    auto* button = new QPushButton(form);
    button->setObjectName(name);
    button->setGeometry(place);
    // Both are off: in a dialog an auto-default button would become the default when focused and
    // take Enter.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// A current row can exist without a selected item, so both are required before Next counts a
// choice as made.
bool Selected(const QListWidget* list) { return list->currentRow() >= 0 && !list->selectedItems().isEmpty(); }

// TCP/IP is the provider a player means; a list of one needs no choosing either.
int PreselectedProvider(const QListWidget& list) {
    // The match is case-insensitive and the first match wins. With no match and more than one row
    // the result is -1, nothing is selected, and Next stays disabled.
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text().toLower().contains("tcp/ip")) return row;
    return list.count() == 1 ? 0 : -1;
}

// The name and the address a player last used are offered again in the next
// run: a game resumed after a crash is rejoined under the same name.
constexpr const char* kNetworkSection = "Network";
constexpr const char* kPlayerNameKey = "PlayerName";
constexpr const char* kHostAddressKey = "HostAddress";

// Read from and written to the settings object held by Language, under the Network section; a key
// never saved gives an empty string.
std::string Remembered(const char* key) { return IniReadString(Language.get(), kNetworkSection, key, ""); }
void Remember(const char* key, const std::string& value) {
    IniWriteString(Language.get(), kNetworkSection, key, value);
}

std::optional<std::string> AskHostAddressDialog(QWidget* parent) {
    // Prefilled with the last address typed. The result is nullopt on Cancel, otherwise the
    // trimmed text, which may be empty.
    bool ok = false;
    const QString address = QInputDialog::getText(
        parent, LanguageText(6114, "Адрес компьютера"),
        LanguageText(6115, "Адрес компьютера, где создана игра (пусто = поиск в локальной сети):"), QLineEdit::Normal,
        QString::fromStdString(Remembered(kHostAddressKey)), &ok);
    if (!ok) return std::nullopt;
    return address.trimmed().toStdString();
}

// What the search tried and what the player can check, in the player's language.
std::string SearchMissText(const SessionSearch& search, const std::string& host) {
    // Port is 0 when no single address was asked, as in a search of the whole network.
    const int64_t port = search.asked ? search.asked->port : 0;
    switch (search.miss) {
        case SearchMiss::HostNotFound:
            return Format(GetText(6121,
                                  "Компьютер «%s» не найден: у этого имени нет адреса в сети. Проверьте имя или "
                                  "введите адрес цифрами, например 192.168.1.5."),
                          {host});
        case SearchMiss::HostSilent:
            return Format(GetText(6122,
                                  "Компьютер «%s» не ответил на порту %d. Проверьте адрес, что компьютер включён и в "
                                  "той же сети и что его сетевой экран пропускает порт %d."),
                          {host, port, port});
        case SearchMiss::NoSessionAtHost:
            return Format(GetText(6123,
                                  "Компьютер «%s» ответил, но игры Марволта на порту %d на нём нет. Проверьте, что "
                                  "игра там создана («Сетевая игра» — «Новая игра») и что порт тот же."),
                          {host, port});
        case SearchMiss::OtherVersion:
            // The address that answered: a name, or a search of the whole network, does not say which it is.
            return Format(GetText(6129,
                                  "Компьютер «%s» ответил на порту %d, но его игра создана другой версией Марволта: "
                                  "не совпадает версия сетевого протокола. Играть вместе могут только одинаковые "
                                  "версии программы."),
                          {search.otherVersion->host, int64_t{search.otherVersion->port}});
        // These two cases, and any miss without its own case, fall to the general text that no
        // game was found on the local network.
        case SearchMiss::NothingOnNetwork:
        case SearchMiss::None:
            break;
    }
    return GetText(6124,
                   "В локальной сети не найдено ни одной игры Марволта. Проверьте, что игра создана и что компьютеры в "
                   "одной сети, или введите адрес компьютера игры.");
}

// A port typed with the address replaces the usual one; a wrong one is refused.
void TakeTypedPort(TNetPlayTCPIPSetting& setting) {
    const TypedAddress typed = ParseTypedAddress(setting.HostName);
    // An invalid port throws before the setting is touched; a parsed port of 0 keeps the
    // configured port, and only the host part replaces HostName.
    if (!typed.portValid)
        throw ENetPlayError(
            Format(GetText(6125, "В адресе «%s» порт должен быть числом от 1 до 65535."), {setting.HostName}));
    setting.HostName = typed.host;
    if (typed.port != 0) setting.Port = typed.port;
}

// The application GUID of the component, whose text carries braces.
TGUID ApplicationGuid(const TCustomNetPlay& net) {
    const std::string& text = net.GUID();
    // Strips the first and last characters; a text of two characters or fewer passes an empty
    // view.
    return StrToGUID(text.size() > 2 ? std::string_view(text).substr(1, text.size() - 2) : std::string_view());
}

}  // namespace

// Drops bytes below 0x20 and DEL, so control characters in a remote advert never reach a list or a
// label. Bytes above 0x7F pass because each char is compared as unsigned. The result then goes
// through CutName.
std::string CleanSessionName(const std::string& name) {
    std::string clean;
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean.push_back(c);
    return CutName(clean);
}

std::vector<std::string> SessionListTexts(const std::vector<FoundSession>& sessions) {
    std::vector<std::string> texts;
    for (const FoundSession& found : sessions) texts.push_back(CleanSessionName(found.advert.name));
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        bool sharedName = false, sharedHost = false;
        for (std::size_t j = 0; j < sessions.size(); ++j) {
            // Names are compared after cleaning, so two that differ only in control characters
            // count as shared. texts[i] is changed only after its own loop, so the comparison sees
            // the bare name.
            if (j == i || CleanSessionName(sessions[j].advert.name) != texts[i]) continue;
            sharedName = true;
            sharedHost = sharedHost || sessions[j].host == sessions[i].host;
        }
        if (!sharedName) continue;
        const FoundSession& found = sessions[i];
        texts[i] += " (" + found.host + (sharedHost ? ":" + std::to_string(found.advert.port) : "") + ")";
    }
    return texts;
}

TNetPlayForm::TNetPlayForm(QWidget* parent) : TModalForm(parent) {
    setObjectName("NetPlayForm");
    SetHelpContext(this, HelpContext::kWizard);
    setFixedSize(500, 282);
    // A fixed pixel font, so that the fixed geometry below holds text of the expected size.
    setFont(PixelFont(12, false, "MS Sans Serif"));

    PictureBevel = new TBevel(this);
    PictureBevel->setObjectName("Bevel2");
    PictureBevel->setGeometry(8, 10, 140, 210);
    WizardPicture = new TDibPaintBox(this);
    WizardPicture->setObjectName("DibPaintBox1");
    WizardPicture->setGeometry(9, 11, 138, 208);

    Notebook = new QStackedWidget(this);
    Notebook->setObjectName("Notebook");
    Notebook->setGeometry(160, 8, 329, 217);
    // The page names follow the Page enum, because pages[] is indexed by SelectProvider and the
    // other enum values.
    const char* pageNames[] = {"SelectProvider", "SessionType", "SessionNew", "SessionJoin"};
    QWidget* pages[4];
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget(Notebook);
        pages[i]->setObjectName(pageNames[i]);
        Notebook->addWidget(pages[i]);
    }

    ProviderPrompt = AddLabel(pages[SelectProvider], "Label1", {32, 8, 273, 40}, true);
    ProviderList = AddList(pages[SelectProvider], "ProviderList", {32, 56, 273, 137});

    SessionTypePrompt = AddLabel(pages[SessionType], "Label2", {32, 8, 273, 40}, true);
    NewGame = new QRadioButton(pages[SessionType]);
    NewGame->setObjectName("NewGame");
    NewGame->setGeometry(48, 64, 240, 20);
    // New game is checked from the start and the two radio buttons exclude each other, so the type
    // page can always go on.
    NewGame->setChecked(true);
    JoinGame = new QRadioButton(pages[SessionType]);
    JoinGame->setObjectName("JoinGame");
    JoinGame->setGeometry(48, 96, 240, 20);

    NewSessionPrompt = AddLabel(pages[SessionNew], "Label3", {32, 8, 273, 40}, true);
    SessionNameTitle = AddLabel(pages[SessionNew], "Label4", {32, 64, 100, 16}, false);
    NewGameSessionName = AddEdit(pages[SessionNew], "NewGameSessionName", {32, 82, 273, 21});
    NewPlayerNameTitle = AddLabel(pages[SessionNew], "Label5", {32, 120, 100, 16}, false);
    NewGamePlayerName = AddEdit(pages[SessionNew], "NewGamePlayerName", {32, 138, 273, 21});
    // Both name edits are capped at the same length that IsAcceptablePlayerName judges later.
    NewGamePlayerName->setMaxLength(kMaxPlayerNameCharacters);
    SessionNameTitle->setBuddy(NewGameSessionName);
    NewPlayerNameTitle->setBuddy(NewGamePlayerName);

    JoinSessionPrompt = AddLabel(pages[SessionJoin], "Label8", {32, 8, 273, 44}, true);
    JoinGameSessionList = AddList(pages[SessionJoin], "JoinGameSessionList", {32, 56, 161, 110});
    JoinGamePlayerList = AddList(pages[SessionJoin], "JoinGamePlayerList", {195, 56, 101, 110});
    // Only a display: a row is never chosen from it.
    JoinGamePlayerList->setEnabled(false);
    JoinPlayerNameTitle = AddLabel(pages[SessionJoin], "Label7", {32, 172, 100, 16}, false);
    JoinGamePlayerName = AddEdit(pages[SessionJoin], "JoinGamePlayerName", {32, 190, 264, 21});
    JoinGamePlayerName->setMaxLength(kMaxPlayerNameCharacters);
    JoinPlayerNameTitle->setBuddy(JoinGamePlayerName);

    ButtonsBevel = new TBevel(this);
    ButtonsBevel->setObjectName("Bevel1");
    ButtonsBevel->setGeometry(8, 240, 481, 2);
    BackButton = AddButton(this, "BackButton", {216, 253, 89, 24});
    NextButton = AddButton(this, "NextButton", {305, 253, 89, 24});
    CancelButton = AddButton(this, "CancelButton", {408, 253, 81, 24});

    JoinGameGetPlayerListTimer = new QTimer(this);
    JoinGameGetPlayerListTimer->setObjectName("JoinGameGetPlayerListTimer");
    JoinGameGetPlayerListTimer->setInterval(kPlayerListDelayMs);

    connect(BackButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
    connect(NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    // Every selection, toggle and edit re-evaluates Next and the focus.
    connect(ProviderList, &QListWidget::itemSelectionChanged, this, [this] { NotebookPageChanged(); });
    connect(NewGame, &QRadioButton::toggled, this, [this] { NotebookPageChanged(); });
    connect(JoinGame, &QRadioButton::toggled, this, [this] { NotebookPageChanged(); });
    for (QLineEdit* edit : {NewGameSessionName, NewGamePlayerName, JoinGamePlayerName})
        connect(edit, &QLineEdit::textChanged, this, [this] { NotebookPageChanged(); });
    connect(JoinGameSessionList, &QListWidget::itemSelectionChanged, this, [this] { JoinGameSessionListClick(); });
    connect(JoinGameGetPlayerListTimer, &QTimer::timeout, this, [this] { JoinGameGetPlayerListTimerTimer(); });
    // Enter on these controls goes through EnterKey before the dialog's own handling.
    for (QWidget* w : std::initializer_list<QWidget*>{ProviderList, NewGame, JoinGame, NewGameSessionName,
                                                      NewGamePlayerName, JoinGameSessionList, JoinGamePlayerName})
        w->installEventFilter(this);

    // A replaceable member: by default it shows the input dialog; ListSessions treats a missing
    // function as an empty address.
    AskHostAddress = [this] { return AskHostAddressDialog(this); };
    // SetPage also runs NotebookPageChanged, so Back and Next start in the right state.
    SetPage(SelectProvider);
}

TNetPlayForm::~TNetPlayForm() = default;

TNetPlayForm::Page TNetPlayForm::ActivePage() const { return static_cast<Page>(Notebook->currentIndex()); }

void TNetPlayForm::SetPage(Page page) {
    Notebook->setCurrentIndex(page);
    NotebookPageChanged();
}

void TNetPlayForm::PrepareShow() {
    // Texts are set here rather than in the constructor, so each show uses the current language.
    setWindowTitle(LanguageText(6100));
    ProviderPrompt->setText(LanguageText(6101));
    BackButton->setText(LanguageText(6102));
    CancelButton->setText(LanguageText(6104));
    SessionTypePrompt->setText(LanguageText(6105));
    NewGame->setText(LanguageText(6106));
    JoinGame->setText(LanguageText(6107));
    NewSessionPrompt->setText(LanguageText(6108));
    SessionNameTitle->setText(LanguageText(6109));
    NewPlayerNameTitle->setText(LanguageText(6110));
    JoinPlayerNameTitle->setText(LanguageText(6110));
    NewGameSessionName->setText(LanguageText(6111));
    JoinSessionPrompt->setText(LanguageText(6112));

    ProviderList->clear();
    // Without NetPlay the list stays empty and Next stays disabled.
    if (NetPlay)
        for (const std::string& name : NetPlay->Providers()) ProviderList->addItem(QString::fromStdString(name));
    if (const int row = PreselectedProvider(*ProviderList); row >= 0) ProviderList->setCurrentRow(row);
    // A name used earlier in this run wins over the one saved in the settings. Only empty edits
    // are filled, so a name already typed is kept.
    const std::string lastName = LastPlayerName.empty() ? Remembered(kPlayerNameKey) : LastPlayerName;
    for (QLineEdit* edit : {NewGamePlayerName, JoinGamePlayerName})
        if (edit->text().isEmpty()) edit->setText(QString::fromStdString(lastName));

    TDIB picture;
    try {
        picture.LoadFromFile(ProgramFile(kPictureFile));
    } catch (const std::exception&) {
        // Without its picture the wizard works all the same.
    }
    // On a failed load the paint box gets the empty picture.
    WizardPicture->SetDIB(picture);
    NotebookPageChanged();
    ApplyLanguageFont(this);
}

void TNetPlayForm::NotebookPageChanged() {
    const Page page = ActivePage();
    BackButton->setEnabled(page != SelectProvider);
    const bool finish = page == SessionNew || page == SessionJoin;
    // The last two pages turn Next into the finishing button.
    NextButton->setText(LanguageText(finish ? 6113 : 6103));
    bool next = false;
    switch (page) {
        case SelectProvider:
            next = Selected(ProviderList);
            break;
        case SessionType:
            next = NewGame->isChecked() || JoinGame->isChecked();
            break;
        case SessionNew:
            next = !NewGameSessionName->text().isEmpty() && !NewGamePlayerName->text().isEmpty();
            // The session name wins when both are empty.
            if (NewGamePlayerName->text().isEmpty()) NewGamePlayerName->setFocus();
            if (NewGameSessionName->text().isEmpty()) NewGameSessionName->setFocus();
            break;
        case SessionJoin:
            next = Selected(JoinGameSessionList) && !JoinGamePlayerName->text().isEmpty();
            // An empty player name takes the focus whether or not a session is selected.
            if (JoinGamePlayerName->text().isEmpty()) JoinGamePlayerName->setFocus();
            break;
    }
    NextButton->setEnabled(next);
}

// Needs NetPlay and a current provider row; it is reached only after Next on the provider page.
const NetPlayProvider& TNetPlayForm::SelectedProvider() const { return NetPlay->Provider(ProviderList->currentRow()); }

bool TNetPlayForm::ProviderAsksHostAddress() const {
    const QString name = QString::fromStdString(SelectedProvider().name).toLower();
    const TNetPlayTCPIPSetting& setting = NetPlay->TCPIPSetting;
    return name.contains("tcp/ip") && !(setting.Enabled && !setting.HostName.empty());
}

void TNetPlayForm::CreateProviderObject(const TNetPlayTCPIPSetting& setting) {
    // The old connection is destroyed first, so after a failure DPlay is empty, and any
    // std::exception from the transport reaches the player as one message.
    DPlay.reset();
    try {
        DPlay = std::make_unique<SessionConnection>(SelectedProvider().createTransport(setting));
    } catch (const std::exception&) {
        throw ENetPlayError(GetText(
            6127, "Сетевое соединение не удалось подготовить. Проверьте, что сеть на этом компьютере включена."));
    }
}

void TNetPlayForm::NextButtonClick() {
    // EnterKey calls this as well, so the enabled state is checked again here.
    if (!NextButton->isEnabled() || !NetPlay) return;
    switch (ActivePage()) {
        case SelectProvider:
            // The connection is made with the saved TCP/IP settings; ListSessions may replace it
            // with one for the typed address.
            ProviderGUID = SelectedProvider().guid;
            CreateProviderObject(NetPlay->TCPIPSetting);
            SetPage(SessionType);
            return;
        case SessionType:
            // Back from a session page drops the connection, so it is recreated here.
            if (!DPlay) CreateProviderObject(NetPlay->TCPIPSetting);
            if (NewGame->isChecked()) {
                SetPage(SessionNew);
            } else {
                // ListSessions switches to the session page only when sessions were found.
                ListSessions();
            }
            return;
        case SessionNew:
            OpenSession(true);
            return;
        case SessionJoin:
            OpenSession(false);
            return;
    }
}

// Nothing found keeps the wizard on its page with a message, so the player
// can try another address at once.
void TNetPlayForm::ListSessions() {
    // A copy, so the typed address never changes NetPlay's own settings.
    TNetPlayTCPIPSetting setting = NetPlay->TCPIPSetting;
    if (ProviderAsksHostAddress()) {
        // Without an ask function the address is empty, which means a search of the whole network.
        const std::optional<std::string> address = AskHostAddress ? AskHostAddress() : std::string();
        if (!address) return;                 // cancelled: stay on this page
        Remember(kHostAddressKey, *address);  // offered again, also to mend a typing error
        // An empty address disables the host, so the search covers the local network.
        setting.Enabled = !address->empty();
        setting.HostName = *address;
    }
    if (setting.Enabled && !setting.HostName.empty()) TakeTypedPort(setting);
    // The host named in the error texts; empty for a network-wide search.
    const std::string host = setting.Enabled ? setting.HostName : std::string();
    // Each search gets a fresh connection built for the host just chosen.
    CreateProviderObject(setting);
    JoinGameSessionList->clear();
    JoinGamePlayerList->clear();
    sessions_.clear();
    SessionSearch search;
    try {
        search = DPlay->SearchSessions(ApplicationGuid(*NetPlay));
    } catch (const std::exception&) {
        throw ENetPlayError(GetText(6126,
                                    "Список игр получить не удалось: этот компьютер не может послать запрос в сеть. "
                                    "Проверьте, что сеть включена."));
    }
    // SetPage at the end is not reached on this throw, so the wizard stays on the type page with
    // both lists already empty.
    if (search.sessions.empty()) throw ENetPlayError(SearchMissText(search, host));
    sessions_ = std::move(search.sessions);
    for (const std::string& text : SessionListTexts(sessions_))
        JoinGameSessionList->addItem(QString::fromStdString(text));
    SetPage(SessionJoin);
}

void TNetPlayForm::OpenSession(bool create) {
    if (!DPlay) CreateProviderObject(NetPlay->TCPIPSetting);
    // The selection matters only for a join; a create ignores it.
    const int selected = JoinGameSessionList->currentRow();
    // A join with no valid selection does nothing and shows no message.
    if (!create && (selected < 0 || selected >= static_cast<int>(sessions_.size()))) return;
    const std::string name = create ? CleanSessionName(TextOf(NewGameSessionName))
                                    : CleanSessionName(sessions_[size_t(selected)].advert.name);
    QLineEdit* playerEdit = create ? NewGamePlayerName : JoinGamePlayerName;
    // The player name is checked before the game name, and its edit takes the focus before the
    // message is thrown.
    if (!IsAcceptablePlayerName(TextOf(playerEdit))) {
        playerEdit->setFocus();
        throw ENetPlayError(GetText(6116, "Имя игрока: от 1 до 13 букв, без управляющих знаков."));
    }
    if (name.empty()) throw ENetPlayError(GetText(6128, "Введите название игры."));
    try {
        if (create) {
            DPlay->OpenCreate(ApplicationGuid(*NetPlay), name,
                              static_cast<uint16_t>(std::clamp<int32_t>(NetPlay->MaxPlayers(), 0, kMaxSessionPlayers)));
        } else {
            DPlay->OpenJoin(ApplicationGuid(*NetPlay), sessions_[size_t(selected)]);
        }
    } catch (const ESessionRefused& e) {
        DPlay.reset();
        throw ENetPlayError(JoinFailureText(name, e.reason));
    } catch (const std::exception&) {
        DPlay.reset();
        throw ENetPlayError(JoinFailureText(name));
    }
    // The names are stored only after the session opened, so a failed attempt leaves the saved
    // player name as it was.
    PlayerName = TextOf(playerEdit);
    LastPlayerName = PlayerName;
    Remember(kPlayerNameKey, PlayerName);
    ProviderName = SelectedProvider().name;
    SessionName = name;
    // RunConnectionWizard reads a nonzero Tag as success; Cancel does not set it.
    Tag = 1;
    SetModalResult(mrOk);
}

void TNetPlayForm::BackButtonClick() {
    // A pending player-list fetch must not fill the list of a page just left.
    JoinGameGetPlayerListTimer->stop();
    switch (ActivePage()) {
        case SessionNew:
        case SessionJoin:
            // Leaving a session page drops the connection; the next Next creates it again.
            DPlay.reset();
            SetPage(SessionType);
            return;
        case SessionType:
            SetPage(SelectProvider);
            return;  // the connection stays until another provider is chosen
        case SelectProvider:
            return;
    }
}

void TNetPlayForm::CancelButtonClick() { SetModalResult(mrCancel); }

void TNetPlayForm::JoinGameSessionListClick() {
    NotebookPageChanged();
    // The player list is cleared at once; the new one is filled only after the delay.
    JoinGamePlayerList->clear();
    if (!Selected(JoinGameSessionList)) return;
    // Quick changes of the choice fetch once, for the last one.
    JoinGameGetPlayerListTimer->stop();
    // Stop then start restarts the delay, so only the last choice in a quick series is fetched.
    JoinGameGetPlayerListTimer->start();
}

// The players come from the session's discovery answer: looking at a session
// never joins it.
void TNetPlayForm::JoinGameGetPlayerListTimerTimer() {
    // Stopping itself makes the timer fire once per choice.
    JoinGameGetPlayerListTimer->stop();
    JoinGamePlayerList->clear();
    const int selected = JoinGameSessionList->currentRow();
    // The session list may have been cleared by a new search in the meantime.
    if (selected < 0 || selected >= static_cast<int>(sessions_.size())) return;
    for (const std::string& player : sessions_[size_t(selected)].advert.playerNames)
        if (!player.empty()) JoinGamePlayerList->addItem(QString::fromStdString(CleanSessionName(player)));
}

// Returns true when Enter was used up. On the lists and radio buttons Enter acts only when Next is
// enabled. On a filled field it presses Next, or moves the focus to the field still missing. For
// example, with the session name typed and the player name empty, the focus goes to the player
// name. Otherwise Enter passes on.
bool TNetPlayForm::EnterKey(QObject* watched) {
    const bool next = NextButton->isEnabled();
    auto goOn = [&](QWidget* emptyTarget) {
        if (next) {
            NextButtonClick();
        } else if (emptyTarget) {
            emptyTarget->setFocus();
        } else {
            return false;
        }
        return true;
    };
    if (watched == ProviderList || watched == NewGame || watched == JoinGame) return next && goOn(nullptr);
    if (watched == NewGameSessionName && !NewGameSessionName->text().isEmpty())
        return goOn(NewGamePlayerName->text().isEmpty() ? NewGamePlayerName : nullptr);
    if (watched == NewGamePlayerName && !NewGamePlayerName->text().isEmpty())
        return goOn(NewGameSessionName->text().isEmpty() ? NewGameSessionName : nullptr);
    if (watched == JoinGameSessionList && Selected(JoinGameSessionList))
        return goOn(JoinGamePlayerName->text().isEmpty() ? JoinGamePlayerName : nullptr);
    if (watched == JoinGamePlayerName && !JoinGamePlayerName->text().isEmpty())
        return goOn(Selected(JoinGameSessionList) ? nullptr : JoinGameSessionList);
    return false;
}

bool TNetPlayForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A handled Enter is consumed; any other key, or an unhandled Enter, goes to the base
        // filter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && EnterKey(watched)) return true;
    }
    return TModalForm::eventFilter(watched, event);
}

TNetPlayWizardResult RunConnectionWizard(TCustomNetPlay& net, const std::function<void(TNetPlayForm&)>& whileShown) {
    // The form lives on the stack for the whole run, which makes the by-reference capture below
    // valid.
    TNetPlayForm form(QApplication::activeWindow());  // centred over the window that opened it
    form.NetPlay = &net;
    form.PrepareShow();
    // whileShown runs after the modal loop has started, so it can act on the live wizard.
    if (whileShown) QTimer::singleShot(0, &form, [&form, whileShown] { whileShown(form); });
    form.ShowModal();
    TNetPlayWizardResult result;
    result.ok = form.Tag != 0;
    // The connection moves to the caller; a cancelled wizard hands over whatever DPlay still
    // holds.
    result.connection = std::move(form.DPlay);
    result.playerName = form.PlayerName;
    result.providerName = form.ProviderName;
    result.sessionName = form.SessionName;
    return result;
}

void OpenNetworkSession(TCustomNetPlay& net, const std::function<void(TNetPlayForm&)>& whileShown) {
    // whileShown is captured by value, because the wizard stays on the component after this
    // function returns.
    net.ConnectionWizard = [whileShown](TCustomNetPlay& n) { return RunConnectionWizard(n, whileShown); };
    net.Open();
}

}  // namespace mv
