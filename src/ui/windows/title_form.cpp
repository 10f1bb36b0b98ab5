/*
 * The title screen: a fixed 640×480 window with a picture background, a version label and a column
 * of menu buttons, which loads the language, icons and music and carries out each menu choice. All
 * of each button's data, from its member field and caption to its glyph and handler, comes from
 * kMenuButtons, so CreateControls, ApplyLanguage and AssignGlyphs all walk that one table. Local
 * choices hand over to a modal window or play a loaded game with the title hidden, and ShowAgain
 * shows the title again however that ends. Network and league choices open a session on NetPlay1
 * and run the lobby; closing stops the music, frees services and ends the event loop.
 */
#include "ui/windows/title_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "engine/game_data.h"
#include "engine/game_loop.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/saved_game.h"
#include "engine/tactics.h"
#include "net/http_post.h"
#include "protocol/message_gate.h"
#include "support/app_paths.h"
#include "support/silent_abort.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "support/text/settings_access.h"
#include "support/wire/league_address.h"
#include "support/wire/league_values.h"
#include "ui/control_look.h"
#include "ui/form_registry.h"
#include "ui/game_flags.h"
#include "ui/help_music/help_key.h"
#include "ui/help_music/help_viewer.h"
#include "ui/network/chat.h"
#include "ui/network/connect_form.h"
#include "ui/network/internet_games_form.h"
#include "ui/network/net_play_form.h"
#include "ui/program_info.h"
#include "ui/qt_host.h"
#include "ui/qt_translations.h"
#include "ui/window_placement.h"
#include "ui/windows/preference_form.h"
#include "ui/windows/record_table_form.h"
#include "ui/windows/start_form.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"
#include "widgets/transparent_draw.h"

namespace mv {
namespace {

using ButtonField = TMvSpeedButton* TTitleForm::*;
using ClickHandler = void (TTitleForm::*)(QObject*);

// One row per menu button: the member pointer that receives the button, its object name, its top
// edge, its language text id with a fallback text, its icon fragment, its alignment and the member
// function its click calls.
struct MenuButton {
    ButtonField field;
    const char* name;
    int top;
    int textId;
    const char* defaultText;
    int glyph;  // fragment of the icon sheet
    bool leftAligned;
    ClickHandler click;
};

// Top to bottom.
const MenuButton kMenuButtons[] = {
    {&TTitleForm::LeagueButton, "MvSpeedButton2", 220, 1010, "Интернет игра", 5, true, &TTitleForm::LeagueButtonClick},
    {&TTitleForm::NetworkButton, "MvSpeedButton6", 246, 1001, "Сетевая игра", 6, true, &TTitleForm::NetworkButtonClick},
    {&TTitleForm::NewGameButton, "SpeedButton1", 272, 1002, "Новая игра", 7, false, &TTitleForm::NewGameButtonClick},
    {&TTitleForm::LoadButton, "SpeedButton2", 298, 1003, "Загрузить игру", 8, false, &TTitleForm::LoadButtonClick},
    {&TTitleForm::HallOfFameButton, "SpeedButton6", 324, 1004, "Зал славы", 9, false,
     &TTitleForm::HallOfFameButtonClick},
    {&TTitleForm::SettingsButton, "MvSpeedButton1", 350, 1005, "Настройки", 10, true, &TTitleForm::SettingsButtonClick},
    {&TTitleForm::HelpButton, "SpeedButton4", 376, 1006, "Помощь", 11, false, &TTitleForm::HelpButtonClick},
    {&TTitleForm::AuthorsButton, "SpeedButton5", 402, 1007, "Об авторах", 12, false, &TTitleForm::AuthorsButtonClick},
    {&TTitleForm::ExitButton, "SpeedButton3", 428, 1008, "Выход", 13, false, &TTitleForm::ExitButtonClick},
};

// A language picture painted onto the background with its top-left corner at x,y.
struct BackgroundPicture {
    int imageKey;  // "Image", "Image2", "Image3" of the language section
    int x;
    int y;
    bool transparent;
};
// Painted in this order, so the opaque first picture at 0,0 lies under the other two, which are
// drawn transparently at 400,10 and 520,90.
const BackgroundPicture kBackground[] = {{0, 0, 0, false}, {2, 400, 10, true}, {3, 520, 90, true}};

// Shows the window again however the work in between ends.
struct ShowAgain {
    // Not owned: the widget must still exist when the guard is destroyed.
    QWidget* form;
    // Runs on any scope exit, whether by normal end, early return or exception.
    ~ShowAgain() { form->show(); }
};

}  // namespace

TTitleForm::TTitleForm(const std::string& iniFileName, std::unique_ptr<ISequencer> sequencer) {
    setObjectName("TitleForm");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    OpenSession = [](TCustomNetPlay& net) { OpenNetworkSession(net); };
    // The controls must exist before ApplyLanguage sets their captions and AssignGlyphs their
    // glyphs.
    CreateControls();

    Randomize();
    // A settings file that cannot serve the program is explained before it ends.
    const TellPlayer tellPlayer = [](const std::string& text) { ShowMessageBox(text); };
    // An empty name leaves the choice of settings source to CreateLanguage's own overload;
    // otherwise the named file is used.
    if (iniFileName.empty())
        CreateLanguage(tellPlayer);
    else
        CreateLanguage(iniFileName, tellPlayer);
    ApplyQtTranslations();
    // MissingSectionText returns an empty string when there is nothing to report, and then no box
    // is shown.
    if (const std::string missing = MissingSectionText(*Language); !missing.empty()) ShowMessageBox(missing);
    TellWhenSettingsCannotBeKept();
    ApplyLanguage();
    // Made only after the language exists, because the icon sheet comes from the language file's
    // "Icons" section; AssignGlyphs needs it.
    IconList = std::make_unique<TPictureFragmentList>(Language->FileName(), "Icons");
    AssignGlyphs();
    InstallHelpKey();
    // The sequencer reports a track's end from its own thread; the notice is
    // handled here, on the window thread, as a window message would be.
    if (!sequencer)
        sequencer = MakeMidiSequencer(FindSoundFont(Language.get()), [this](int deviceId) {
            // The lambda captures this, so the queued call runs on this window's thread and
            // reaches Music there.
            QMetaObject::invokeMethod(
                this, [this, deviceId] { Music->MMMciNotify(deviceId); }, Qt::QueuedConnection);
        });
    // A sequencer passed in by the caller is used as given; only a null one is replaced by the
    // MIDI sequencer.
    Music = std::make_unique<TTitleMusic>(std::move(sequencer));
    Music->LoadMusicList(Language.get(), ProgramFolder());
    // The message list is the engine's and lives as long as the program.

    if (!IsSmallScreen(ScreenSize())) {
        // Small screens keep the default position; otherwise the window is centred on the primary
        // screen's available area, and without a primary screen it stays where it is.
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) move(screen->availableGeometry().center() - rect().center());
    }
}

