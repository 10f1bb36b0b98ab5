#include "netgame/net_game_ui.h"

#include "protocol/net_game_values.h"

namespace mv {

namespace {

// Without windows: the computer plays every own move; a wait that is not over
// at once stops the game, since nothing could end it.
class NoNetGameUi : public INetGameUi {
public:
    void BeginNetworkGame() override {}
    void Wait(WaitPage page, TWaitingList& list) override {
        if (!list.Tick(page)) GameStopFlag = kAbortedWaiting;
    }
    MoveResult PlayOwnMove(int) override { return MoveResult::Pass; }
    bool Confirm(const std::string&) override { return false; }
};

NoNetGameUi noUi;
INetGameUi* currentUi = &noUi;

}  // namespace

INetGameUi& NetGameUi() { return *currentUi; }
void SetNetGameUi(INetGameUi* ui) { currentUi = ui ? ui : &noUi; }

}  // namespace mv
