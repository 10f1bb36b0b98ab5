/*
 * Runs the league hall: the player's name and password, the local address to announce, and the
 * list of open games. Each show the program makes fills the address box, picks the last address
 * and fetches the list through listRequest_. A good list shows Register and New game, and also
 * Join when it has at least one game. Register, New game and Join each send one command through
 * commandRequest_ with the password, which is wiped once sent. New game closes the hall with mrOk
 * after the league accepts, and Join closes it with mrYes. Before closing, both set HostIPAddress,
 * NetGameGUID, NetGameName and LeaguePlayerName. Hiding cancels both requests, hides the command
 * buttons and forgets the password.
 */
#include "ui/network/internet_games_form.h"

#include <QHideEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>

#include "support/text/field_values.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "support/text/settings_access.h"
#include "support/wire/league_address.h"
#include "support/wire/league_commands.h"
#include "support/wire/league_encoding.h"
#include "support/wire/league_values.h"
#include "ui/form_registry.h"
#include "ui/network/internet_create_game.h"
#include "ui/network/internet_game_info.h"
#include "ui/network/league_texts.h"
#include "ui/network/league_wait.h"
#include "ui/network/local_addresses.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui/windows/title_form.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

// The count label blinks at this period while the list is being fetched.
constexpr int kListTicksMs = 300;

// The blanks on both sides keep the group box caption clear of the frame line it sits on.
QString GroupCaption(int32_t id) { return QStringLiteral("   %1   ").arg(LanguageText(id, "")); }

// What the player may type in a field, in a tooltip, with its length as the
// edit's hint. The edit takes more: a longer text is refused with the rule,
// never cut and sent as cut.
void SayTheRule(QLineEdit* edit, const std::string& rule, size_t length) {
    edit->setToolTip(QString::fromStdString(rule));
    edit->setPlaceholderText(QString::fromStdString(Format(GetText(3273, "до %s знаков"), {std::to_string(length)})));
}

// The league's answers as the hall words them; creating words some of them its own way.
std::string AnswerText(int id, bool creating, LeagueOutcome outcome) {
    // Id 3150 is worded from the request outcome by NoAnswerText, not from the language file. Any
    // id not listed here gives an empty text.
    switch (id) {
        case 3150:
            return NoAnswerText(outcome);
        case 3151:
            return GetText(3151, "Некорректная версия");
        case 3157:
            return GetText(3157, "Игрок с этим именем уже существует");
        case 3158:
            return GetText(3158, "Игрок успешно зарегистрирован");
        case 3159:
            // The creating flag changes only the default text passed for ids 3159 and 3160.
            return GetText(3159,
                           creating ? "Игрок не найден. Зарегистрируйтесь!" : "Игрок не найден. Зарегистрируйтесь");
        case 3160:
            return GetText(3160, creating ? "Неправильный пароль" : "Пароль неправилен");
        case 3161:
            return GetText(3161, "Игра с таким именем уже существует");
        default:
            return {};
    }
}

// Creates a child of either button type with its object name and place set.
template <typename Button>
Button* AddButton(QWidget* parent, const char* name, QRect place) {
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

}  // namespace

TInternetGames::TInternetGames(QWidget* parent) : TModalForm(parent) {
    setObjectName("InternetGames");
    setFixedSize(420, 400);
    SetCloseResult(mrCancel);
    CreateControls();
    // These hooks are function members, so the outside calls can be replaced: addresses,
    // questions, messages, the name box and the info box. The lambdas here are only the defaults.
    LocalAddresses = [] { return LocalIPv4Addresses(); };
    AskQuestion = [](const std::string& question) { return AskYesNo(question); };
    ShowMessage = [](const std::string& text) { ShowMessageBox(text); };
    AskGameName = [](std::string& gameName) {
        TInternetCreateGame* dialog = InternetCreateGame();
        // Without a name dialog the answer is mrCancel, so New game stops quietly.
        if (!dialog) return static_cast<int>(mrCancel);
        const int result = dialog->ShowModal();
        // The name is read and trimmed whatever the result. ButNewGameClick uses it only after
        // mrOk and checks it again.
        gameName = TrimEC(dialog->EditName->text().toStdString());
        return result;
    };
    ShowGameInfo = [](const TGUID& game) {
        if (TInternetGameInfo* dialog = InternetGameInfo()) {
            // Game is set before ShowModal because the info dialog's show fetches the players of
            // that game.
            dialog->Game = game;
            dialog->ShowModal();
        }
    };
}

