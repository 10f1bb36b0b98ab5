#pragma once
// A host without windows: it records what the engine showed, answers the
// questions from scripts given in advance, and turns the program stop into an
// exception, so tests, benchmarks and whole computer games run without a screen.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_host.h"

namespace mv {

// The engine ended the program (broken game data): a test catches this.
class ProgramStopped : public std::runtime_error {
public:
    ProgramStopped() : std::runtime_error("the engine stopped the program") {}
};

enum class HostCall : uint8_t {
    Message,
    Diagnostic,
    Stop,
    BeginGameLoop,
    WaitYear,
    MapCandidate,
    PlayerScreen,
    TerritoryChoice,
    YourMoveScreen,
    HumanMove,
    LoseScreen,
    WinScreen,
    Charts,
    HallOfFame,
    EndGameLoop,
    Chat,
    SavedGameDialog,
};

struct HostEvent {
    HostCall call;
    int64_t number = 0;  // the state, human, year or chat colour the call carried
    std::string text;    // the message, diagnostic or chat line; the your-move screen's
                         // player; the saved-game dialog's folder
};

struct ProgressState {
    int position = 0;
    int maximum = 0;
    int updates = 0;
};

class HeadlessHost : public IGameUi {
public:
    // Answers, taken from the front; when a script runs out the fallback applies.
    std::deque<TerritoryChoice> territoryAnswers;  // fallback: the lowest free state, proposed name
    std::deque<MoveResult> moveAnswers;            // fallback: defaultMove
    MoveResult defaultMove = MoveResult::EndMove;
    std::function<void(int state, int human)> giveOrders;  // the human's orders, before the answer
    std::deque<std::string> savedGameFiles;                // fallback: cancelled
    std::deque<double> clockReadings;                      // fallback: 0

    // What happened, in order (progress and pauses are kept apart: they come by the hundred).
    std::vector<HostEvent> events;
    std::array<ProgressState, 2> progress{};
    int64_t pausedMilliseconds = 0;

    std::vector<std::string> Texts(HostCall call) const;
    int Count(HostCall call) const;
    const ProgressState& Progress(ProgressBar bar) const { return progress[static_cast<int>(bar)]; }

    void ShowMessage(const std::string& text) override;
    void ShowDiagnostic(const std::string& text) override;
    [[noreturn]] void StopProgram() override;
    void BeginGameLoop() override;
    void ShowWaitYear(int year) override;
    void SetProgress(ProgressBar bar, int position, int maximum) override;
    void Pause(int milliseconds) override;
    void ShowMapCandidate() override;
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

private:
    void Record(HostCall call, int64_t number = 0, std::string text = {});
};

}  // namespace mv
