#pragma once
// One game session seen from one peer: the host takes joiners in, gives out
// player ids and relays every message; a client speaks to the host alone.
// When the host goes, the remaining players try the ones that can take links
// in, the last to join first, until one takes them back; they prove who they
// are with the secret they chose at joining.
//
// Everything that arrives is untrusted: frames are checked as they are cut
// from the stream, a peer speaks only as the player of its own link, and a
// peer that breaks the rules is dropped with a warning.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/player_names.h"
#include "net/session_transport.h"
#include "support/text/repeated_lines.h"
#include "support/wire/session_frames.h"

namespace mv {

// Creating, joining or entering a session failed; the text says why.
class ESessionFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The session said no, for a reason the player can be told.
class ESessionRefused : public ESessionFailure {
public:
    explicit ESessionRefused(RefuseReason reason);
    RefuseReason reason;
};

// What the session tells its owner, in the order it happened. Notices start
// with the local player's creation.
struct SessionNotice {
    enum class Kind { PlayerAdded, PlayerRemoved, BecameHost, SessionLost, Message };
    Kind kind{};
    uint32_t player = 0;  // who came, went or sent
    std::string name;     // of a player who came
    std::vector<uint8_t> data;
};

// Runs `attempt` again while the host turns it away as busy, after a short
// wait that grows; gives what it gives, and raises what it raises otherwise.
void RetryWhileBusy(ISessionTransport& transport, const std::function<void()>& attempt);

// Session names travel cut to 1024 characters.
std::string CutName(const std::string& name);
// What a player's secret is checked against when it comes back to a new host.
SecretHash HashSecret(const Secret& secret);
// This program's secret, the same in every session it joins while it runs: a
// player who comes back to a resumed game after its server's program ended
// proves with it that the state he takes was his.
const Secret& ProgramSecret();

class PeerSession {
public:
    explicit PeerSession(ISessionTransport& transport);
    ~PeerSession();
    PeerSession(const PeerSession&) = delete;
    PeerSession& operator=(const PeerSession&) = delete;

    // A new session, hosted here. Raises ESessionFailure.
    void Create(const TGUID& application, const std::string& name, uint16_t maxPlayers);
    // Enters a found session, without a player yet. Raises ESessionFailure.
    void Join(const TGUID& application, const FoundSession& session);
    // The local player and the other players at that moment; later comings
    // and goings are notices. Raises ESessionFailure, ESessionRefused for a
    // name the session does not admit.
    struct CreatedPlayer {
        uint32_t id = 0;
        std::vector<PlayerRecord> others;
    };
    CreatedPlayer CreatePlayer(const std::string& name);

    // Every player but the local one, by rising id.
    std::vector<PlayerRecord> RemotePlayers() const;
    // To one player or, with 0, to every other player.
    void Send(uint32_t to, const uint8_t* data, size_t size);
    // Removes a remote player from the session (the host does it; a client asks the host).
    void DropPlayer(uint32_t id);
    // Whose request to remove another player the host carries out.
    bool MayDropPlayers(uint32_t requester) const;
    // Who takes the session over if its host left now; 0: nobody can.
    uint32_t NextHost() const;
    // Who hosts the session, or is being tried as its next host.
    uint32_t HostID() const { return hostId_; }
    // Client: what it has sent that the network has not yet taken toward the
    // host (past SessionLimits::maxUnsentBytes it loses the session); 0 otherwise.
    size_t UnsentToHost() const;
    // The hash of the secret a player proves himself with; zero for one not in the session.
    SecretHash PlayerSecretHash(uint32_t id) const;

    // `wake` is called whenever a notice is queued (the owner takes notices
    // later, from the event loop); `warn` reports peers dropped for breaking
    // the rules (standard error until an owner takes the session).
    void SetOwner(std::function<void()> wake, std::function<void(const std::string&)> warn);
    // Which names this peer admits while it hosts, its own among them; set
    // before the local player is made.
    void SetNameRule(PlayerNameRule rule) { nameRule_ = rule; }

    bool IsHost() const { return role_ == Role::Host; }
    const std::string& Name() const { return name_; }
    bool TakeNotice(SessionNotice& notice);

private:
    enum class Role { None, Host, Client, Lost };
    // Host: AwaitJoin, then Queued while every place to join is taken, Attached
    // (let in), AwaitPlayer (its contact tried), Playing. Client: Connecting,
    // AwaitAccept, Attached, AwaitPlayer, Playing.
    enum class LinkState { Connecting, AwaitJoin, Queued, AwaitAccept, Attached, AwaitPlayer, Playing };