TInternetGames::~TInternetGames() = default;

void TInternetGames::CreateControls() {
    PlayerBox = new QGroupBox(this);
    PlayerBox->setObjectName("GroupBox1");
    PlayerBox->setGeometry(8, 8, 404, 84);
    NameTitle = new QLabel(PlayerBox);
    NameTitle->setObjectName("Label1");
    NameTitle->setGeometry(12, 24, 80, 21);
    EditName = new QLineEdit(PlayerBox);
    EditName->setObjectName("EditName");
    EditName->setGeometry(96, 24, 150, 21);
    PasswordTitle = new QLabel(PlayerBox);
    PasswordTitle->setObjectName("Label2");
    PasswordTitle->setGeometry(12, 52, 80, 21);
    EditPassword = new QLineEdit(PlayerBox);
    EditPassword->setObjectName("EditPassword");
    EditPassword->setGeometry(96, 52, 150, 21);
    EditPassword->setEchoMode(QLineEdit::Password);
    // Register sits beside the two fields it reads and stays hidden until a list arrives.
    SpeedPlayerNew = AddButton<TMvSpeedButton>(PlayerBox, "SpeedPlayerNew", {258, 36, 134, 25});
    SpeedPlayerNew->OnClick = [this](QObject*) { SpeedPlayerNewClick(); };

    AddressBox = new QGroupBox(this);
    AddressBox->setObjectName("GroupBox2");
    AddressBox->setGeometry(8, 96, 404, 52);
    CBAddress = new QComboBox(AddressBox);
    CBAddress->setObjectName("CBAddress");
    CBAddress->setGeometry(12, 20, 234, 22);
    // Every choice becomes LocalIPAddress at once. This is the address sent to the league when a
    // game is created.
    connect(CBAddress, &QComboBox::currentIndexChanged, this, [this] { CBAddressChange(); });

    GamesBox = new QGroupBox(this);
    GamesBox->setObjectName("GroupBox3");
    GamesBox->setGeometry(8, 152, 404, 208);
    GridGameList = new TMvDrawGrid(GamesBox);
    GridGameList->setObjectName("GridGameList");
    GridGameList->setGeometry(12, 20, 380, 112);
    GridGameList->SetColCount(4);
    GridGameList->SetFixedCols(0);
    GridGameList->SetRowCount(2);
    GridGameList->SetFixedRows(1);
    GridGameList->SetDefaultRowHeight(18);
    // The columns are year, name, language and players. The widths total 370 of the grid's 380
    // pixels, leaving room for the vertical scroll bar.
    const int widths[] = {50, 170, 80, 70};
    for (int col = 0; col < 4; ++col) GridGameList->SetColWidths(col, widths[col]);
    GridGameList->SetOptions(GridGameList->Options() | goRowSelect);
    GridGameList->SetScrollBars(TScrollStyle::ssVertical);
    GridGameList->SetDefaultDrawing(false);
    GridGameList->OnDrawCell = [this](QObject*, int col, int row, const TRect& rect, TGridDrawState) {
        GridGameListDrawCell(col, row, rect);
    };
    // A double-click on a game row opens that game's players.
    GridGameList->OnDblClick = [this](QObject*) { GridGameListDblClick(); };
    LabelCom = new QLabel(GamesBox);
    LabelCom->setObjectName("LabelCom");
    // Two lines: the wrong address's text is a sentence; the count sits on the lower one.
    LabelCom->setGeometry(12, 136, 380, 36);
    LabelCom->setWordWrap(true);
    LabelCom->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    SpeedUpdate = AddButton<TMvSpeedButton>(GamesBox, "SpeedUpdate", {12, 176, 120, 25});
    SpeedUpdate->OnClick = [this](QObject*) { SpeedUpdateClick(); };
    ButNewGame = AddButton<QPushButton>(GamesBox, "ButNewGame", {140, 176, 120, 25});
    connect(ButNewGame, &QPushButton::clicked, this, [this] { ButNewGameClick(); });
    ButJoin = AddButton<QPushButton>(GamesBox, "ButJoin", {268, 176, 124, 25});
    connect(ButJoin, &QPushButton::clicked, this, [this] { ButJoinClick(); });
    btnClose = AddButton<QPushButton>(this, "btnClose", {312, 368, 100, 25});
    connect(btnClose, &QPushButton::clicked, this, [this] { ButCancelClick(); });
    LabelWait = new QLabel(this);
    LabelWait->setObjectName("LabelWait");
    LabelWait->setGeometry(12, 372, 292, 18);
    LabelWait->hide();
    // LabelWait is bound to the command request only. The list fetch shows its wait by blinking
    // LabelCom instead.
    ShowLeagueWaits(commandRequest_, *LabelWait);
    // Registering, creating and joining wait for the first list from the league.
    for (QWidget* hidden :
         {static_cast<QWidget*>(SpeedPlayerNew), static_cast<QWidget*>(ButNewGame), static_cast<QWidget*>(ButJoin)})
        hidden->hide();

    TimerUpdate = new QTimer(this);
    TimerUpdate->setObjectName("TimerUpdate");
    // While a list is fetched, each tick flips LabelCom's visibility, so the label blinks at this
    // period.
    TimerUpdate->setInterval(kListTicksMs);
    connect(TimerUpdate, &QTimer::timeout, this, [this] { TimerUpdateTimer(); });
}

