/*
 * Runs the game's one network session on top of a SessionConnection and its PeerSession.
 * SetProviderName makes the connection. Then Open goes through the connection wizard, or
 * OpenSession creates or joins a session by name. Both end in OpenWithPlayer, which creates the
 * local player and fires OnOpen and OnAddPlayer. After that, the PeerSession's notices are posted
 * to the event loop by Wake and turned into the component's events by ReceiveMessages. Close
 * undoes everything, firing OnClose only after an OnOpen, and every drain step checks opened_ and
 * the connection anew so a handler may close at any time.
 */
#include "net/net_play.h"

#include <QString>
#include <algorithm>
#include <cstdio>

#include "net/player_names.h"
#include "support/little_endian.h"
#include "support/silent_abort.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "support/text/win1251.h"

namespace mv {
namespace {

// guidText_ starts as this text and goes back to it when SetGUID is given an empty text, so GUID()
// keeps the brace form.
const char* const kZeroGuidText = "{00000000-0000-0000-0000-000000000000}";

// A linear search comparing each element's name, taken through nameOf, by SameNameIgnoringCase.
// The first match wins and -1 means none, so of two entries with the same name the earlier one is
// always picked, for providers and sessions alike.
template <typename List, typename NameOf>
int FindByName(const List& list, const std::string& name, NameOf nameOf) {
    for (size_t i = 0; i < list.size(); ++i)
        if (SameNameIgnoringCase(nameOf(list[i]), name)) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The code is looked up by its bit pattern: the cast lets a negative int32_t such as
// kInvalidClassString match its unsigned entry and give "Invalid class string". A code missing
// from the table is printed in signed decimal, so a code with the high bit set shows as a negative
// number.
std::string WindowsErrorText(int32_t code) {
    struct Entry {
        uint32_t code;
        const char* text;
    };
    static constexpr Entry kTexts[] = {
        {0x80004005u, "Unspecified error"},
        {0x8007000Eu, "Not enough memory resources are available to complete this operation."},
        {0x80070057u, "The parameter is incorrect."},
        {0x800401F3u, "Invalid class string"},
    };
    if (code == 0) return std::string();
    for (const Entry& e : kTexts)
        if (e.code == static_cast<uint32_t>(code)) return e.text;
    return Format("Unknown Error (%d)", {int64_t{code}});
}

// A refusal for a different version or a busy host gets its own text. No reason, or any other
// reason, gets the general text. Each has sessionName put into its %s.
std::string JoinFailureText(const std::string& sessionName, std::optional<RefuseReason> reason) {
    if (reason == RefuseReason::BadVersion)
        return Format(
            GetText(6119, "Игра «%s» создана другой версией Марволта: не совпадает версия сетевого протокола."),
            {sessionName});
    if (reason == RefuseReason::Busy)
        return Format(
            GetText(6120, "Компьютер игры «%s» сейчас занят другими входящими игроками. Попробуйте чуть позже."),
            {sessionName});
    return Format(GetText(6118, "Не удалось войти в игру «%s»."), {sessionName});
}

// A block too short to hold a type reads as 0 instead of being read past its end. Otherwise the
// first four bytes are taken little-endian, whatever the machine's byte order.
uint32_t GetMessageType(const void* data, size_t size) {
    return size < 4 ? 0 : GetLe32(static_cast<const uint8_t*>(data));
}

int TNetPlayPlayers::IndexOfID(uint32_t id) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->ID == id) return static_cast<int>(i);
    return -1;
}

TNetPlayPlayer& TNetPlayPlayers::FindByID(uint32_t id) const {
    const int index = IndexOfID(id);
    if (index < 0) throw ENetPlayError("Player not found");
    return *items_[static_cast<size_t>(index)];
}

// Each player is held through its own unique_ptr, so growing or erasing items_ never moves a
// player. localPlayer_ and the pointers handed to event handlers stay valid until that player is
// removed.
TNetPlayPlayer& TNetPlayPlayers::Add(uint32_t id, std::string name, bool remote) {
    items_.push_back(std::make_unique<TNetPlayPlayer>(TNetPlayPlayer{id, std::move(name), remote}));
    return *items_.back();
}

// An ID not in the list is ignored, and only the first player with that ID goes.
void TNetPlayPlayers::Remove(uint32_t id) {
    const int index = IndexOfID(id);
    if (index >= 0) items_.erase(items_.begin() + index);
}

TCustomNetPlay::TCustomNetPlay(QObject* owner) : QObject(owner), guidText_(kZeroGuidText) {}

TCustomNetPlay::~TCustomNetPlay() {
    // Close fires OnClose only if OnOpen was fired, so destroying a component that never opened
    // calls no handler.
    try {
        Close();
    } catch (const std::exception&) {
        // an OnClose handler's failure has nowhere to go from a destructor
    }
}

void TCustomNetPlay::SetGUID(std::string_view text) {
    if (text == guidText_) return;
    if (text.empty()) {
        guid_ = TGUID{};
        guidText_ = kZeroGuidText;
        return;
    }
    // Anything but exactly 38 characters in braces is refused; the 36 inside go to StrToGUID. On
    // any failure guid_ and guidText_ stay as they were, since both are assigned only after
    // parsing succeeds.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        throw ENetPlayError(WindowsErrorText(kInvalidClassString));
    try {
        guid_ = StrToGUID(text.substr(1, 36));
    } catch (const std::runtime_error&) {
        throw ENetPlayError(WindowsErrorText(kInvalidClassString));
    }
    // The stored text is rebuilt from the parsed GUID through GUIDToStr, not copied from the
    // argument.
    guidText_ = std::string("{").append(GUIDToStr(guid_)).append("}");
}

// providerNames_ is rebuilt in the catalog's order, so index i of Providers() is index i of
// catalog_, which Provider and CreateConnectionForProvider rely on.
void TCustomNetPlay::SetProviderCatalog(std::vector<NetPlayProvider> catalog) {
    catalog_ = std::move(catalog);
    providerNames_.clear();
    for (const NetPlayProvider& p : catalog_) providerNames_.push_back(p.name);
}

// The catalog is filled from SystemProviders on the first call; while it stays empty, every call
// asks again.
const std::vector<std::string>& TCustomNetPlay::Providers() {
    if (catalog_.empty()) SetProviderCatalog(SystemProviders());
    return providerNames_;
}

// Providers() is called only for its lazy fill; an index outside the catalog throws
// std::out_of_range from at().
const NetPlayProvider& TCustomNetPlay::Provider(int index) {
    Providers();
    return catalog_.at(static_cast<size_t>(index));
}

// Close clears providerName_, so the name is set only after it. An empty name leaves no
// connection. A provider that fails to connect clears the name again, so ProviderName() does not
// name a provider left without a connection.
void TCustomNetPlay::SetProviderName(const std::string& name) {
    Close();
    providerName_ = name;
    if (name.empty()) return;
    ReleaseConnection();
    try {
        CreateConnectionForProvider(name);
    } catch (...) {
        providerName_.clear();
        throw;
    }
}

// Any exception from making the transport or the connection is replaced by one fixed text, so its
// own message is not passed on.
void TCustomNetPlay::CreateConnectionForProvider(const std::string& name) {
    const int index = FindByName(Providers(), name, [](const std::string& n) { return n; });
    if (index < 0) throw ENetPlayError(Format("Provider '%s' not found", {name}));
    try {
        DPlay = std::make_unique<SessionConnection>(Provider(index).createTransport(TCPIPSetting));
    } catch (const std::exception&) {
        throw ENetPlayError(Format("%s cannot be initialized", {std::string("DirectPlay")}));
    }
}

// The list stays cached until Close or a new enumeration clears sessionsEnumerated_. A failed
// enumeration leaves the flag false, so the next call tries again.
const std::vector<std::string>& TCustomNetPlay::Sessions() {
    if (!sessionsEnumerated_) EnumSessionList();
    return sessionNames_;
}

// Both lists are cleared first, so a failure leaves them empty rather than stale. Names are pushed
// in the order of sessions_, so one index serves both.
void TCustomNetPlay::EnumSessionList() {
    if (!DPlay) throw ENetPlayError("TNetPlay component is not connected now.");
    sessions_.clear();
    sessionNames_.clear();
    sessionsEnumerated_ = false;
    try {
        sessions_ = DPlay->SearchSessions(guid_).sessions;
    } catch (const ESessionRefused&) {
        throw;  // the host said why: the caller tells the player
    } catch (const std::exception&) {
        throw ENetPlayError("Session list cannot be acquired");
    }
    for (const FoundSession& s : sessions_) sessionNames_.push_back(s.advert.name);
    sessionsEnumerated_ = true;
}

void TCustomNetPlay::Open() {
    Close();
    try {
        std::string playerName;
        // OpenWithWizard fills playerName, providerName_ and sessionName_ even when it fails; the
        // Close in the catch clears them again.
        if (!OpenWithWizard(playerName)) Abort();
        OpenWithPlayer(playerName);
    } catch (...) {
        Close();
        throw;
    }
}

// The wizard's connection replaces DPlay even when ok is false. Success needs ok, a connection,
// and an open session on it.
bool TCustomNetPlay::OpenWithWizard(std::string& playerName) {
    if (!ConnectionWizard) return false;
    TNetPlayWizardResult result = ConnectionWizard(*this);
    DPlay = std::move(result.connection);
    playerName = result.playerName;
    providerName_ = result.providerName;
    sessionName_ = result.sessionName;
    return result.ok && DPlay && DPlay->Session();
}

// OpenDirect takes the player name before the session name, the reverse of this method's order. A
// connection from SetProviderName must exist first, or OpenDirect raises.
void TCustomNetPlay::OpenSession(bool newSession, const std::string& sessionName, const std::string& playerName) {
    try {
        OpenDirect(newSession, playerName, sessionName);
        OpenWithPlayer(playerName);
    } catch (...) {
        Close();
        throw;
    }
}

void TCustomNetPlay::OpenDirect(bool newSession, const std::string& playerName, const std::string& sessionName) {
    if (!DPlay) throw ENetPlayError("TNetPlay component is not connected now.");
    if (sessionName.empty()) throw ENetPlayError("Session name is not specified");
    if (playerName.empty()) throw ENetPlayError("Player name is not specified");
    // A negative MaxPlayers becomes 0, and one above kMaxSessionPlayers is cut down to it before
    // the cast to uint16_t.
    const uint16_t maxPlayers = static_cast<uint16_t>(std::clamp<int32_t>(maxPlayers_, 0, kMaxSessionPlayers));
    try {
        if (newSession) {
            DPlay->OpenCreate(guid_, sessionName, maxPlayers);
        } else {
            // Sessions() enumerates first when no list is cached. sessions_ and sessionNames_ are
            // filled together, so the index found by name also picks the session's entry.
            const int index = FindByName(Sessions(), sessionName, [](const std::string& n) { return n; });
            if (index < 0) throw ENetPlayError(Format(GetText(6117, "Игра «%s» не найдена."), {sessionName}));
            DPlay->OpenJoin(guid_, sessions_[static_cast<size_t>(index)]);
        }
    } catch (const ENetPlayError&) {
        // The not-found error above is already worded for the player and must not become the
        // general join failure. A refusal keeps its reason, other failures get the general text,
        // and the low-level message goes to Warn.
        throw;
    } catch (const ESessionRefused& e) {
        Warn(e.what());
        throw ENetPlayError(JoinFailureText(sessionName, e.reason));
    } catch (const std::exception& e) {
        Warn(e.what());
        throw ENetPlayError(JoinFailureText(sessionName));
    }
    // sessionName_ is set only once the session has been created or joined.
    sessionName_ = sessionName;
}

// opened_ is set before anything can fail. This lets the handlers fired below send, and lets the
// check after DoOpen see a Close made from inside OnOpen.
void TCustomNetPlay::OpenWithPlayer(const std::string& playerName) {
    opened_ = true;
    PeerSession* session = DPlay ? DPlay->Session() : nullptr;
    if (!session) throw ENetPlayError(JoinFailureText(sessionName_));
    session->SetOwner([this] { Wake(); }, [this](const std::string& text) { Warn(text); });
    // Nobody has been taken in yet: the event loop has not run since the open.
    session->SetNameRule(nameRule_);
    // The local player is listed before creation with ID 0 and gets its real ID once the session
    // gives one. After a failed creation the caller's Close clears the list.
    localPlayer_ = &players_.Add(0, playerName, false);
    PeerSession::CreatedPlayer created;
    try {
        created = session->CreatePlayer(playerName);
    } catch (const ESessionRefused& e) {
        Warn(e.what());
        // The player can do something about his name: tell him what.
        if (e.reason == RefuseReason::NameTaken)
            throw ENetPlayError(GetText(3125, "Игрок с таким именем в игре уже есть.|Смените имя пожалуйста."));
        if (e.reason == RefuseReason::NameRefused && nameRule_ == PlayerNameRule::League)
            throw ENetPlayError(GetText(
                3191, "Имя игрока в играх лиги: от 1 до 13 латинских букв, цифр, пробелов и знаков = + - _ [ ]."));
        if (e.reason == RefuseReason::NameRefused)
            throw ENetPlayError(
                GetText(3190, "Имя игрока: от 1 до 13 русских или латинских знаков, без служебных символов."));
        throw ENetPlayError(JoinFailureText(sessionName_, e.reason));
    } catch (const std::exception& e) {
        Warn(e.what());
        throw ENetPlayError(JoinFailureText(sessionName_));
    }
    localPlayer_->ID = created.id;
    // Players already in the session are listed without OnAddPlayer, so handlers learn of them
    // through Players(); only later arrivals come as events.
    for (const PlayerRecord& p : created.others) players_.Add(p.id, p.name, true);
    // With nobody else present, this peer created the session and hosts it.
    isHost_ = players_.Count() == 1;
    // Set before OnOpen so that a Close from inside OnOpen fires OnClose.
    openEventFired_ = true;
    DoOpen();
    if (!opened_) Abort();  // the handler closed the session (a name already taken, say)
    // The local player is announced after OnOpen, as the session's first OnAddPlayer.
    DoAddPlayer(localPlayer_);
}

// opened_ goes false first, so sends and drains from inside OnClose do nothing. OnClose still sees
// the players and the connection, and fires at most once per open because openEventFired_ is
// cleared before it. A failure of the handler is held until every field is reset, then rethrown.
void TCustomNetPlay::Close() {
    opened_ = false;
    sessionsEnumerated_ = false;
    std::exception_ptr handlerFailure;
    if (openEventFired_) {
        openEventFired_ = false;
        try {
            DoClose();
        } catch (...) {
            handlerFailure = std::current_exception();
        }
    }
    ReleaseConnection();
    providerName_.clear();
    sessionName_.clear();
    sessions_.clear();
    sessionNames_.clear();
    players_.Clear();
    localPlayer_ = nullptr;
    isHost_ = false;
    if (handlerFailure) std::rethrow_exception(handlerFailure);
}

void TCustomNetPlay::ReleaseConnection() {
    // The session goes first: the others see this peer leave.
    DPlay.reset();
}

// Before an open nothing is sent and nothing is checked. A message to the local player skips the
// network and reaches OnMessage at once, inside this call. Any other ID goes to the session.
void TCustomNetPlay::SendMessage(uint32_t toID, const void* data, int32_t dataSize) {
    if (!opened_) return;
    if (dataSize < 4 || !data) throw ENetPlayError("The message form is illegal");
    if (localPlayer_ && toID == localPlayer_->ID) {
        DoMessage(localPlayer_, data, dataSize);
        return;
    }
    if (PeerSession* session = DPlay ? DPlay->Session() : nullptr)
        session->Send(toID, static_cast<const uint8_t*>(data), static_cast<size_t>(dataSize));
}

// Nothing happens before an open; the session itself ignores the local player's ID and any ID it
// does not list.
void TCustomNetPlay::DestroyPlayer(uint32_t id) {
    if (!opened_) return;
    if (PeerSession* session = DPlay ? DPlay->Session() : nullptr) session->DropPlayer(id);
}

// This and the next three answer 0 or a zero hash when no session is open, rather than raising.
uint32_t TCustomNetPlay::SuccessorID() const {
    const PeerSession* session = opened_ && DPlay ? DPlay->Session() : nullptr;
    return session ? session->NextHost() : 0;
}

uint32_t TCustomNetPlay::SessionHostID() const {
    const PeerSession* session = opened_ && DPlay ? DPlay->Session() : nullptr;
    return session ? session->HostID() : 0;
}

size_t TCustomNetPlay::UnsentToHost() const {
    const PeerSession* session = opened_ && DPlay ? DPlay->Session() : nullptr;
    return session ? session->UnsentToHost() : 0;
}

SecretHash TCustomNetPlay::PlayerSecretHash(uint32_t id) const {
    const PeerSession* session = opened_ && DPlay ? DPlay->Session() : nullptr;
    return session ? session->PlayerSecretHash(id) : SecretHash{};
}

// At most one drain is posted at a time. The flag is cleared before draining, so a notice arriving
// during a drain posts the next one. The queued call runs later from the event loop, never inside
// the caller.
void TCustomNetPlay::Wake() {
    if (drainPosted_) return;
    drainPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            drainPosted_ = false;
            ReceiveMessages();
        },
        Qt::QueuedConnection);
}

