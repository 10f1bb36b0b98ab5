#pragma once
// `TNetPlay`: the game's one network session. It lists the providers and the
// open sessions, opens a session (through the connection wizard, or directly
// by provider and session name), creates the local player, keeps the list of
// players, sends messages and hands every arrival to the event loop's thread
// as an event. Arrivals are taken in by a drain posted to the event loop, so
// a handler may close the session or send at any time.
#include <QObject>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "net/session_connection.h"
#include "support/rect.h"

namespace mv {

class ENetPlayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TNetPlayPlayer {
    uint32_t ID = 0;
    std::string Name;  // UTF-8
    bool RemotePlayer = false;
};

// The players of the open session, the local one included; an item stays at
// its address until it is removed.
class TNetPlayPlayers {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TNetPlayPlayer& GetItem(int index) const { return *items_.at(static_cast<size_t>(index)); }
    // First index whose ID matches, or -1.
    int IndexOfID(uint32_t id) const;
    // Raises ENetPlayError "Player not found" when no player has that id.
    TNetPlayPlayer& FindByID(uint32_t id) const;

    TNetPlayPlayer& Add(uint32_t id, std::string name, bool remote);
    void Remove(uint32_t id);
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TNetPlayPlayer>> items_;
};

// Events take the component as sender, like the controls' events.
using TNetPlayNotifyEvent = std::function<void(QObject* sender)>;
using TNetPlayEvent = std::function<void(QObject* sender, TNetPlayPlayer* player)>;
// Data is valid during the call only.
using TNetPlayMessageEvent =
    std::function<void(QObject* sender, TNetPlayPlayer* from, const void* data, int32_t dataSize)>;

// What the connection wizard gives back: success, the object it opened the
// session on, and the names chosen.
struct TNetPlayWizardResult {
    bool ok = false;
    std::unique_ptr<SessionConnection> connection;
    std::string playerName;
    std::string providerName;
    std::string sessionName;
};

class TCustomNetPlay : public QObject {
public:
    explicit TCustomNetPlay(QObject* owner = nullptr);
    ~TCustomNetPlay() override;

    // The application GUID every created or searched session carries, in brace
    // form; a malformed text raises ENetPlayError, an empty one stores the zero GUID.
    const std::string& GUID() const { return guidText_; }
    void SetGUID(std::string_view text);
    int32_t MaxPlayers() const { return maxPlayers_; }
    void SetMaxPlayers(int32_t count) { maxPlayers_ = count; }
    TNetPlayTCPIPSetting TCPIPSetting;
    // Which player names the session admits (league games: league names
    // only). Set before an open; every peer of a league session sets it, so
    // whoever hosts it later keeps the rule.
    PlayerNameRule NameRule() const { return nameRule_; }
    void SetNameRule(PlayerNameRule rule) { nameRule_ = rule; }

    // The providers offered (SystemProviders until replaced, as tests do).
    void SetProviderCatalog(std::vector<NetPlayProvider> catalog);
    const std::vector<std::string>& Providers();
    const NetPlayProvider& Provider(int index);
    const std::string& ProviderName() const { return providerName_; }
    // Closes, then makes the provider's connection object; raises ENetPlayError.
    void SetProviderName(const std::string& name);
    // Session names, enumerated on first use after each change.
    const std::vector<std::string>& Sessions();
    const FoundSession& SessionEntry(int index) const { return sessions_.at(static_cast<size_t>(index)); }

    // Through the connection wizard; a cancel gives EAbort. Closes on any failure.
    void Open();
    // On the provider just chosen: creates or joins a session by name and makes
    // the local player. Closes on any failure.
    void OpenSession(bool newSession, const std::string& sessionName, const std::string& playerName);
    // Safe at any time, also from inside an event handler, and repeatedly.
    void Close();