void TTitleForm::CreateControls() {
    Background = new TImage(this);
    Background->setObjectName("Image1");
    Background->setGeometry(0, 0, 640, 480);

    LabelGameVersion = new QLabel(this);
    LabelGameVersion->setObjectName("LabelGameVersion");
    LabelGameVersion->move(11, 448);
    LabelGameVersion->setFont(PixelFont(19, true, "Arial", true));
    SetTextColour(LabelGameVersion, clFuchsia);

    for (const MenuButton& entry : kMenuButtons) {
        auto* button = new TMvSpeedButton(this);
        // Stores the new button through the row's member pointer, so fields such as NewGameButton
        // are set once CreateControls returns.
        this->*entry.field = button;
        button->setObjectName(entry.name);
        button->setGeometry(459, entry.top, 153, 25);
        button->SetFlat(true);
        button->SetTransparent(true);
        button->SetLayout(TButtonLayout::blGlyphRight);
        button->SetMargin(2);
        button->SetAlignment(entry.leftAligned ? TAlignment::taLeftJustify : TAlignment::taCenter);
        button->setFont(PixelFont(13, true, "Arial"));
        SetTextColour(button, clWhite);
        // The row's handler is copied into the lambda, so each button calls its own member
        // function on this window.
        button->OnClick = [this, click = entry.click](QObject* sender) { (this->*click)(sender); };
    }
}

void TTitleForm::ApplyLanguage() {
    ApplySmallScreenRule(this);
    SetProgramTitle(GetText(1000, "Марволт"));
    if (Language) SetHelpFile(Language->GetHelpFile());
    for (const MenuButton& entry : kMenuButtons)
        (this->*entry.field)->SetCaption(LanguageText(entry.textId, entry.defaultText));
    setWindowTitle(LanguageText(1009, "Марволт"));
    LabelGameVersion->setText(QString::fromStdString(Format(GetText(1011, "Версия %s"), {std::string(kGameVersion)})));
    LabelGameVersion->adjustSize();
    // Fills 22 names: indices 0 to 10 come from texts 1100 to 1110, and each is copied to index
    // i+11, so text 1103, for example, lands at both 3 and 14.
    for (int i = 0; i <= 10; ++i) {
        MarvoltBaseNames[static_cast<std::size_t>(i)] = GetText(1100 + i, "?");
        MarvoltBaseNames[static_cast<std::size_t>(i) + 11] = MarvoltBaseNames[static_cast<std::size_t>(i)];
    }
    // The background is repainted on every language change because its pictures are the
    // language's.
    DrawBackground();
    ApplyLanguageFont(this);
}

