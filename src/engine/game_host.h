#pragma once
// What the engine asks of whoever runs it. The rules never touch a window: where
// a rule shows a message, opens a modal window, moves a progress bar, sends a
// chat line or stops the program, it calls the current host. The windows
// provide one host, HeadlessHost another (tests, benchmarks, a whole computer
// game without a screen). Every call is made on the main thread and returns
// when the user has dismissed what it showed.
//
// The engine writes the game data itself before and after each call (for
// example `CurrentPlayerName` and `BattleDefender` before a result screen,
// `PlayerName`, `Alive` and `HumanPlayer` after a territory choice); a host
// only shows and answers, so every host plays the same game from the same seed.
// Placing the shared windows at the one just closed is the windows' own affair.
#include <cstdint>
#include <optional>
#include <string>

namespace mv {

// The main window's modal result at the end of a human's move.
enum class MoveResult : uint8_t { EndMove = 1, Pass = 2, Leave = 3 };

// The wait screen's two bars.
enum class ProgressBar : uint8_t { Computers, Battles };

struct TerritoryChoice {
    bool rejected = false;   // the human refused the whole map
    uint8_t state = 0;       // a state not yet taken, 1..StateCount
    std::string playerName;  // UTF-8; cut to the record's 13 characters when stored
};

class IGameUi {
public:
    virtual ~IGameUi() = default;

    // A modal information box with the text alone: texts for the player.
    virtual void ShowMessage(const std::string& text) = 0;
    // The same box for the engine's own bookkeeping findings (consistency check,
    // computer players' self-checks), kept apart so a headless run can tell them.
    virtual void ShowDiagnostic(const std::string& text) = 0;
    // Ends the program at once; nothing is saved.
    [[noreturn]] virtual void StopProgram() = 0;

    // A local game starts: the wait screen comes to the front, the main window
    // will open on its first tab, the charts show every state again.
    virtual void BeginGameLoop() = 0;
    // The wait screen's year line ("Год:" and the year).
    virtual void ShowWaitYear(int year) = 0;
    // Shows the bar if hidden and sets it; the windows stay responsive meanwhile.
    virtual void SetProgress(ProgressBar bar, int position, int maximum) = 0;
    // Waits (between two network map candidates); the windows stay responsive.
    virtual void Pause(int milliseconds) = 0;
    // The lobby shows the map candidate just generated.
    virtual void ShowMapCandidate() = 0;

    // Asks human `human` (1, 2, ...) of a several-human game to come to the computer.
    virtual void ShowPlayerScreen(int human) = 0;
    // The territory choice for human `human`. `suggestedName` (1..10) picks the
    // proposed player name; the engine draws it so every host uses the same numbers.
    virtual TerritoryChoice ChooseTerritory(int human, int suggestedName) = 0;

    // The your-move screen for the player named by `CurrentPlayerName`.
    virtual void ShowYourMoveScreen() = 0;
    // A monotonic clock in days that measures a move's duration (a move across
    // midnight must not gain a day).
    virtual double MoveClock() = 0;
    // The main window for the human's move in `state`; its orders are the state
    // of the records when it returns.
    virtual MoveResult PlayHumanMove(int state, int human) = 0;

    // The your-move screen, then the result window's lose or win page with the
    // battle lines of `state` (the engine has set `BattleDefender` to it).
    virtual void ShowLoseScreen(int state) = 0;
    virtual void ShowWinScreen(int state) = 0;
    // The charts window, modal.
    virtual void ShowCharts() = 0;
    // Enters the finished one-human game in the hall of fame.
    virtual void EnterHallOfFame() = 0;
    // A local game has ended: back to the new-game window's options and then the title.
    virtual void EndGameLoop() = 0;

    // A chat line to every peer of a network game, this one included (colour 0x00BBGGRR).
    virtual void SendChatToAll(const std::string& text, uint32_t colour) = 0;
    // The open dialog for a saved game in `folder`; nothing when cancelled.
    virtual std::optional<std::string> AskSavedGameFile(const std::string& folder) = 0;
};

// The preference copies the rules read; the preferences window keeps them current.
struct GameOptions {
    bool SinglePlayer = false;      // one human: skip the your-move screen
    bool DeadAfterMove = false;     // a commander past his lifespan leaves at the end of the battles
    bool GivePopOnDestroy = false;  // the conqueror of a state takes its peasants
    bool AdvancedAI = true;         // computer purchases use the second profile list
};
extern GameOptions Options;

// The current host: a headless one until the program installs its own.
IGameUi& Host();
// nullptr puts the headless default back.
void SetHost(IGameUi* host);

// Installs a host for one scope (tests), then puts the previous one back.
class ScopedHost {
public:
    explicit ScopedHost(IGameUi& host);
    ~ScopedHost();
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    IGameUi* previous_;
};

}  // namespace mv
