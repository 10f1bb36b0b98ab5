#include "protocol/lobby_core.h"

#include <algorithm>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/messages.h"
#include "engine/new_game.h"
#include "engine/saved_game.h"
#include "protocol/message_gate.h"
#include "protocol/net_game_values.h"
#include "protocol/protocol_senders.h"
#include "protocol/server_handover.h"
#include "protocol/server_naming.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "support/text/settings_access.h"
#include "support/text/win1251.h"

namespace mv {
namespace {

// An announcement whose text lacks its directive gets it in front, so the value is always shown.
std::string Announcement(int id, const char* directive, const FormatArg& value) {
    std::string text = GetText(id, "");
    if (text.find(directive) == std::string::npos) text = std::string(directive) + " - " + text;
    return Format(text, {value});
}

uint32_t LocalId() { return PeerLink().LocalPlayerID(); }

}  // namespace

bool TLobbyCore::SessionOpened() {
    const std::vector<TPeerInfo> players = PeerLink().Players();
    hostCreatedSession_ = players.size() == 1;
    mv::ServerNotFound = 0;
    NetGameRunning = 0;
    SetNetRole(hostCreatedSession_ ? NetRole::Server : NetRole::Client);
    left_ = false;
    if (hostCreatedSession_)
        ServerPlayerID = LocalId();
    else
        AwaitServerName();
    SetAcceptedMessages(AllMessageKinds);
    entries_.clear();
    view_.AddLobbyPaneLine(GetText(3127, "--------------- Игровой чат ----------------"), MessageColour::Black);
    const TPeerInfo* local = FindPeer(players, LocalId());
    for (const TPeerInfo& player : players) {
        entries_.push_back({player.ID, player.Name, false, {}});
        if (&player == local) {
            view_.AddLobbyPaneLine(Format(GetText(3128, ""), {player.Name}), MessageColour::Green);
        } else if (local && SameNameIgnoringCase(player.Name, local->Name)) {
            view_.PlayersChanged();
            view_.ShowMessage(GetText(3125, "Игрок с таким именем в игре уже есть.\n\rСмените имя пожалуйста."));
            SendAllMessage(GetText(3126, "Некто пытался зайти под зарегистрированным именем"), MessageColour::Olive);
            view_.CloseLobby();
            return false;
        }
    }
    view_.PlayersChanged();
    SendAllMessage(Announcement(3129, "%s", std::string(kProgramVersion)), MessageColour::Blue);
    if (League && local) League->SessionOpened(local->Name);
    return true;
}

void TLobbyCore::Shown() {
    ResetLobby();
    if (League) League->LobbyShown();
    timerOn_ = true;
}

void TLobbyCore::ResetLobby() {
    EndResume();
    AcceptFullInf = 0;
    AcceptHalfInf = 0;
    SetReadyLook(false, ReadyLook::ButtonFace);
    view_.MapChanged(false);
    // The last game's year and battles are no news in the lobby.
    view_.ShowWaitingText("");
    // The server page keeps what was chosen before: the states of the last map,
    // and the move time in effect (also when the server role has just arrived).
    view_.ShowPage(GameType != kNetClient);
    if (GameType != kNetClient) SetTurnDelay(settings.turnDelay);
}

void TLobbyCore::PlayerAdded(const TPeerInfo& player) {
    if (player.ID == LocalId()) return;
    entries_.push_back({player.ID, player.Name, false, {}});
    view_.PlayersChanged();
    NameServerToNewcomer(player.ID);
    // Only the game's server speaks for the map: a client that opened the
    // session must not overwrite it after the role has passed on.
    if (GameType == kNetServer && NetGameRunning == 0 && readyEnabled_) {
        SendMap();
        SendTurnDelay(settings.turnDelay);
    }
    // A newcomer during a game sees at once that it is on, and its year and map.
    if (GameType == kNetServer && NetGameRunning != 0) {
        SendMap();
        SendInfoForWaiting();
    }
    Reseat();
}

void TLobbyCore::PlayerDeleted(uint32_t id, const std::string& name) {
    if (League) League->PlayerLeft(id, name);
    const auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const LobbyEntry& e) { return e.id == id; });
    if (entry != entries_.end()) entries_.erase(entry);
    view_.PlayersChanged();
    view_.ShowChatMessage(name, GetText(3124, ""), MessageColour::Navy);
    // An ended game's last screens show it as it ended.
    if (!RunningGameHasEnded()) ReleaseStatesOf(id);
    // Nobody computes the turns of a server that has gone.
    if (id == ServerPlayerID) ForgetEarlierStateBlocks();
    ServerNamerLeft(id);
    Reseat(id);
}