void TInternetGames::ApplyLanguage() {
    setWindowTitle(LanguageText(3182, ""));
    AddressBox->setTitle(GroupCaption(3167));
    PlayerBox->setTitle(GroupCaption(3168));
    GamesBox->setTitle(GroupCaption(3169));
    SpeedPlayerNew->SetCaption(LanguageText(3170, ""));
    SpeedUpdate->SetCaption(LanguageText(3171, ""));
    ButNewGame->setText(LanguageText(3172, ""));
    ButJoin->setText(LanguageText(3173, ""));
    btnClose->setText(LanguageText(3174, ""));
    NameTitle->setText(LanguageText(3183, ""));
    PasswordTitle->setText(LanguageText(3184, ""));
    SayTheRule(EditName, LeagueNameRule(), kLeagueNameLength);
    SayTheRule(EditPassword, LeaguePasswordRule(), kLeaguePasswordLength);
    ApplyLanguageFont(this);
}

void TInternetGames::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (event->spontaneous()) return;
    QWidget* owner = Form(FormId::Main);
    // The hall is centred over the main window when that window is visible, otherwise over the
    // title form, and otherwise it keeps its place.
    if (!owner || !owner->isVisible()) owner = TitleForm();
    if (owner) {
        QRect place = geometry();
        place.moveCenter(owner->geometry().center());
        setGeometry(place);
    }
    FormShow();
}

void TInternetGames::hideEvent(QHideEvent* event) {
    TModalForm::hideEvent(event);
    if (!event->spontaneous()) FormClose();
}

void TInternetGames::FormShow() {
    // A name typed earlier is kept across showings. Only an empty field takes the saved PlayerName
    // from the settings file.
    if (EditName->text().isEmpty())
        EditName->setText(
            QString::fromStdString(TrimEC(IniReadString(Language.get(), "Preferences", "PlayerName", ""))));
    ApplyLanguage();
    // Signals are blocked while the box is refilled, so clearing and adding do not set
    // LocalIPAddress to each passing entry. It is set once below.
    const QSignalBlocker quiet(CBAddress);
    CBAddress->clear();
    for (const std::string& address : HallAddressList(LocalAddresses()))
        CBAddress->addItem(QString::fromStdString(address));
    // Without an address no game could be announced or joined: nothing is fetched.
    if (CBAddress->count() == 0) return;
    // The last address in HallAddressList order is chosen.
    CBAddress->setCurrentIndex(CBAddress->count() - 1);
    // CBAddressChange is called by hand because the signals are still blocked here.
    CBAddressChange();
    SpeedUpdateClick();
}

void TInternetGames::FormClose() {
    TimerUpdate->stop();
    // This returns the hall to its state before any list arrived, as after construction: only
    // refresh and the count label can be seen.
    SpeedPlayerNew->hide();
    ButNewGame->hide();
    ButJoin->hide();
    // Closing ends every wait at once; the transfers are aborted behind it.
    listRequest_.Cancel();
    commandRequest_.Cancel();
    SpeedUpdate->show();
    LabelCom->show();
    gameList_.clear();
    // The typed password and its stored copy are cleared on each close.
    ForgetPassword();
}

void TInternetGames::CBAddressChange() { LocalIPAddress = CBAddress->currentText().toStdString(); }

void TInternetGames::SpeedUpdateClick() {
    // When Start refuses, the buttons, the label and the timer are left as they are.
    if (!listRequest_.Start(LeagueURL, std::string(kGameListRequest),
                            [this](const std::string& result) { ListArrived(result); }))
        return;
    // Join stays hidden until the new list shows whether there is a game to join. Refresh stays
    // hidden until an answer arrives.
    ButJoin->hide();
    SpeedUpdate->hide();
    LabelCom->setText(LanguageText(3185, ""));
    TimerUpdate->start();
}

