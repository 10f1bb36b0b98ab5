#pragma once
// The lobby without its window: the players with their ready marks, the
// server's map, move time and draw rules, the start of a network game once
// everybody is ready, resuming a saved network game, leaving and dropping
// players. The lobby window shows it; a headless peer uses it alone. It is the
// protocol's window side for the lobby's blocks and hands the rest (chat, the
// waiting screen's parts) to its view.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/lobby_rules.h"
#include "protocol/lobby_league.h"
#include "protocol/peer_link.h"
#include "protocol/resumed_seats.h"

namespace mv {

// The program version the lobby announces.
inline constexpr const char* kProgramVersion = "4.5f";

struct LobbyEntry {
    uint32_t id = 0;
    std::string name;  // UTF-8
    bool ready = false;
    std::string state;  // on a resumed game's server: the state he takes back
};

enum class ReadyLook : uint8_t { ButtonFace, LightBlue };

// What the lobby window does for the core. The protocol's calls that are not
// the lobby's (chat, the waiting screen) arrive here as they are; every call
// has a do-nothing default, so a headless peer overrides only what it needs.
class ILobbyView : public IProtocolWindows {
public:
    void ShowChatMessage(const std::string&, const std::string&, uint32_t) override {}
    void ShowNotice(const std::string&, uint32_t) override {}
    void SetPlayerReady(const std::string&, bool) override {}
    bool AllPlayersReady() override { return false; }
    void CheckAllPlayers() override {}
    void ShowTurnDelay(int) override {}
    void LobbyMapReceived() override {}
    void ShowWaitingMap() override {}
    void BecomeServer() override {}
    void ShowWaitingText(const std::string&) override {}
    void ShowSendingNotice(bool) override {}
    void ServerNotFound() override {}
    void Log(const std::string&) override {}

    // A line into the lobby's own chat pane only (not sent, not logged).
    virtual void AddLobbyPaneLine(const std::string&, uint32_t) {}
    virtual void PlayersChanged() {}
    // The server's page, or the client's.
    virtual void ShowPage(bool) {}
    virtual void ReadySwitchChanged() {}
    // The map preview: hidden while a map is made, drawn again when it is there.
    virtual void MapChanged(bool) {}
    virtual void ShowMessage(const std::string&) {}
    virtual bool Confirm(const std::string&) { return true; }
    // The lobby window closes (its modal loop ends).
    virtual void CloseLobby() {}
    // Hidden while a game runs, shown again after it (or when the server role arrives).
    virtual void HideLobby() {}
    virtual void ShowLobby() {}
};

// The server's page.
struct LobbySettings {
    int stateCount = 20;  // 2..20
    int turnDelay = 3;    // minutes, 0..10
    bool notNeighbours = false;
    bool notCorner = false;
    bool checkMap = false;  // every territory with at least three neighbours
};

class TLobbyCore : public IProtocolWindows {
public:
    explicit TLobbyCore(ILobbyView& view) : view_(view) {}

    // What only the session and the game loop can do.
    std::function<void()> CloseSession;
    std::function<void(uint32_t id)> DestroyPlayer;
    // Plays the whole network game; returns when it is over for this peer.
    std::function<void()> RunNetworkGame;
    // A new map with every state's starting values; NewMap when unset.
    std::function<void()> MakeMap;
    // Loads a saved network game; the engine's LoadGame when unset.
    std::function<bool()> LoadSavedGame;
    // The league of a league game hears of the lobby's steps; none when unset.
    ILobbyLeague* League = nullptr;

    // The session opened: server or client, the list, the greeting. False when
    // another player has this peer's name: the lobby closes.
    bool SessionOpened();
    // The lobby shows (also when the server role arrives). After a game it
    // shows at once and goes on as here once the league has the report.
    void Shown();
    void PlayerAdded(const TPeerInfo& player);
    void PlayerDeleted(uint32_t id, const std::string& name);
    void SessionLost();
    void SessionClosed();