// Notices are taken in arrival order until none is left or the session is closed. A removal of the
// local player is skipped. Any other removal reaches OnDeletePlayer before the player leaves the
// list, so the handler can still read it.
void TCustomNetPlay::ReceiveMessages() {
    try {
        SessionNotice notice;
        // A handler may close the session (or open another): look it up afresh for every notice.
        while (opened_ && DPlay && DPlay->Session() && DPlay->Session()->TakeNotice(notice)) {
            switch (notice.kind) {
                case SessionNotice::Kind::PlayerAdded:
                    DoAddPlayer(&players_.Add(notice.player, notice.name, true));
                    break;
                case SessionNotice::Kind::PlayerRemoved: {
                    const int index = players_.IndexOfID(notice.player);
                    if (index < 0 || &players_.GetItem(index) == localPlayer_) break;
                    DoDeletePlayer(&players_.GetItem(index));
                    players_.Remove(notice.player);
                    break;
                }
                // OnSessionLost runs first; then Close fires OnClose and clears the players.
                case SessionNotice::Kind::SessionLost:
                    DoSessionLost();
                    Close();
                    break;
                // Only a takeover sets isHost_ after the open; only Close clears it.
                case SessionNotice::Kind::BecameHost:
                    isHost_ = true;
                    break;
                case SessionNotice::Kind::Message: {
                    if (notice.data.size() < 4) break;  // too short to be a block of any kind
                    const int index = players_.IndexOfID(notice.player);
                    if (index < 0) break;  // its sender has left meanwhile
                    DoMessage(&players_.GetItem(index), notice.data.data(), static_cast<int32_t>(notice.data.size()));
                    break;
                }
            }
        }
    } catch (const EAbort&) {
        // An EAbort from a handler ends the drain without being shown; another drain is posted so
        // the notices left are still delivered.
        Wake();
    } catch (const std::exception& e) {
        // The rest is taken in by another drain, after the failure is shown.
        Wake();
        if (OnException)
            OnException(e);
        else
            std::fprintf(stderr, "%s\n", e.what());
    }
}

void TCustomNetPlay::Warn(const std::string& text) {
    if (OnWarning)
        OnWarning(text);
    else
        std::fprintf(stderr, "network: %s\n", text.c_str());
}

// Each Do method is the overridable step before its handler: a subclass may replace it, and the
// base one calls the handler only when it is set.
void TCustomNetPlay::DoAddPlayer(TNetPlayPlayer* player) {
    if (OnAddPlayer) OnAddPlayer(this, player);
}

void TCustomNetPlay::DoClose() {
    if (OnClose) OnClose(this);
}

void TCustomNetPlay::DoDeletePlayer(TNetPlayPlayer* player) {
    if (OnDeletePlayer) OnDeletePlayer(this, player);
}

void TCustomNetPlay::DoMessage(TNetPlayPlayer* from, const void* data, int32_t dataSize) {
    if (OnMessage) OnMessage(this, from, data, dataSize);
}

void TCustomNetPlay::DoOpen() {
    if (OnOpen) OnOpen(this);
}

void TCustomNetPlay::DoSessionLost() {
    if (OnSessionLost) OnSessionLost(this);
}

}  // namespace mv