void TInternetGames::TimerUpdateTimer() {
    // Once the request is no longer busy, the timer stops and leaves the label visible even if
    // ListArrived has not run, so the label is not left hidden mid-blink.
    if (listRequest_.Busy()) return LabelCom->setVisible(!LabelCom->isVisible());
    TimerUpdate->stop();
    LabelCom->show();
}

void TInternetGames::ListArrived(const std::string& result) {
    // An answer, good or bad, ends the watch: the next one comes from the refresh button.
    TimerUpdate->stop();
    LabelCom->show();
    LabelCom->clear();
    SpeedUpdate->show();
    gameList_.clear();
    // A nonzero id means the list was refused or never came. The label then says why, and no
    // command button is revealed.
    if (const int refusal = GameListAnswerText(result)) {
        LabelCom->setText(QString::fromStdString(AnswerText(refusal, false, listRequest_.Outcome())));
    } else {
        SpeedPlayerNew->show();
        ButNewGame->show();
        // The list replaces the previous one completely, so a row index from before the refresh
        // may now point at another game.
        gameList_ = ParseGameRows(result);
        const int count = static_cast<int>(gameList_.size());
        // The settings file keeps no blank at a text's end: the count gets its own.
        LabelCom->setText(LanguageText(3152, "Найдено игр:").trimmed() + " " + QString::number(count));
        ButJoin->setVisible(count > 0);
        // The row count is the games plus the title row, never below two. No games give 2 rows;
        // five games give 6.
        GridGameList->SetRowCount(std::max(2, count + 1));
    }
    GridGameList->InvalidateGrid();
}

void TInternetGames::GridGameListDrawCell(int col, int row, const TRect& rect) {
    QPainter& canvas = *GridGameList->Canvas();
    canvas.save();
    canvas.fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                    row == 0 ? palette().button() : palette().base());
    QFont font = GridGameList->font();
    font.setBold(row == 0);
    canvas.setFont(font);
    if (row == 0) {
        // The titles are indexed by column in the same order as the values below, so the grid must
        // keep exactly four columns.
        static constexpr std::pair<int32_t, const char*> kTitles[] = {
            {3178, "Год"}, {3153, "Name"}, {3180, "Язык"}, {3154, "Игроков"}};
        GridGameList->DrawStr(rect, LanguageText(kTitles[col].first, kTitles[col].second), TAlignment::taCenter);
    } else if (row - 1 < static_cast<int>(gameList_.size())) {
        const TInternetGamesUnit& game = gameList_[row - 1];
        const std::string values[] = {std::to_string(game.Year), game.Name, LanguageName(game.Language),
                                      std::to_string(game.Players)};
        GridGameList->DrawStr(rect, " " + QString::fromStdString(values[col]), TAlignment::taLeftJustify);
    }
    canvas.restore();
}

void TInternetGames::GridGameListDblClick() {
    // Row 0 is the title row, so grid row 1 is game 0. Clicking the title row, or a row past the
    // list, does nothing.
    const int index = GridGameList->Row() - 1;
    if (index >= 0 && index < static_cast<int>(gameList_.size())) ShowGameInfo(gameList_[index].GUID);
}

std::string TInternetGames::TakeNameAndPassword(std::string& name, std::string& password) {
    name = TrimEC(EditName->text().toStdString());
    password = TrimEC(EditPassword->text().toStdString());
    // The trimmed texts are written back, so the fields show exactly what is checked and sent.
    EditName->setText(QString::fromStdString(name));
    EditPassword->setText(QString::fromStdString(password));
    // An empty result means both fields pass. Otherwise each failed rule is added on its own line
    // after a newline, ready to append to the caller's message.
    std::string refusal;
    // Appended piece by piece: "\n" + text draws a false -Wrestrict from GCC 12.
    if (!IsValidName(name, kLeagueNameLength)) refusal.append("\n").append(LeagueNameRule());
    if (!IsValidName(password, kLeaguePasswordLength)) refusal.append("\n").append(LeaguePasswordRule());
    return refusal;
}

void TInternetGames::RememberPlayerName(const std::string& name) {
    // The name is stored in the settings file under Preferences/PlayerName. FormShow reads it back
    // from there when the name field is empty.
    IniWriteString(Language.get(), "Preferences", "PlayerName", name);
}