void TLobbyCore::SessionLost() {
    view_.ShowMessage(GetText(3136, ""));
    GameStopFlag = kSessionLost;
}

void TLobbyCore::SessionClosed() {
    if (League) League->SessionClosed();
}

void TLobbyCore::CreateMap() {
    if (resume_) SetReady(false);
    EndResume();
    SetReadyLook(true, ReadyLook::LightBlue);
    StateCount = static_cast<uint8_t>(std::clamp(settings.stateCount, 2, kMaxStates));
    MapSize = 100;
    view_.MapChanged(false);
    MapCheck = settings.checkMap ? 1 : 0;
    MapCheckAttempts = 10;
    MapCheckMinNeighbours = 3;
    MapCheckOk = 0;
    MapCheckAttemptUsed = 0;
    try {
        MakeMap ? MakeMap() : NewMap();
    } catch (...) {
        MapCheck = 0;
        throw;
    }
    MapCheck = 0;
    DifficultyLevel = kNormal;
    view_.MapChanged(true);
    SendAllMessage(Announcement(3142, "%s", std::string(kProgramVersion)), MessageColour::Black);
    SendAllMessage(Announcement(3144, "%d", int64_t{Options.GivePopOnDestroy ? 1 : 0}), MessageColour::Black);
    SendAllMessage(Announcement(3148, "%d", int64_t{Options.AdvancedAI ? 1 : 0}), MessageColour::Black);
    if (MapCheckOk) SendAllMessage(Format(GetText(3147, ""), {int64_t{MapCheckAttemptUsed}}), MessageColour::Black);
    SendMap();
}

void TLobbyCore::SetTurnDelay(int minutes) {
    settings.turnDelay = std::clamp(minutes, 0, 10);
    TurnDelay = static_cast<uint8_t>(settings.turnDelay);
    SendTurnDelay(settings.turnDelay);
    // The client page shows it too, for when the role moves on from here.
    view_.ShowTurnDelay(settings.turnDelay);
}

void TLobbyCore::SetReady(bool on) {
    if (on == readyOn_) return;
    if (on && resume_ && !resume_->Match().missing.empty()) {
        startWithoutMissing_ = view_.Confirm(Format(
            GetText(7065, "Нет игроков: %s. Начать без них? Их страны поведет компьютер."), {resume_->MissingNames()}));
        if (!startWithoutMissing_) {
            view_.ReadySwitchChanged();  // the switch goes back off
            return;
        }
    }
    readyOn_ = on;
    view_.ReadySwitchChanged();
    // A loaded game's host keeps his mark to himself: the others would start
    // on everyone's marks, also those without a state, who would then wait for
    // one for ever. Its players start on his word instead.
    if (!resume_) {
        SendStartNewGame(on);
        return;
    }
    const std::vector<TPeerInfo> players = PeerLink().Players();
    if (const TPeerInfo* local = FindPeer(players, LocalId())) SetPlayerReady(local->Name, on);
}

void TLobbyCore::SetReadyLook(bool enabled, ReadyLook look) {
    readyEnabled_ = enabled;
    readyLook_ = look;
    view_.ReadySwitchChanged();
}

bool TLobbyCore::TimerTick() {
    if (timerOn_ && resume_ && ResumedGameMayStart()) {
        // The states of those still missing go to the computer only now.
        EndResume();
        SendAllLoadGame();
        PlayGame();
        return true;
    }
    if (!timerOn_ || resume_ || !AllPlayersReady()) return false;
    timerOn_ = false;
    const std::vector<LobbyPlayer> players = SessionPlayers();
    bool drawn = true;
    if (GameType != kNetClient) {
        SendAllMessage(Announcement(3145, "%d", int64_t{settings.notNeighbours ? 1 : 0}), MessageColour::Black);
        SendAllMessage(Announcement(3146, "%d", int64_t{settings.notCorner ? 1 : 0}), MessageColour::Black);
        drawn = DrawForPlayers(players);
    }
    if (!drawn) {
        // Clients that saw everyone ready are already waiting for their state:
        // the close ends their wait, the cleared mark stops the others.
        SetReady(false);
        SendCloseGame();
        timerOn_ = true;
        return false;
    }
    PlayGame();
    return true;
}

