// Takes the help's pictures of the windows from the program itself, at the
// windows' own size, offscreen, in every language, so that they always show
// the windows as they are: a seeded game played a few years by the computer,
// then each window, with the state that fought most in the last year moving.
//
//   make_help_pictures <program folder> <help folder>
// writes <help folder>/<language>/shots/<window>.png for "ru" and "en".
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "engine/battle_report.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/game_loop.h"
#include "engine/hall_of_fame.h"
#include "engine/headless_host.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/new_game.h"
#include "engine/random.h"
#include "engine/tactics.h"
#include "net/in_process_network.h"
#include "net/session_connection.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/main/main_form.h"
#include "ui/network/chat.h"
#include "ui/network/connect_form.h"
#include "ui/network/internet_games_form.h"
#include "ui/network/multi_player_form.h"
#include "ui/network/net_play_form.h"
#include "ui/windows/graph_form.h"
#include "ui/windows/preference_form.h"
#include "ui/windows/record_table_form.h"
#include "ui/windows/result_form.h"
#include "ui/windows/select_gos.h"
#include "ui/windows/select_man.h"
#include "ui/windows/select_player.h"
#include "ui/windows/start_form.h"
#include "widgets/application.h"
#include "widgets/colors.h"

namespace {

using namespace mv;

// The years the computer plays before the pictures: battles, commanders and charts to show.
constexpr int kYearsPlayed = 20;
// The charts' criterion shown: the whole population.
constexpr int kPopulationChart = 11;

// The program's settings file beside this tool, under the name the tool reads,
// with the data and picture files it names found in the program's folder.
void WriteSettingsCopy(const std::string& programFolder) {
    std::ifstream in(programFolder + "/marvolt.INI", std::ios::binary);
    if (!in) throw std::runtime_error("no settings file in " + programFolder);
    static const std::regex fileKey(R"(^(Image\d*|Icons|dim\.dat)=([^/\r\n][^\r\n]*)(\r?)$)");
    std::ostringstream out;
    for (std::string line; std::getline(in, line);)
        out << std::regex_replace(line, fileKey, "$1=" + programFolder + "/$2$3") << '\n';
    std::ofstream(ProgramFolder() + "/" + GetDefaultIniName(), std::ios::binary) << out.str();
    // The wizard finds its picture beside the program it belongs to.
    QFile::remove(QString::fromStdString(ProgramFolder() + "/wizard.bmp"));
    QFile::copy(QString::fromStdString(programFolder + "/wizard.bmp"),
                QString::fromStdString(ProgramFolder() + "/wizard.bmp"));
}

void Write(QWidget* window, const QString& file) {
    QApplication::processEvents();
    if (!window->grab().toImage().save(file)) throw std::runtime_error("cannot write " + file.toStdString());
}

void Save(QWidget* window, const QString& file) {
    window->show();
    Write(window, file);
    window->hide();
}

// A modal window taken while it runs, then closed.
void SaveModal(TModalForm* window, const QString& file, const std::function<void()>& run) {
    QTimer::singleShot(0, window, [window, file] {
        Write(window, file);
        window->SetModalResult(mrCancel);
    });
    run();
}

int BattlesOf(int s) {
    return static_cast<int>(BuildBattleUnits(MesList, static_cast<uint8_t>(s), GetText(3305, "")).size());
}

// A game of eight states on a 50 x 50 map in the current language, the human's
// state played by the computer for a while; the same game in every language.
void PlayGameForPictures(HeadlessHost& host) {
    auto* start = static_cast<TStart*>(Form(FormId::Start));
    RandSeed = 20261212;
    GameType = kLocalGame;
    start->ApplyDifficulty();
    start->PrepareShow();
    start->StatesSlider->SetValue(8);
    start->MapSideSlider->SetValue(50);
    start->NewMapButtonClick(start->NewMapButton);  // a new map with the window's options
    host.territoryAnswers.clear();
    ChooseTerritories(1);
    for (int s = 1; s <= StateCount; ++s) mGos[s].Autopilot = mGos[s].HumanPlayer != 0;
    for (int year = 0; year < kYearsPlayed && !IsGameOver(); ++year) {
        Map->RememberOwners();
        MesList.Clear();
        BattleList.clear();
        PlayWorldYear();
    }
    // The living state with the most fights last year (the largest of them) is
    // the one whose move the pictures show, so that its battles have something to show.
    int mover = 0;
    const auto better = [](int s, int than) {
        if (than == 0) return true;
        const int a = BattlesOf(s), b = BattlesOf(than);
        return a != b ? a > b : Map->RegionSize(s) > Map->RegionSize(than);
    };
    for (int s = 1; s <= StateCount; ++s) {
        mGos[s].Autopilot = 0;
        mGos[s].HumanPlayer = 0;
        if (mGos[s].Alive && better(s, mover)) mover = s;
    }
    mGos[mover].HumanPlayer = 1;
    mGos[mover].PlayerName.assignUtf8(GetText(1180, "Святослав"));
    CurrentState = static_cast<uint8_t>(mover);
}

void TakePictures(const QString& folder) {
    QDir().mkpath(folder);
    const auto file = [&](const char* name) { return folder + "/" + name + ".png"; };
    Save(Form(FormId::TitleForm), file("title"));
    Save(Form(FormId::Start), file("new_game"));

    auto* choice = static_cast<TSelectGos*>(Form(FormId::SelectGos));
    choice->Button1Click();
    choice->PrepareChoice(1);
    Save(choice, file("territory"));

    CurrentPlayerName = "1";
    auto* player = static_cast<TSelectPlayer*>(Form(FormId::SelectPlayer));
    player->PrepareShow();
    Save(player, file("player"));
    CurrentPlayerName = mGos[CurrentState].PlayerName.utf8();
    auto* yourMove = static_cast<TSelectMan*>(Form(FormId::SelectMan));
    yourMove->PrepareShow();
    Save(yourMove, file("your_move"));

    TMain& main = *MainForm();
    MoveInProgress = 1;
    main.FormActivate();
    main.ClockTimer->stop();
    const char* tabs[] = {"info", "economy", "science", "borders", "commanders"};
    for (int page = 0; page < 5; ++page) {
        main.Pages->setCurrentIndex(page);
        Save(&main, file(tabs[page]));
    }
    main.FormDeactivate();
    MoveInProgress = 0;

    BattleDefender = CurrentState;
    auto* result = static_cast<TProc*>(Form(FormId::Proc));
    result->Pages->setCurrentIndex(TProc::kWinPage);
    result->FormActivate();
    Save(result, file("result"));

    Graph()->PrepareActivation();
    Graph()->Criteria->SetItemIndex(kPopulationChart);
    Graph()->Rebuild();
    Save(Graph(), file("charts"));
    // The built-in records in the page's language, and this game as the last one.
    RecordEntries = BuiltInRecordEntries();
    RecordEntries[kLastGameEntry] = LastGameEntry();
    RecordTable()->RedrawButton->Click();
    Save(RecordTable(), file("hall_of_fame"));

    // The preferences as a player sees them: his language, the chat log by its own name.
    TPreference* preferences = Preference();
    preferences->LanguageBox->setCurrentIndex(Language->CurrentIndex());
    preferences->ChatLogFileEdit->SetFileName("marvchat.txt");
    Save(preferences, file("preferences"));

    // The connection wizard joining a game it found.
    TNetPlayForm wizard;
    wizard.PrepareShow();
    wizard.ProviderList->addItem("TCP/IP");
    wizard.Notebook->setCurrentIndex(TNetPlayForm::SessionJoin);
    wizard.NextButton->setText(QString::fromStdString(GetText(6113, "")));
    wizard.JoinGameSessionList->addItem(QString::fromStdString(GetText(6111, "Марволт")));
    wizard.JoinGameSessionList->setCurrentRow(0);
    for (int k = 1; k <= 2; ++k) wizard.JoinGamePlayerList->addItem(QString::fromStdString(GetText(1180 + k, "")));
    wizard.JoinGamePlayerName->setText(QString::fromStdString(mGos[CurrentState].PlayerName.utf8()));
    Save(&wizard, file("wizard"));

    // The waiting screen of a network game's server, three players still moving.
    int named = 0;
    for (int s = 1; s <= StateCount && named < 3; ++s) {
        if (!mGos[s].Alive) continue;
        mGos[s].HumanPlayer = 1;
        if (s != CurrentState) mGos[s].PlayerName.assignUtf8(GetText(1181 + named, ""));
        ++named;
    }
    TWaitingList waiting;
    waiting.Fill();
    TMultiPlayer* waitScreen = MultiPlayer();
    SaveModal(waitScreen, file("waiting"), [&] { waitScreen->WaitOn(WaitPage::ServerWait, waiting); });
    for (int s = 1; s <= StateCount; ++s) mGos[s].HumanPlayer = s == CurrentState ? 1 : 0;

    // The lobby of a game this player hosts, over a session inside this process, the map made.
    {
        Chat().ClearPanes();  // no lines of the other language's pictures
        InProcessNetwork network;
        auto* lobby = static_cast<TConnect*>(Form(FormId::Connect));
        lobby->NetPlay1.SetProviderCatalog({InProcessProvider(network)});
        lobby->NetPlay1.SetProviderName("In-process");
        lobby->NetPlay1.OpenSession(true, GetText(6111, "Марволт"), mGos[CurrentState].PlayerName.utf8());
        lobby->Lobby.MakeMap = [] {};  // the game's own map
        lobby->Lobby.Shown();
        lobby->CreateMap->Click();
        Save(lobby, file("lobby"));
        lobby->NetPlay1.Close();
    }

    // The league's game hall with the player's name, asking no league for its games.
    auto* hall = InternetGames();
    hall->LocalAddresses = [] { return std::vector<std::string>{}; };
    hall->EditName->setText("Boris");
    Save(hall, file("game_hall"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_help_pictures <program folder> <help folder>\n");
        return 2;
    }
    try {
        const std::string programFolder = argv[1];
        const QString helpFolder = QString::fromLocal8Bit(argv[2]);
        WriteSettingsCopy(programFolder);
        TApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(SystemColorsPalette());
        HeadlessHost host;
        const ScopedHost hostScope(host);
        const TFormsLifetime forms;
        if (LoadTactics(programFolder + "/dim.dat") != TacticsFileError::None)
            throw std::runtime_error("no tactics data in " + programFolder);
        const char* languages[] = {"ru", "en"};
        for (int l = 0; l < 2; ++l) {
            // The language's texts go into the game: commander and state names, messages.
            ResetGameData();
            Language->SetLanguage(l);
            ApplyLanguageToForms();
            PlayGameForPictures(host);
            TakePictures(helpFolder + "/" + languages[l] + "/shots");
        }
        MesList.Clear();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_help_pictures: %s\n", e.what());
        return 1;
    }
}