    // Nothing before an open; fewer than 4 bytes raise "The message form is
    // illegal"; to the local player: OnMessage at once; 0: every other player.
    void SendMessage(uint32_t toID, const void* data, int32_t dataSize);
    // Removes a remote player from the session; every peer sees it leave.
    void DestroyPlayer(uint32_t id);
    // The player that takes the session over if its host left now (0: none
    // can). The game's server role is handed on by its own rule and may go to
    // another player.
    uint32_t SuccessorID() const;
    // Who hosts the session now; 0 when none is open.
    uint32_t SessionHostID() const;
    // What this player has sent that has not yet gone out toward the host.
    size_t UnsentToHost() const;
    // The hash of the secret the player joined with; zero when none is open or he is not in it.
    SecretHash PlayerSecretHash(uint32_t id) const;

    TNetPlayPlayers& Players() { return players_; }
    TNetPlayPlayer* LocalPlayer() const { return localPlayer_; }
    bool IsHost() const { return isHost_; }
    bool Opened() const { return opened_; }
    const std::string& SessionName() const { return sessionName_; }

    // Takes in everything that has arrived; normally posted by the arrivals themselves.
    void ReceiveMessages();

    TNetPlayEvent OnAddPlayer;
    TNetPlayNotifyEvent OnClose;
    TNetPlayEvent OnDeletePlayer;
    TNetPlayMessageEvent OnMessage;
    TNetPlayNotifyEvent OnOpen;
    TNetPlayNotifyEvent OnSessionLost;
    // Supplied by the windows; without it Open can only be aborted.
    std::function<TNetPlayWizardResult(TCustomNetPlay&)> ConnectionWizard;
    // Shows what an event handler raised during a drain (the application's
    // handler; standard error until set). EAbort is never shown.
    std::function<void(const std::exception&)> OnException;
    // Peers dropped for breaking the rules and similar notes (standard error until set).
    std::function<void(const std::string&)> OnWarning;

protected:
    virtual void DoAddPlayer(TNetPlayPlayer* player);
    virtual void DoClose();
    virtual void DoDeletePlayer(TNetPlayPlayer* player);
    virtual void DoMessage(TNetPlayPlayer* from, const void* data, int32_t dataSize);
    virtual void DoOpen();
    virtual void DoSessionLost();

private:
    void CreateConnectionForProvider(const std::string& name);
    void EnumSessionList();
    bool OpenWithWizard(std::string& playerName);
    void OpenDirect(bool newSession, const std::string& playerName, const std::string& sessionName);
    void OpenWithPlayer(const std::string& playerName);
    void ReleaseConnection();
    void Wake();
    void Warn(const std::string& text);

    std::unique_ptr<SessionConnection> DPlay;
    std::string guidText_;
    TGUID guid_{};
    bool isHost_ = false;
    TNetPlayPlayer* localPlayer_ = nullptr;
    int32_t maxPlayers_ = 0;
    PlayerNameRule nameRule_ = PlayerNameRule::Game;
    TNetPlayPlayers players_;
    bool openEventFired_ = false;
    bool opened_ = false;
    bool drainPosted_ = false;
    std::string providerName_;
    std::vector<NetPlayProvider> catalog_;
    std::vector<std::string> providerNames_;
    std::string sessionName_;
    std::vector<FoundSession> sessions_;
    std::vector<std::string> sessionNames_;
    bool sessionsEnumerated_ = false;
};

// The component as the lobby window holds it.
class TNetPlay : public TCustomNetPlay {
public:
    using TCustomNetPlay::TCustomNetPlay;
};

// What a player is told when a session cannot be entered, with the host's
// reason when it gave one.
std::string JoinFailureText(const std::string& sessionName, std::optional<RefuseReason> reason = std::nullopt);

// The kind of a message block: its first 32-bit little-endian word (0 for
// a block shorter than that).
uint32_t GetMessageType(const void* data, size_t size);

inline int32_t MaxInteger(int32_t a, int32_t b) { return a > b ? a : b; }

// Every edge counts as inside: a click on the border of a list hits the list.
inline bool PointInsideRect(const TPoint& point, const TRect& rect) { return PointInRect(point, rect); }

// The system's error codes the component reports, as texts. Empty for 0;
// "Unknown Error (code)" for a code it has no text for.
std::string WindowsErrorText(int32_t code);
// The code of a GUID text that does not parse.
constexpr int32_t kInvalidClassString = static_cast<int32_t>(0x800401F3u);

}  // namespace mv
