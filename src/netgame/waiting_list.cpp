#include "netgame/waiting_list.h"

#include <algorithm>

#include "engine/game_data.h"
#include "protocol/net_game_values.h"
#include "protocol/protocol_senders.h"
#include "protocol/server_handover.h"
#include "support/text/win1251.h"

namespace mv {

namespace {

bool OwnedAndAlive(int s) { return mGos[s].HumanPlayer != 0 && mGos[s].Alive == 1; }

}  // namespace

void TWaitingList::Fill() {
    entries_.clear();
    for (int s = 1; s <= StateCount; ++s)
        if (OwnedAndAlive(s)) entries_.push_back({mGos[s].PlayerName.utf8(), false});
}

void TWaitingList::Check(const std::string& name) {
    for (TWaitingEntry& entry : entries_)
        if (SameNameIgnoringCase(entry.Name, name)) entry.Checked = true;
}

bool TWaitingList::AllChecked() const {
    return std::all_of(entries_.begin(), entries_.end(), [](const TWaitingEntry& e) { return e.Checked; });
}

bool TWaitingList::Tick(WaitPage page) {
    if (GameStopFlag != kGameRunning) return true;
    if (page == WaitPage::ClientWait) return AcceptHalfInf == 1 || AcceptFullInf == 1;
    AllTurnsEnded = 1;
    for (int s = 1; s <= StateCount; ++s) {
        if (!OwnedAndAlive(s)) continue;
        if (mGos[s].TurnEndMark == kTurnEnded)
            Check(mGos[s].PlayerName.utf8());
        else
            AllTurnsEnded = 0;
    }
    if (AllChecked()) AllTurnsEnded = 1;
    if (entries_.empty()) GameStopFlag = kAbortedWaiting;
    return AllTurnsEnded == 1;
}

void AbortWaiting() {
    if (GameType == kNetServer)
        SendCloseGame();
    else
        LeaveNetworkGame();
    GameStopFlag = kAbortedWaiting;
}

}  // namespace mv