    // The server page's buttons and settings.
    void CreateMap();
    void SetTurnDelay(int minutes);
    // Loads a saved network game, which then waits for its players: each takes
    // his state back as he comes, and the game starts once they are all back
    // and ready, or once the host has chosen to start without those missing.
    // True when a game was loaded.
    bool LoadGameClick();
    // A loaded game waits for its players (server only).
    bool Resuming() const { return resume_.has_value(); }
    // The loaded game's players not back yet, by their saved names.
    std::vector<std::string> MissingPlayers() const;

    // The ready switch, turned by the player or by the lobby. A resumed game's
    // host who turns it on while players are missing is asked first.
    void SetReady(bool on);
    // The 1 ms timer: starts the game when every entry is ready; true when a game ran.
    bool TimerTick();
    // The exit button: a server with company hands its role on; the session closes.
    void Leave();

    // The drop-player menu: whom the server may drop now (nobody on a client or
    // without [Preferences] BreakPlayers).
    std::vector<LobbyEntry> DroppablePlayers() const;
    // Drops the player with that id when he is still in the session.
    bool DropPlayer(uint32_t id);

    LobbySettings settings;
    const std::vector<LobbyEntry>& Entries() const { return entries_; }
    bool HostCreatedSession() const { return hostCreatedSession_; }
    bool ReadyEnabled() const { return readyEnabled_; }
    bool ReadyOn() const { return readyOn_; }
    ReadyLook ReadyColour() const { return readyLook_; }
    bool TimerOn() const { return timerOn_; }

    // The protocol's effects on the lobby.
    void ShowChatMessage(const std::string& name, const std::string& text, uint32_t colour) override {
        view_.ShowChatMessage(name, text, colour);
    }
    void ShowNotice(const std::string& text, uint32_t colour) override { view_.ShowNotice(text, colour); }
    void SetPlayerReady(const std::string& name, bool ready) override;
    bool AllPlayersReady() override;
    void CheckAllPlayers() override;
    // A client keeps the server's move time, to go on with it should the role come here.
    void ShowTurnDelay(int minutes) override {
        settings.turnDelay = std::clamp(minutes, 0, 10);
        view_.ShowTurnDelay(minutes);
    }
    void LobbyMapReceived() override;
    void ShowWaitingMap() override { view_.MapChanged(true); }
    void BecomeServer() override;
    void ShowWaitingText(const std::string& text) override { view_.ShowWaitingText(text); }
    void ShowSendingNotice(bool shown) override { view_.ShowSendingNotice(shown); }
    void ServerNotFound() override { view_.ServerNotFound(); }
    void Log(const std::string& line) override { view_.Log(line); }

private:
    void SetReadyLook(bool enabled, ReadyLook look);
    bool DrawForPlayers(const std::vector<LobbyPlayer>& players);
    // A loaded game: its states given to the players here (but `leaving`), anew.
    void Reseat(uint32_t leaving = 0);
    bool ResumedGameMayStart() const;
    void EndResume();
    // Outside a game: the state blocks applied so far start no turn.
    void ForgetEarlierStateBlocks();
    // The lobby as before a map, on the page of this peer's role; neither the
    // league nor the start timer hears of it.
    void ResetLobby();
    void PlayGame();
    // Shows the lobby during the league's report and lets it start games after it.
    void AfterGame();

    ILobbyView& view_;
    std::vector<LobbyEntry> entries_;
    bool hostCreatedSession_ = false;
    bool readyEnabled_ = false;
    bool readyOn_ = false;
    ReadyLook readyLook_ = ReadyLook::ButtonFace;
    bool timerOn_ = false;
    bool left_ = false;  // the exit button, in this session
    std::optional<TResumedSeats> resume_;
    bool startWithoutMissing_ = false;  // the host's answer, while the same players are missing
};

}  // namespace mv
