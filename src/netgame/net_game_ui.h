#pragma once
// What the network game loop asks of the windows: the waiting screen's two
// waits, the own move, a question. The lose screen, the charts and message
// boxes are the engine host's. The windows implement it for players; a
// headless peer answers from its script and waits by handling arrivals.
#include <string>

#include "engine/game_host.h"
#include "netgame/waiting_list.h"

namespace mv {

class INetGameUi {
public:
    virtual ~INetGameUi() = default;
    // A game starts: the main window will open on its first tab, the charts
    // show every state again.
    virtual void BeginNetworkGame() = 0;
    // The waiting screen on `page`, modal, until `list.Tick(page)` says the wait
    // is over (the window's timer asks it; blocks are handled meanwhile).
    // ServerWait shows the list, the year's battles and the map, with an abort.
    virtual void Wait(WaitPage page, TWaitingList& list) = 0;
    // The main window for the own move in `state`.
    virtual MoveResult PlayOwnMove(int state) = 0;
    // A Yes/No confirmation box.
    virtual bool Confirm(const std::string& text) = 0;
};

INetGameUi& NetGameUi();
// nullptr puts back the one that plays every move by the computer and
// never waits (nothing to wait with).
void SetNetGameUi(INetGameUi* ui);

}  // namespace mv