    struct Relayed {
        uint64_t end = 0;  // in the receiving link's bytes handed
        uint32_t sender = 0;
        size_t bytes = 0;
        uint64_t piece = 0;  // its number among the link's pieces
    };
    struct Peer {
        std::unique_ptr<ILink> link;
        std::string address;  // where it came from
        FrameReader reader;
        LinkState state = LinkState::Connecting;
        uint32_t player = 0;
        int64_t since = 0;
        int64_t stateSince = 0;  // host: when it began to wait for a place, or was let in
        size_t acceptBytes = 0;  // host: the Accept it was let in with
        int64_t lastHeard = 0;
        int64_t lastSent = 0;
        int64_t frameSince = 0;    // when the frame now arriving began; 0: none is
        bool turnPosted = false;   // more frames wait for this link's next turn
        bool overflowing = false;  // its peer took too little of what was sent: being dropped
        bool greeted = false;      // client: a successor has spoken, so it is a peer of the session
        // Host, a player's link as a receiver: what it has been handed in all
        // (bytes and pieces), the relayed frames among it (where each ends, and
        // its sender), and by sender what of those has not been taken yet.
        uint64_t handed = 0;
        uint64_t pieces = 0;
        std::deque<Relayed> relayed;
        std::map<uint32_t, size_t> waitingFrom;
        // ... when it last took some of what waited for it (or nothing waited),
        // and what it had taken by then.
        int64_t lastTook = 0;
        uint64_t takenWhenLastTook = 0;
        // ... as a sender: not read while its messages wait at the others.
        bool heldBack = false;
        bool flooded = false;  // being dropped for it: nothing more of his is relayed
        // Host: a joiner whose contact is being tried before it becomes a player.
        PlayerRecord admitting;
        std::unique_ptr<ILink> probe;
        int64_t probeDeadline = 0;
    };
    struct Member {
        PlayerRecord record;
        uint64_t peer = 0;  // host: the member's link; 0 for the local player or one awaited back
        bool awaited = false;
        std::deque<std::vector<uint8_t>> held;  // frames for an awaited member
        size_t heldBytes = 0;
    };

    void JoinOnce(const FoundSession& session);

    // Links
    uint64_t AddPeer(std::unique_ptr<ILink> link, LinkState state);
    Peer* FindPeer(uint64_t serial);
    // `relayedFrom`: the player whose message the frame carries, when the host relays it.
    void SendTo(uint64_t serial, const std::vector<uint8_t>& frame, uint32_t relayedFrom = 0);
    // `tellDropped`: the peer hears that it was removed before the link ends.
    void ClosePeer(uint64_t serial, bool tellDropped = false);
    void OnReceived(uint64_t serial, const uint8_t* data, size_t size);
    void TakeFrames(uint64_t serial, bool all);
    void HandleFrame(uint64_t serial, Peer& peer, const Frame& frame);
    void OnClosed(uint64_t serial, const std::string& reason);
    void OnTick();
    // Drops a link that has been quiet, slow or deaf too long, as its role needs.
    void DropStalled(uint64_t serial, const std::string& why);
    bool FrameOverdue(const Peer& peer, int64_t now) const;
    void RetireLater();
    // Work for later from the event loop, forgotten if the session is gone by then.
    void Defer(std::function<void()> work);

    // Host side
    void StartHosting();
    void OnAccept(std::unique_ptr<ILink> link);
    void HostFrame(uint64_t serial, Peer& peer, const Frame& frame);
    void HostJoin(uint64_t serial, Peer& peer, const JoinBody& join);
    void HostRejoin(uint64_t serial, Peer& peer, const RejoinBody& rejoin);
    void HostCreatePlayer(uint64_t serial, Peer& peer, const CreatePlayerBody& create);
    void FinishAdmission(uint64_t serial, bool reachable);
    size_t Admitting() const;
    void Route(uint32_t from, uint32_t to, const std::vector<uint8_t>& payload);
    void ToMember(uint32_t id, std::vector<uint8_t> frame, uint32_t relayedFrom);
    void Broadcast(const std::vector<uint8_t>& frame, uint64_t except);
    // Removes a player, telling it so when the host still has its link.
    void RemoveMember(uint32_t id);
    void LosePeer(uint64_t serial);
    // The relay's pace (peer_session_relay.cpp).
    void CountTaken(Peer& receiver);
    size_t MostWaitingFrom(uint32_t sender);
    bool HoldBack(Peer& sender);
    void OnSent(uint64_t serial);
    void ReleaseSenders();
    // Notes who took some of what waited for him, not counting a time this
    // peer itself stood still; drops those who took nothing for too long.
    void CheckReaders(int64_t now);
    void DropFlooders(int64_t now);
    // At a receiver whose output is full: the player with most waiting there
    // (not one being dropped already, nor one `passed`), 0 when none is left.
    uint32_t MostWaitingAt(Peer& receiver, const std::set<uint32_t>& passed);
    // Drops a player for his flood (from the event loop: the caller may be
    // walking the links); at once, nothing more of his is relayed and what of
    // his the others have not begun to receive is thrown away.
    void DropFlooder(uint32_t player, const std::string& why);
    // The host's link to a player; nullptr when he has none (any more).
    Peer* LinkOf(uint32_t player);
    // A receiver going: what waited at her no longer counts against those it came from.
    void RestartFloodClocks(const Peer& receiver);
    void DiscardRelayedFrom(Peer& receiver, uint32_t sender);
    AcceptBody Snapshot() const;
    size_t PlayerLimit() const;
    bool Full() const;
    std::optional<RefuseReason> NameRefusal(const std::string& name) const;
    void MakeRoomForHandshake(const std::string& address);
    bool TooMany(LinkState state, const std::string& address) const;
    bool TooManyJoining(const std::string& address) const;
    bool MakeRoomInQueue(const std::string& address);
    int UnusedPlacesOf(const std::string& address) const;
    void LetIn(uint64_t serial, Peer& peer);
    void LetQueuedIn();
    bool JoinOverdue(const Peer& peer, int64_t now) const;
    void CountUnusedPlace(const std::string& address);
    SessionAdvert Describe() const;