bool TLobbyCore::DrawForPlayers(const std::vector<LobbyPlayer>& players) {
    const StateDrawRules rules =
        EffectiveDrawRules(settings.notNeighbours, settings.notCorner, StateCount, static_cast<int>(players.size()));
    const StateDrawOutcome outcome = DrawStates(players, rules);
    if (outcome.result != StateDrawResult::Drawn) {
        const std::string text = GetText(7017, "Игроков больше, чем свободных стран: игру начать нельзя.");
        SendAllMessage(text, MessageColour::Red);
        view_.ShowMessage(text);
        return false;
    }
    const std::string relaxed = GetText(7018, "Правило \"%s\" снято: иначе стран на всех не хватит.");
    if (outcome.relaxedNeighbours) SendAllMessage(Format(relaxed, {GetText(7014, "Не соседи")}), MessageColour::Black);
    if (outcome.relaxedCorner) SendAllMessage(Format(relaxed, {GetText(7015, "Не в углу")}), MessageColour::Black);
    return true;
}

void TLobbyCore::PlayGame() {
    timerOn_ = false;
    NetTurnCounter = 0;
    NetGameRunning = 1;
    view_.HideLobby();
    // The server's first state may have come in before this client's own
    // timer fired; it was applied and its client must not wait for it again.
    // Older blocks were forgotten as the marks of this start came in.
    if (GameType != kNetClient) AcceptFullInf = 0;
    AcceptHalfInf = 0;
    SetAcceptedMessages(AllMessageKinds);
    if (RunNetworkGame) RunNetworkGame();
    SetAcceptedMessages(AllMessageKinds);
    NetGameRunning = 0;
    AfterGame();
    if (!left_) TakeLobbyServerRoleKeptForTheGame();
}

void TLobbyCore::AfterGame() {
    // The player sees the lobby, with no game to start, while the league takes
    // the report: the announcements of the lobby shown come after it.
    view_.ShowLobby();
    ResetLobby();
    SetReady(false);
    for (LobbyEntry& entry : entries_) entry.ready = false;
    view_.PlayersChanged();
    // A player who left meanwhile is not asked to send the report again.
    if (League) League->GameEnded([this](const std::string& question) { return !left_ && view_.Confirm(question); });
    // Left meanwhile: the lobby stays closed and announces nothing more.
    if (left_) return;
    if (League) League->LobbyShown();
    timerOn_ = true;
    if (mv::ServerNotFound != 0) {
        if (CloseSession) CloseSession();
        view_.CloseLobby();
    }
}

bool TLobbyCore::LoadGameClick() {
    EndResume();
    SetReady(false);
    SetReadyLook(false, ReadyLook::ButtonFace);
    view_.MapChanged(false);
    if (!(LoadSavedGame ? LoadSavedGame() : LoadGame())) return false;
    SavedSeats seats = ReadSavedSeats();
    const SeatMatch match = SeatResumedPlayers(seats, SessionPlayers(), LocalId());
    // The server plays too: without a living state of its own it could not go on.
    if (!match.localHasState) {
        view_.ShowMessage(seats.listMessage +
                          GetText(7020, "В сохраненной игре нет вашей страны: ее нельзя продолжить."));
        return false;
    }
    // The move time the game was played with, on the server's page too.
    if (NetworkSeats.Known) {
        SetTurnDelay(NetworkSeats.TurnDelay);
        view_.ShowPage(true);
    }
    resume_.emplace(std::move(seats));
    SendAllMessage(
        Format(GetText(7060, "Загружена сохраненная игра, год %d: ее игроки получают свои страны, входя в эту игру."),
               {int64_t{Year}}),
        MessageColour::Blue);
    view_.MapChanged(true);
    SetReadyLook(true, ReadyLook::LightBlue);
    SendMap();
    Reseat();
    return true;
}

std::vector<std::string> TLobbyCore::MissingPlayers() const {
    std::vector<std::string> names;
    if (resume_)
        for (const int s : resume_->Match().missing) names.push_back(mGos[s].PlayerName.utf8());
    return names;
}

void TLobbyCore::Reseat(uint32_t leaving) {
    if (!resume_ || NetGameRunning != 0 || GameType != kNetServer) return;
    // Someone else is missing now: the host's answer, or his switch turned on
    // with nobody missing, was not about him.
    if (resume_->Reseat(leaving) && readyOn_) {
        startWithoutMissing_ = false;
        SetReady(false);
    }
    for (LobbyEntry& entry : entries_) {
        entry.state.clear();
        for (const auto& [id, s] : resume_->Match().seated)
            if (id == entry.id) entry.state = mGos[s].Name.utf8();
    }
    view_.PlayersChanged();
}

