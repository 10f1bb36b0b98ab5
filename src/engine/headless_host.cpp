/*
 * Stands in for the windowed IGameUi. Each display call is appended to events with the number or
 * text it carried. Questions are answered from the front of the scripted deques, with a fixed
 * fallback once a script is empty. Progress and pauses are accumulated apart from the event log.
 * Tests read the log through Texts, Count and Progress.
 */
#include "engine/headless_host.h"

#include <algorithm>

#include "engine/game_data.h"
#include "support/text/language_file.h"

namespace mv {

namespace {

template <typename T>
std::optional<T> TakeFront(std::deque<T>& script) {
    // An empty script yields nullopt, so each caller picks its own fallback.
    if (script.empty()) return std::nullopt;
    T answer = std::move(script.front());
    script.pop_front();
    return answer;
}

// What a human gets by clicking the first free state and keeping the proposed name.
TerritoryChoice FirstFreeState(int suggestedName) {
    // Scans from state 1, so the lowest state with Alive 0 is offered with name text 1139 plus
    // suggestedName. When every state is alive, the answer is true with state 0.
    for (int s = 1; s <= StateCount; ++s) {
        if (mGos[s].Alive == 0) {
            return {false, static_cast<uint8_t>(s), GetText(1139 + suggestedName, "Ошибка")};
        }
    }
    return {true, 0, {}};
}

}  // namespace

std::vector<std::string> HeadlessHost::Texts(HostCall call) const {
    std::vector<std::string> texts;
    for (const HostEvent& e : events) {
        // Calls recorded without text contribute empty strings, in log order.
        if (e.call == call) texts.push_back(e.text);
    }
    return texts;
}

int HeadlessHost::Count(HostCall call) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [call](const HostEvent& e) { return e.call == call; }));
}

void HeadlessHost::Record(HostCall call, int64_t number, std::string text) {
    events.push_back({call, number, std::move(text)});
}

void HeadlessHost::ShowMessage(const std::string& text) { Record(HostCall::Message, 0, text); }

void HeadlessHost::ShowDiagnostic(const std::string& text) { Record(HostCall::Diagnostic, 0, text); }

void HeadlessHost::StopProgram() {
    // Logged before the throw, so a test that catches ProgramStopped still sees the Stop event.
    Record(HostCall::Stop);
    throw ProgramStopped();
}

void HeadlessHost::BeginGameLoop() { Record(HostCall::BeginGameLoop); }

void HeadlessHost::ShowWaitYear(int year) { Record(HostCall::WaitYear, year); }

void HeadlessHost::SetProgress(ProgressBar bar, int position, int maximum) {
    // Only the latest position and maximum per bar are kept, indexed by the enum's value, plus a
    // count of updates.
    ProgressState& p = progress[static_cast<int>(bar)];
    p.position = position;
    p.maximum = maximum;
    ++p.updates;
}

// Pauses are summed instead of waited, so runs take no real time.
void HeadlessHost::Pause(int milliseconds) { pausedMilliseconds += milliseconds; }

void HeadlessHost::ShowMapCandidate() { Record(HostCall::MapCandidate); }

void HeadlessHost::ShowPlayerScreen(int human) { Record(HostCall::PlayerScreen, human); }

TerritoryChoice HeadlessHost::ChooseTerritory(int human, int suggestedName) {
    // The call is logged even when the fallback answers.
    Record(HostCall::TerritoryChoice, human);
    if (auto answer = TakeFront(territoryAnswers)) return *answer;
    return FirstFreeState(suggestedName);
}

void HeadlessHost::ShowYourMoveScreen() { Record(HostCall::YourMoveScreen, 0, CurrentPlayerName); }

// With no readings scripted, every call reads 0.0.
double HeadlessHost::MoveClock() { return TakeFront(clockReadings).value_or(0.0); }

MoveResult HeadlessHost::PlayHumanMove(int state, int human) {
    Record(HostCall::HumanMove, state);
    // The orders callback runs before the scripted answer is taken, so a test can give the human's
    // orders and then end the move.
    if (giveOrders) giveOrders(state, human);
    return TakeFront(moveAnswers).value_or(defaultMove);
}

void HeadlessHost::ShowLoseScreen(int state) { Record(HostCall::LoseScreen, state); }

void HeadlessHost::ShowWinScreen(int state) { Record(HostCall::WinScreen, state); }

void HeadlessHost::ShowCharts() { Record(HostCall::Charts); }

void HeadlessHost::EnterHallOfFame() { Record(HostCall::HallOfFame); }

void HeadlessHost::EndGameLoop() { Record(HostCall::EndGameLoop); }

void HeadlessHost::SendChatToAll(const std::string& text, uint32_t colour) { Record(HostCall::Chat, colour, text); }

std::optional<std::string> HeadlessHost::AskSavedGameFile(const std::string& folder) {
    Record(HostCall::SavedGameDialog, 0, folder);
    return TakeFront(savedGameFiles);
}

}  // namespace mv
