#pragma once
// The engine's host under the windows: messages in message boxes, the
// program's stop, the saved-game dialog, and every other request handed to
// the window that serves it.
//
// A request whose window is missing (tests make only the windows they need)
// gets the least it needs: without its window a territory choice refuses the
// map, a move without the main window leaves the game.
#include "engine/game_host.h"

namespace mv {

// The engine stopped the program because the game data are broken.
inline constexpr int kExitStoppedByCheck = 3;

class TQtHost : public IGameUi {
public:
    void ShowMessage(const std::string& text) override;
    void ShowDiagnostic(const std::string& text) override;
    [[noreturn]] void StopProgram() override;
    void BeginGameLoop() override;
    void ShowWaitYear(int year) override;
    void SetProgress(ProgressBar bar, int position, int maximum) override;
    void Pause(int milliseconds) override;
    void ShowMapCandidate() override {}
    void ShowPlayerScreen(int human) override;
    TerritoryChoice ChooseTerritory(int human, int suggestedName) override;
    void ShowYourMoveScreen() override;
    double MoveClock() override;
    MoveResult PlayHumanMove(int state, int human) override;
    void ShowLoseScreen(int state) override;
    void ShowWinScreen(int state) override;
    void ShowCharts() override;
    void EnterHallOfFame() override;
    void EndGameLoop() override;
    void SendChatToAll(const std::string& text, uint32_t colour) override;
    std::optional<std::string> AskSavedGameFile(const std::string& folder) override;
};

// A plain modal box with the program's title; the engine's "\r" and "\r\n" break lines.
void ShowMessageBox(const std::string& text);
// The same box with Yes and No; true for Yes.
bool AskYesNo(const std::string& text);
// From now on the first settings write that fails (a read-only program folder)
// tells the player once, in a box, that changes are not kept.
void TellWhenSettingsCannotBeKept();
// The main window for one move of CurrentState, modal; the windows take its
// place afterwards.
MoveResult PlayMoveInMainWindow();

}  // namespace mv