void TInternetGames::SendWithPassword(std::string request, TLeagueRequest::Done done) {
    // The stored password is wiped once the request text holding it has been built. The local copy
    // of the request text is wiped after Start.
    WipeSecret(LeaguePassword);
    // Start's result is not checked. Every caller returns early when the command request is busy.
    commandRequest_.Start(LeagueURL, request, std::move(done));
    WipeSecret(request);
}

void TInternetGames::ForgetPassword() {
    EditPassword->clear();
    WipeSecret(LeaguePassword);
}

void TInternetGames::SpeedPlayerNewClick() {
    // A click while a command is still pending is ignored, so only one command request runs at a
    // time.
    if (commandRequest_.Busy()) return;
    std::string name;
    // The password goes straight into LeaguePassword and is wiped on every path: here on a refusal
    // or a No, in SendWithPassword otherwise.
    const std::string refusal = TakeNameAndPassword(name, LeaguePassword);
    if (!refusal.empty() || !AskQuestion(GetText(3156, "Зарегистрировать?"))) {
        WipeSecret(LeaguePassword);
        if (!refusal.empty()) ShowMessage(GetText(3155, "Имя или пароль не правильны") + refusal);
        return;
    }
    SendWithPassword(PlayerNewRequest(name, LeaguePassword), [this, name](const std::string& reply) {
        const int answer = PlayerNewAnswerText(reply);
        ShowMessage(AnswerText(answer, false, commandRequest_.Outcome()));
        // The name is saved only when the league answers 3158, which is the registration's success
        // id.
        if (answer == 3158) RememberPlayerName(name);
    });
}

void TInternetGames::ButNewGameClick() {
    if (commandRequest_.Busy()) return;
    std::string name;
    if (const std::string refusal = TakeNameAndPassword(name, LeaguePassword); !refusal.empty()) {
        WipeSecret(LeaguePassword);
        return ShowMessage(GetText(3155, "Указано неправильное имя или пароль") + refusal);
    }
    std::string gameName;
    // A cancelled box, or a name that fails the check after trimming, stops here with the password
    // wiped and no message shown.
    if (AskGameName(gameName) != mrOk || !IsValidName(gameName, kLeagueGameNameLength))
        return WipeSecret(LeaguePassword);
    // These values are set before the league answers. The hall closes with mrOk only when the
    // answer is zero.
    HostIPAddress = LocalIPAddress;
    // Each attempt to create a game gets a fresh id.
    NetGameGUID = NewGUID();
    NetGameName = gameName;
    LeaguePlayerName = name;
    SendWithPassword(
        GameCreateRequest(NetGameName, NetGameGUID, LocalIPAddress, LeaguePlayerName, LeaguePassword, LeagueLanguage()),
        [this, name](const std::string& reply) {
            // Zero means the league accepted the game. Any other id is shown, and the hall stays
            // open for another try.
            if (const int answer = GameCreateAnswerText(reply))
                return ShowMessage(AnswerText(answer, true, commandRequest_.Outcome()));
            RememberPlayerName(name);
            SetModalResult(mrOk);
        });
}

void TInternetGames::ButJoinClick() {
    if (commandRequest_.Busy()) return;
    const int index = GridGameList->Row() - 1;
    // Without a selected game row, no request is sent.
    if (index < 0 || index >= static_cast<int>(gameList_.size())) return;
    std::string name;
    if (const std::string refusal = TakeNameAndPassword(name, LeaguePassword); !refusal.empty()) {
        WipeSecret(LeaguePassword);
        return ShowMessage(GetText(3155, "Имя или пароль не правильны") + refusal);
    }
    // The game as it was chosen: a list refreshed meanwhile may hold others.
    SendWithPassword(PlayerCheckRequest(name, LeaguePassword),
                     [this, name, game = gameList_[index]](const std::string& reply) {
                         // Zero means the name and password were accepted. The hall then takes the
                         // chosen game's host address, id and name, and closes with mrYes.
                         if (const int answer = PlayerCheckAnswerText(reply))
                             return ShowMessage(AnswerText(answer, false, commandRequest_.Outcome()));
                         RememberPlayerName(name);
                         HostIPAddress = game.HostIP;
                         NetGameGUID = game.GUID;
                         NetGameName = game.Name;
                         LeaguePlayerName = name;
                         SetModalResult(mrYes);
                     });
}

// Cancel closes the hall without setting any network values.
void TInternetGames::ButCancelClick() { SetModalResult(mrCancel); }

}  // namespace mv
