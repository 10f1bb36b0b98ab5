#include "netgame/network_game_loop.h"

#include "engine/autosave.h"
#include "engine/consistency_check.h"
#include "engine/fronts.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/game_loop.h"
#include "engine/lobby_rules.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/year_hash.h"
#include "netgame/net_game_ui.h"
#include "protocol/lobby_core.h"
#include "protocol/message_gate.h"
#include "protocol/message_senders.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "protocol/protocol_senders.h"
#include "protocol/server_handover.h"
#include "support/text/format.h"
#include "support/text/language_file.h"

namespace mv {

namespace {

// The highest state the local player owns; 0 when none.
int OwnState() {
    const uint32_t self = PeerLink().LocalPlayerID();
    int own = 0;
    for (int s = 1; s <= StateCount; ++s)
        if (self != 0 && mGos[s].HumanPlayer == self) own = s;
    return own;
}

void ShowOwnLoseScreen() {
    BattleDefender = CurrentState;
    CurrentPlayerName = mGos[CurrentState].PlayerName.utf8();
    Host().ShowLoseScreen(CurrentState);
}

// The year on the server, after every move has come in. The moves are closed:
// the progress bars' repaints let blocks in, and a client's state or end-of-move
// mark taken then would change the year half computed, so they wait for his
// next move. An honest client sends neither now.
void ComputeYear() {
    SetAcceptedMessages(ServerYearMessageKinds);
    ComputeYearPhases();
    CheckGameData("Проверка в конце после зар. платы и графиков:");
    ++Year;
}

// The own move; false when the player leaves the game.
MoveResult PlayOwnMove() {
    TGos& own = mGos[CurrentState];
    MergeKinds(own);
    SetAcceptedMessages(OwnTurnMessageKinds);
    MoveInProgress = 1;
    const MoveResult result = NetGameUi().PlayOwnMove(CurrentState);
    MoveInProgress = 0;
    ++NetTurnCounter;
    if (result == MoveResult::EndMove) {
        DistributeFront(CurrentState, CurrentState, own.FreeSoldiers);
        for (int j = 1; j <= StateCount; ++j) DistributeFront(CurrentState, j, 0);
        own.Autopilot = 0;
    } else if (result == MoveResult::Pass) {
        own.Autopilot = 1;
    }
    return result;
}

void WaitForTheOthers() {
    TWaitingList list;
    list.Fill();
    SendEndOfTurn();
    NetGameUi().Wait(WaitPage::ServerWait, list);
    Map->RememberOwners();
}

// The game's end is known here: its result stays as this peer has it, and
// the peer serving it now is the one that reports it. Its last screens come
// after, while players may leave and the lobby's server role may arrive.
void FixResultIfOver() {
    if (GameResultFixed || !GameOverReached()) return;
    GameResultFixed = true;
    ReportsGameEnd = GameType == kNetServer;
}

// The server leaves a game others go on with: it hands the role to the next
// player, or closes the game for everybody; alone, it still sends the year.
// The others may leave while the question waits for the answer: with nobody
// left to hand the role to, the server is alone.
void ServerLeaves() {
    const char* const question = "Будут ли другие игроки продолжать игру без Вас?";
    const bool othersGoOn = CountActivePlayers() > 1 && NetGameUi().Confirm(GetText(3122, question));
    const uint32_t next = othersGoOn ? NextServer(CurrentState) : 0;
    if (next != 0) {
        HandServerRoleTo(next);
        SetNetRole(NetRole::Client);
        LeaveNetworkGame();
    } else if (!othersGoOn && CountActivePlayers() > 1) {
        SendCloseGame();
        GameStopFlag = kClosedByServer;
    } else {
        // Nobody takes the game over, but a player whose state fell in this
        // year waits for it: he gets the final state, as after a server's fall.
        SendHalf();
        LeaveNetworkGame();
    }
}

// One turn; false when the game is over for this peer. A received block may
// hand this peer the server's role wherever the turn waits (the client's wait,
// its move, the wait for the others), so each step after a wait reads the role
// once, and the step acts on that.
bool PlayTurn(bool firstTurn) {
    SetAcceptedMessages(TurnStartMessageKinds);
    if (CurrentNetRole() == NetRole::Client) {
        TWaitingList none;
        NetGameUi().Wait(WaitPage::ClientWait, none);
    }
    // A stopped game shows no more moves or screens.
    if (GameStopFlag != kGameRunning) return false;
    // Every peer holds the same year here; when two games split, their logs
    // show the first year that differs (docs/diverging-games.md).
    ProtocolWindows().Log(YearHashLine());
    FixResultIfOver();
    if (const int own = OwnState(); own != 0) CurrentState = static_cast<uint8_t>(own);
    // A peer without a living state of its own never plays: no lose screen for it.
    if (firstTurn && !OwnsLivingState(PeerLink().LocalPlayerID())) return false;

    if (CurrentNetRole() == NetRole::Server) {
        // Kept before anybody has the year: when this process dies, its player
        // hosts again and resumes the game from here, with its players and move time.
        KeepSeatKeys(SessionPlayers());
        NetworkSeats.TurnDelay = TurnDelay;
        Autosave();
        if (NetTurnCounter == 0)
            SendFull(0);
        else
            SendHalf();
    }
    AcceptFullInf = AcceptHalfInf = 0;
    if (mGos[CurrentState].Alive != 1) {
        ShowOwnLoseScreen();
        // The end of the game shows the charts itself.
        if (!IsGameOver()) Host().ShowCharts();
        return false;
    }
    if (IsGameOver()) return false;

    const MoveResult result = PlayOwnMove();
    if (CurrentNetRole() == NetRole::Client) SendClientInf();
    WaitForTheOthers();
    const NetRole afterWait = CurrentNetRole();
    if (afterWait == NetRole::Client) ClearTurnEndMarks();
    if (GameStopFlag != kGameRunning) return false;
    MesList.Clear();
    BattleList.clear();

    if (afterWait == NetRole::Server) {
        ComputeYear();
        if (mGos[CurrentState].Alive != 1) {
            if (Year < kMaxYears && CountActivePlayers() > 0) {
                HandServerRoleTo(NextServer(0));
                SetNetRole(NetRole::Client);
            } else {
                SendHalf();
            }
            FixResultIfOver();
            ShowOwnLoseScreen();
            Host().ShowCharts();
            return false;
        }
    }
    const NetRole afterYear = CurrentNetRole();
    if (result == MoveResult::Leave) {
        if (afterYear == NetRole::Server)
            ServerLeaves();
        else
            LeaveNetworkGame();
        return false;
    }
    FixResultIfOver();
    if (IsGameOver()) {
        if (afterYear == NetRole::Server) SendHalf();
        return false;
    }
    return true;
}

bool loopRunning = false;

}  // namespace

void RunNetworkGame() {
    if (loopRunning) {
        ProtocolWindows().Log("a second network game while one runs is not started");
        return;
    }
    loopRunning = true;
    // The server is remembered after the game: he serves the lobby, and the
    // session's host names him to newcomers.
    struct Running {
        ~Running() { loopRunning = false; }
    } running;

    GameStopFlag = kGameRunning;
    GameResultFixed = false;
    // A client whose first state came in before this loop started has the
    // marks that followed it (a fast server may have ended its move already):
    // the state block set every mark anew, so none of them is an old game's.
    const bool firstStateIn = GameType == kNetClient && AcceptFullInf != 0;
    if (!firstStateIn)
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer != 0) mGos[s].TurnEndMark = 0;
    // Nobody ends a second move before this client has played its first.
    NextTurnEndMark = {};
    ForgetHandOver();
    if (GameType != kNetServer && GameType != kNetClient) return;
    NetGameUi().BeginNetworkGame();
    for (bool first = true; PlayTurn(first); first = false) {
    }
    // A game broken off is reported by the peer that serves it as it stops.
    if (!GameResultFixed) ReportsGameEnd = GameType == kNetServer;
    GameResultFixed = false;
}

void PlayerLeftSession(uint32_t id, const std::string& name) {
    ForgetBlocksFrom(id);
    // An ended game's server leaves after the game: it closed nothing, and its states stay as they ended.
    if (RunningGameHasEnded()) return NamedServerLeftSession(id);
    ReleaseStatesOf(id);
    // A successor gone before serving takes no year with him: the server who
    // named him holds it and hands it on.
    const bool yearHeldElsewhere = NamedServerLeavesBeforeServing(id);
    if (loopRunning && id == ServerPlayerID && GameType == kNetClient && GameStopFlag == kGameRunning &&
        !yearHeldElsewhere) {
        GameStopFlag = kClosedByServer;
        ProtocolWindows().ShowChatMessage(name, GetText(3131, ""), MessageColour::Red);
        // The server keeps the year's autosave: the game is not lost with its process.
        ProtocolWindows().ShowNotice(Format(GetText(7026, ""), {name}), MessageColour::Red);
    }
    NamedServerLeftSession(id);
}

}  // namespace mv
