#include "ui/network/net_game_windows.h"

#include "engine/game_data.h"
#include "net/league_client.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/main/main_form.h"
#include "ui/network/multi_player_form.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui/windows/graph_form.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

// The living state `id` owns, or 0.
int LivingStateOf(uint32_t id) {
    for (int s = 1; s <= StateCount; ++s)
        if (mGos[s].Alive == 1 && mGos[s].HumanPlayer == id) return s;
    return 0;
}

}  // namespace

void TNetGameWindows::BeginNetworkGame() {
    if (TMain* main = MainForm()) main->SavedPageIndex = 0;
    if (TGraph* graph = Graph()) graph->ResetVisibility();
}

void TNetGameWindows::Wait(WaitPage page, TWaitingList& list) {
    TMultiPlayer* screen = MultiPlayer();
    if (!screen) {
        if (!list.Tick(page)) GameStopFlag = kAbortedWaiting;
        return;
    }
    screen->WaitOn(page, list);
    AlignFormsTo(screen);
}

MoveResult TNetGameWindows::PlayOwnMove(int) { return PlayMoveInMainWindow(); }

bool TNetGameWindows::Confirm(const std::string& text) { return AskYesNo(text); }

// A local game played after a network one keeps no limit.
int TNetGameMainNetwork::TurnDelay() const { return GameType == kLocalGame ? 0 : mv::TurnDelay; }

bool TNetGameMainNetwork::GameStopped() const {
    return GameStopFlag == kClosedByServer || GameStopFlag == kSessionLost;
}

void TNetGameMainNetwork::FillPlayerList(TMvCheckListBox& list) {
    for (const TPeerInfo& player : PeerLink().Players()) {
        const QString name = QString::fromStdString(player.Name);
        if (const int s = LivingStateOf(player.ID); s != 0) {
            const int index = list.Items().Add(name);
            list.SetChecked(index, mGos[s].TurnEndMark == kTurnEnded);
        } else {
            list.Items().Add(LanguageText(1173, "вне игры:") + " " + name);
        }
    }
}

void TNetGameMainNetwork::PostGameUpdate() {
    // The server's role outlives its session: in the game hall afterwards the
    // heartbeat would announce no game, or one being joined, at this address.
    if (PeerLink().LocalPlayerID() == 0) return;
    // The heartbeat goes on while the game waits in its lobby, where the league lists year 0.
    mv::PostGameUpdate(LeagueYear());
}

TNetGameWindowsScope::TNetGameWindowsScope() {
    SetNetGameUi(&ui_);
    SetMainNetwork(&mainNetwork_);
}

TNetGameWindowsScope::~TNetGameWindowsScope() {
    SetMainNetwork(nullptr);
    SetNetGameUi(nullptr);
}

}  // namespace mv