    // Client side
    void ClientFrame(uint64_t serial, Peer& peer, const Frame& frame);
    void TakeAccept(const AcceptBody& accept, bool rejoin);
    static void CheckName(const std::string& name, const std::map<uint32_t, Member>& others);
    void HostGone();
    std::vector<uint32_t> Successors(uint32_t leaving) const;
    void TryNextSuccessor();
    void GiveUpOnSuccessor(const std::string& why);
    bool Parked(const Peer& peer) const { return role_ != Role::Host && peer.state == LinkState::AwaitJoin; }
    void BecomeHost();
    void Lose(const std::string& why);

    void Warn(const std::string& text);
    void AddMember(const PlayerRecord& record);
    void Notify(SessionNotice notice);
    int64_t Now() const { return clock_.elapsed() + 1; }  // never 0, which stands for "not yet"

    ISessionTransport& transport_;
    SessionTimings timings_;
    SessionLimits limits_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::function<void()> wake_;
    std::function<void(const std::string&)> warn_;
    RepeatedLines warnings_;
    PlayerNameRule nameRule_ = PlayerNameRule::Game;

    Role role_ = Role::None;
    TGUID application_{};
    TGUID instance_{};
    std::string name_;
    uint16_t maxPlayers_ = 0;
    uint32_t localId_ = 0;
    uint32_t hostId_ = 0;
    uint32_t maxSeenId_ = 0;
    Secret secret_{};

    std::map<uint32_t, Member> members_;  // every player, the local one included
    std::map<uint64_t, std::unique_ptr<Peer>> peers_;
    uint64_t nextSerial_ = 1;
    uint64_t upstream_ = 0;  // client: the link to the host
    bool rejoining_ = false;
    std::deque<std::vector<uint8_t>> upstreamHeld_;  // sent while the host changes
    int64_t rejoinDeadline_ = 0;
    std::vector<uint32_t> successors_;  // still to try, in order
    int64_t successorDeadline_ = 0;
    int successorsTried_ = 0;       // links opened to successors since the host went
    std::string sessionHost_;       // where this player reached the session: successors lie no further in
    bool tookOver_ = false;         // hosts the session since its host went
    uint16_t keptContactPort_ = 0;  // this player's contact as the host could reach it
    int64_t lastTick_ = 0;
    // Host, by player: since when his relayed messages have waited at the
    // others since he was first held back. Kept after he has gone while they
    // still wait, so that leaving does not spare them.
    std::map<uint32_t, int64_t> floodingSince_;
    // Host: addresses whose joiners gave their place up without making a
    // player, how often and when last; they wait behind the others.
    struct UnusedPlaces {
        int count = 0;
        int64_t last = 0;
    };
    std::map<std::string, UnusedPlaces> unusedPlaces_;

    std::unique_ptr<IListener> listener_;
    // A player that took the session over: where joiners look for a host (the
    // first host's interfaces, the usual port when free), beside its contact.
    std::unique_ptr<IListener> takenOverListener_;
    std::unique_ptr<IAdvertisement> advert_;
    std::deque<SessionNotice> notices_;
    std::vector<std::unique_ptr<Peer>> retired_;
    std::vector<std::unique_ptr<ILink>> retiredLinks_;
    std::optional<std::string> failure_;   // a blocking step's refusal
    std::optional<RefuseReason> refusal_;  // ... when the session said why
    std::vector<PlayerRecord> othersAtCreation_;

    QObject context_;
    QTimer tick_;
    QElapsedTimer clock_;
};

}  // namespace mv