bool TLobbyCore::ResumedGameMayStart() const {
    const SeatMatch& match = resume_->Match();
    if (GameType != kNetServer || !readyOn_ || (!match.missing.empty() && !startWithoutMissing_)) return false;
    // Those without a state only watch: nobody waits for their switch.
    return std::all_of(match.seated.begin(), match.seated.end(), [&](const auto& seat) {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const LobbyEntry& e) { return e.id == seat.first && e.ready; });
    });
}

void TLobbyCore::EndResume() {
    resume_.reset();
    startWithoutMissing_ = false;
    bool shown = false;
    for (LobbyEntry& entry : entries_) {
        shown = shown || !entry.state.empty();
        entry.state.clear();
    }
    if (shown) view_.PlayersChanged();
}

void TLobbyCore::Leave() {
    left_ = true;
    EndResume();
    if (GameType == kNetServer && PeerLink().Players().size() > 1) {
        SendServerRight();
        SetNetRole(NetRole::Client);
    }
    if (CloseSession) CloseSession();
}

std::vector<LobbyEntry> TLobbyCore::DroppablePlayers() const {
    std::vector<LobbyEntry> droppable;
    if (GameType != kNetServer || IniReadInteger(Language.get(), "Preferences", "BreakPlayers", 0) == 0)
        return droppable;
    const std::vector<TPeerInfo> players = PeerLink().Players();
    const TPeerInfo* local = FindPeer(players, LocalId());
    // Without a league to ask, a league game's server drops nobody.
    const std::function<bool(const std::string&)> canBreakPlayer =
        League ? League->DropQuestions() : [](const std::string&) { return InternetGame == 0; };
    for (const TPeerInfo& player : players) {
        if (local && SameNameIgnoringCase(player.Name, local->Name)) continue;
        if (!IsPlayerInGame(player.Name, player.ID) && canBreakPlayer(LowerCaseName(player.Name)))
            droppable.push_back({player.ID, player.Name, false, {}});
    }
    return droppable;
}

bool TLobbyCore::DropPlayer(uint32_t id) {
    // By the id remembered with the menu item: the list may have changed since.
    const std::vector<TPeerInfo> players = PeerLink().Players();
    const TPeerInfo* player = FindPeer(players, id);
    if (!player || id == LocalId() || GameType != kNetServer) return false;
    SendAllMessage(Format(GetText(7013, "Отключен игрок %s"), {player->Name}), MessageColour::Blue);
    if (DestroyPlayer) DestroyPlayer(id);
    return true;
}

void TLobbyCore::SetPlayerReady(const std::string& name, bool ready) {
    for (LobbyEntry& entry : entries_)
        if (SameNameIgnoringCase(entry.name, name)) {
            entry.ready = ready;
            // A server sends its game's first state only after its own mark,
            // and blocks from one sender arrive in order: a state block that
            // came before its sender's latest mark is from an earlier game.
            if (entry.id == ServerPlayerID) ForgetEarlierStateBlocks();
        }
    view_.PlayersChanged();
}

void TLobbyCore::ForgetEarlierStateBlocks() {
    if (NetGameRunning != 0) return;  // the game loop owns the two flags while it runs
    AcceptFullInf = 0;
    AcceptHalfInf = 0;
}

bool TLobbyCore::AllPlayersReady() {
    return !entries_.empty() &&
           std::all_of(entries_.begin(), entries_.end(), [](const LobbyEntry& e) { return e.ready; });
}

void TLobbyCore::CheckAllPlayers() {
    // The server's start notice comes just before its first state.
    ForgetEarlierStateBlocks();
    for (LobbyEntry& entry : entries_) entry.ready = true;
    view_.PlayersChanged();
}

void TLobbyCore::LobbyMapReceived() {
    if (GameType == kNetClient) view_.MapChanged(true);
    // A player who waited out the last game in the lobby still has its year there.
    view_.ShowWaitingText("");
    SetReadyLook(true, ReadyLook::LightBlue);
    SetReady(false);
}

void TLobbyCore::BecomeServer() {
    EndResume();
    SetReady(false);
    SetReadyLook(false, ReadyLook::ButtonFace);
    SetNetRole(NetRole::Server);
    if (League) League->ServerRoleArrived();
    // During a game the lobby stays hidden; it comes back for the new server after it.
    if (NetGameRunning != 0) return;
    view_.HideLobby();
    view_.ShowLobby();
    Shown();
}

}  // namespace mv
