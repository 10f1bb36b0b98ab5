#pragma once
// The windows' side of a network game: the waiting screen's two waits, the own
// move in the main window, the loop's questions, and what the main window asks
// of the game while a move runs (time limit, stop, players, league heartbeat).
// One object installs both for its lifetime.
#include <string>

#include "netgame/net_game_ui.h"
#include "ui/main/main_network.h"

namespace mv {

class TNetGameWindows : public INetGameUi {
public:
    void BeginNetworkGame() override;
    void Wait(WaitPage page, TWaitingList& list) override;
    MoveResult PlayOwnMove(int state) override;
    bool Confirm(const std::string& text) override;
};

class TNetGameMainNetwork : public IMainNetwork {
public:
    int TurnDelay() const override;
    bool GameStopped() const override;
    void FillPlayerList(TMvCheckListBox& list) override;
    void PostGameUpdate() override;
};

// Installs both while it lives; the ones without windows come back afterwards.
class TNetGameWindowsScope {
public:
    TNetGameWindowsScope();
    ~TNetGameWindowsScope();
    TNetGameWindowsScope(const TNetGameWindowsScope&) = delete;
    TNetGameWindowsScope& operator=(const TNetGameWindowsScope&) = delete;

private:
    TNetGameWindows ui_;
    TNetGameMainNetwork mainNetwork_;
};

}  // namespace mv