void TTitleForm::DrawBackground() {
    // Without a language nothing is painted and Changed is not called.
    if (!Language) return;
    for (const BackgroundPicture& entry : kBackground) {
        const QString file = QString::fromStdString(Language->GetImageFile(entry.imageKey));
        QImage picture;
        // A missing key, a missing file or one that is no picture leaves the background as it is.
        if (file.isEmpty() || !QFileInfo(file).isFile() || !picture.load(file)) continue;
        QPainter canvas(&Background->Canvas());
        if (entry.transparent)
            DrawBitmapTransparent(canvas, entry.x, entry.y, picture, clDefault);
        else
            canvas.drawImage(entry.x, entry.y, picture);
    }
    // Called once after all pictures, whether or not any was drawn.
    Background->Changed();
}

void TTitleForm::AssignGlyphs() {
    // Each button gets the icon fragment named in its row; NewGameButton, for example, gets
    // fragment 7.
    for (const MenuButton& entry : kMenuButtons) IconList->LoadBitmap((this->*entry.field)->Glyph(), entry.glyph);
}

void TTitleForm::NewGameButtonClick(QObject*) {
    // A new game is always local: auto-pass off and no internet game.
    AutoPass = false;
    InternetGame = 0;
    GameType = kLocalGame;
    if (!EnsureTactics()) return;
    TStart* start = StartForm();
    // The tactics check and the window lookup both come before any form is moved or shown.
    if (!start) return;  // a title screen made alone, in tests
    MoveFormsTo(this);
    start->ApplyDifficulty();
    if (ScrollingHelpChecked()) start->Intro->SetActive(true);
    start->PrepareShow();
    // The guard is made after PrepareShow, so the title returns once ShowModal ends; the forms are
    // placed at the title before it and at the start window after it.
    const ShowAgain showAgain{this};
    start->ShowModal();
    MoveFormsTo(start);
}

void TTitleForm::LoadButtonClick(QObject*) {
    AutoPass = false;
    InternetGame = 0;
    GameType = kLocalGame;
    // The guard comes before the checks, so the title is shown again when tactics or loading fail
    // as well as after PlayGame.
    const ShowAgain showAgain{this};
    if (!EnsureTactics() || !LoadGame()) return;
    MoveFormsTo(this);
    // Hidden while the loaded game plays; afterwards the forms are placed at the main window.
    hide();
    PlayGame();
    MoveFormsTo(Form(FormId::Main));
}

void TTitleForm::ExitButtonClick(QObject*) { close(); }

void TTitleForm::HelpButtonClick(QObject*) { ShowHelpContents(); }

void TTitleForm::AuthorsButtonClick(QObject*) { ShowHelpContext(HelpContext::kAbout); }

void TTitleForm::HallOfFameButtonClick(QObject*) {
    TRecordTable* table = RecordTable();
    if (!table) return;
    const ShowAgain showAgain{this};
    MoveFormsTo(this);
    table->PrepareActivation();
    table->ShowModal();
    MoveFormsTo(table);
}

void TTitleForm::SettingsButtonClick(QObject*) {
    TPreference* preference = Preference();
    if (!preference) return;
    // Outside a game every preference may change.
    preference->EnableGameOptions(true);
    preference->ShowModal();
}

void TTitleForm::NetworkButtonClick(QObject*) {
    AutoPass = false;
    AlignFormsTo(this);
    InternetGame = 0;
    // A network game starts from difficulty 1, set before the tactics check and the session.
    DifficultyLevel = 1;
    if (!EnsureTactics()) return;
    try {
        Chat().ClearPanes();
        NetPlay1().SetNameRule(PlayerNameRule::Game);
        // OpenSession is the member callable the constructor set; the lobby then runs only when a
        // lobby window exists and the session is open.
        OpenSession(NetPlay1());
        // The lobby runs on the open session in the title's place until the player leaves it.
        if (TConnect* lobby = Connect(); lobby && NetPlay1().Opened()) lobby->RunLobby(this);
    } catch (const EAbort&) {
        // The wizard was cancelled.
    } catch (const ENetPlayError& e) {
        // The session says why (a name already taken, say): the player can act on it.
        ShowMessageBox(GetText(3138, "Соединение прервано") + "\n" + e.what());
    } catch (const std::exception&) {
        ShowMessageBox(GetText(3138, "Соединение прервано"));
    }
}

