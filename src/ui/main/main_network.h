#pragma once
// What a network game adds to the main window's move: the turn's time limit,
// the session's end, the list of players with their ended moves and the
// league server's heartbeat. Network play installs its own; until then the
// window gets one without limit, stop, players or league.
#include "widgets/check_list_box.h"

namespace mv {

class IMainNetwork {
public:
    virtual ~IMainNetwork() = default;
    // Whole minutes a move may last; 0 without limit.
    virtual int TurnDelay() const = 0;
    // The server closed the game or the session was lost: the move ends at once.
    virtual bool GameStopped() const = 0;
    // The players of the session, checked when their move has ended.
    virtual void FillPlayerList(TMvCheckListBox& list) = 0;
    // Tells the league that this server's game goes on ("gameupdate").
    virtual void PostGameUpdate() = 0;
};

IMainNetwork& MainNetwork();
// nullptr puts the one without network back.
void SetMainNetwork(IMainNetwork* network);

}  // namespace mv
