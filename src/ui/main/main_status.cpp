// The main window's status line and its two timers: the move clock with the
// turn's time limit, and the league heartbeat.
#include <QScopedValueRollback>

#include "engine/game_data.h"
#include "support/text/format.h"
#include "ui/game_flags.h"
#include "ui/main/main_form.h"
#include "ui/main/main_network.h"

namespace mv {
namespace {

// A game without network: no limit, never stopped from outside, no players, no league.
class TNoNetwork : public IMainNetwork {
public:
    int TurnDelay() const override { return 0; }
    bool GameStopped() const override { return false; }
    void FillPlayerList(TMvCheckListBox&) override {}
    void PostGameUpdate() override {}
};

TNoNetwork noNetwork;
IMainNetwork* network = &noNetwork;

bool NetworkGame() { return GameType != kLocalGame; }

}  // namespace

IMainNetwork& MainNetwork() { return *network; }

void SetMainNetwork(IMainNetwork* replacement) { network = replacement ? replacement : &noNetwork; }

void TMain::ShowStatusResources() {
    // The clock also ticks before the first game, when no state moves.
    if (CurrentState < 1 || CurrentState > kMaxStates) return;
    const TGos& g = mGos[CurrentState];
    StatusLine->SetPanelText(kStatusMoney, QString::fromStdString(Format("%d $", {int64_t{g.Money}})));
    std::vector<FormatArg> levels;
    for (const TScience& science : g.Science) levels.emplace_back(int64_t{science.Level});
    StatusLine->SetPanelText(kStatusSciences, QString::fromStdString(Format("%d:%d:%d:%d:%d:%d", levels)));
}

void TMain::ClockTimerTick() {
    MoveClock.Advance();
    const int minutes = MoveClock.Minutes;
    const int seconds = MoveClock.Seconds;
    if (AutoPass) {
        const QScopedValueRollback<bool> passing(autoPassing_, true);
        PassButton->Click();
    }
    const int turnDelay = MainNetwork().TurnDelay();
    // The time limit ends the move even while Next waits for the sowing.
    if (turnDelay > 0 && turnDelay == minutes) NextButton->Click();
    if (!NetworkGame() || turnDelay == 0) {
        // A network game without limit shows the time spent, as a local one does.
        ShowMoveClock(60 * minutes + seconds);
    } else {
        ShowMoveClock(60 * turnDelay - 60 * minutes - seconds);
    }
    if (NetworkGame()) {
        ChatSignal->SetColor(ChatSignal->Color() == clRed ? clBlue : clRed);
        if (MainNetwork().GameStopped()) ExtraExit->Click();
        // Every tenth second, from the first.
        if ((seconds + 9) % 10 == 0) {
            ChatMvCheckListBox->hide();
            ChatMvCheckListBox->Clear();
            MainNetwork().FillPlayerList(*ChatMvCheckListBox);
            if (Pages->currentIndex() == kChatPage) ChatMvCheckListBox->show();
        }
    }
}

void TMain::ShowMoveClock(int seconds) {
    const bool limited = NetworkGame() && MainNetwork().TurnDelay() > 0;
    const bool raised = limited && ClockBlinks(seconds);
    StatusLine->SetPanelBevel(kStatusClock, raised ? TBevelCut::bvRaised : TBevelCut::bvLowered);
    StatusLine->SetPanelText(kStatusClock, QString::fromStdString(ClockText(seconds)));
    ShowStatusResources();
}

void TMain::HeartbeatTimerTick() {
    if (InternetGame && GameType == kNetServer) MainNetwork().PostGameUpdate();
}

}  // namespace mv