TNetPlay& TTitleForm::NetPlay1() {
    // The lobby holds the game's component; a title screen without one keeps its own.
    if (TConnect* lobby = Connect()) return lobby->NetPlay1;
    // Made on first use with the session GUID and room for 20 players, then kept for later calls.
    if (!netPlay_) {
        netPlay_ = std::make_unique<TNetPlay>();
        netPlay_->SetGUID(kSessionApplicationGuid);
        netPlay_->SetMaxPlayers(20);
    }
    return *netPlay_;
}

void TTitleForm::LeagueButtonClick(QObject*) {
    AutoPass = false;
    AlignFormsTo(this);
    InternetGame = 1;
    TNetPlay& netPlay = NetPlay1();
    const auto& providers = netPlay.Providers();
    // Case-insensitive substring match on provider names; the first one containing "tcp/ip" is
    // used.
    const auto tcpIp = std::find_if(providers.begin(), providers.end(), [](const std::string& name) {
        return QString::fromStdString(name).toLower().contains(QStringLiteral("tcp/ip"));
    });
    // Each check returns before the games hall is shown: provider first, then tactics, the hall
    // window, an empty league address and finally an unusable one.
    if (tcpIp == providers.end()) return ShowMessageBox(GetText(3139, "TCP/IP не найден"));
    if (!EnsureTactics()) return;
    TInternetGames* hall = InternetGames();
    if (!hall) return;
    if (LeagueURL.empty())
        return ShowMessageBox(
            GetText(3267, "Сервер лиги не задан. Выберите его в окне «Настройки», в списке серверов."));
    if (!IsUsableHttpUrl(LeagueURL))
        return ShowMessageBox(Format(
            GetText(3274, "Адрес сервера лиги «%s» не годится. Исправьте его в окне «Настройки», в списке серверов."),
            {LeagueURL}));
    const int result = hall->ShowModal();
    // Only mrOk, which creates a game, and mrYes, which joins one, go on; any other result returns
    // with nothing opened.
    if (result != mrOk && result != mrYes) return;
    DifficultyLevel = 1;
    const bool create = result == mrOk;
    try {
        // Creating takes the default TCP/IP setting; joining fills it from HostIPAddress.
        netPlay.TCPIPSetting = create ? TNetPlayTCPIPSetting{} : TNetPlayTCPIPSetting{true, HostIPAddress, 0};
        netPlay.SetProviderName(*tcpIp);
        if (!create) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor set for a join is restored when the try block is left, by exception too;
        // creating sets and restores none.
        const auto restoreCursor = qScopeGuard([create] {
            if (!create) QGuiApplication::restoreOverrideCursor();
        });
        Chat().ClearPanes();
        // The league's requests carry the players' names: a league game takes no others.
        netPlay.SetNameRule(PlayerNameRule::League);
        netPlay.OpenSession(create, NetGameName, LeaguePlayerName);
        if (TConnect* lobby = Connect(); lobby && netPlay.Opened()) lobby->RunLobby(this);
    } catch (const EAbort&) {
    } catch (const ENetPlayError& e) {
        ShowMessageBox(GetText(3138, "Соединение прервано") + "\n" + e.what());
    } catch (const std::exception&) {
        ShowMessageBox(GetText(3138, "Соединение прервано"));
    }
}

void TTitleForm::showEvent(QShowEvent* event) {
    // Only a show the program asks for, not one from the system, hides the previous form.
    QWidget::showEvent(event);
    // A window coming back from the task bar is no hand-over.
    if (!event->spontaneous()) HidePreviousForm();
}

void TTitleForm::closeEvent(QCloseEvent* event) {
    // Silence first, so that no new track starts while the rest closes.
    Music->MusicOn = false;
    Music->StopMusic();
    // Services are freed after the music has stopped and before the event loop is told to exit
    // with code 0.
    FreeServices();
    event->accept();
    QCoreApplication::exit(0);
}

void TTitleForm::FreeServices() {
    // The queue is cleared first, then the message list, the icon sheet and last the language.
    ClearMessageQueue();
    MesList.Clear();
    IconList.reset();
    FreeLanguage();
}

}  // namespace mv
