/*
 * Runs one network session peer to peer over an ISessionTransport. The host keeps a link to every
 * peer and relays messages; every other peer has one upstream link to the host. Frames arrive
 * through each link's FrameReader, are taken a few at a time, and are handled by HostFrame or
 * ClientFrame, whose allowed kinds change with the link's state. Join and CreatePlayer block in
 * WaitUntil until frame handlers set localId_, refusal_ or failure_. When the host leaves, each
 * peer tries the same successors in the same order, or becomes host itself, and everything the
 * owner must hear is queued as a SessionNotice and signalled through wake_.
 */
#include "net/peer_session.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QString>

#include "net/address_scope.h"
#include "net/player_names.h"
#include "support/text/win1251.h"
#include "support/wire/session_datagrams.h"

namespace mv {
namespace {

using K = FrameKind;
// The frame kinds the reader lets through at each stage of a client's link: before Accept,
// attached while waiting for its player ID, and playing. Any other kind is a rule break.
constexpr FrameReader::KindSet kClientAwaitAccept = FrameReader::Kinds({K::Accept, K::Refuse, K::Ping});
constexpr FrameReader::KindSet kClientAttached =
    FrameReader::Kinds({K::PlayerCreated, K::PlayerAdded, K::PlayerRemoved, K::Refuse, K::Ping});
constexpr FrameReader::KindSet kClientPlaying =
    FrameReader::Kinds({K::PlayerAdded, K::PlayerRemoved, K::Deliver, K::Dropped, K::Ping});
// However many players a host lists, a player left behind opens this many
// links at most looking for the next host, each for SessionTimings::successorMs.
constexpr int kMostSuccessorsTried = 8;

}  // namespace

// The message holds the reason's numeric value; callers read reason itself.
ESessionRefused::ESessionRefused(RefuseReason why)
    : ESessionFailure("the session refused (" + std::to_string(static_cast<int>(why)) + ")"), reason(why) {}

// QString::left counts UTF-16 units, not UTF-8 bytes, so a Cyrillic name keeps kMaxNameCharacters
// letters although each letter takes two bytes in UTF-8.
std::string CutName(const std::string& name) {
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return text.left(static_cast<qsizetype>(kMaxNameCharacters)).toStdString();
}

// Made once per run from the system's random generator, since a function-local static is
// initialised once, so every session this program opens uses the same secret.
const Secret& ProgramSecret() {
    static const Secret secret = [] {
        Secret made{};
        QRandomGenerator::system()->generate(made.begin(), made.end());
        return made;
    }();
    return secret;
}

// The SHA-256 digest of the secret, copied byte for byte into the SecretHash that a PlayerRecord
// carries.
SecretHash HashSecret(const Secret& secret) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(secret.data()), static_cast<qsizetype>(secret.size())),
        QCryptographicHash::Sha256);
    SecretHash hash{};
    std::copy(digest.begin(), digest.end(), hash.begin());
    return hash;
}

// Warnings go to qWarning until SetOwner replaces warn_. The tick timer is connected here but
// started only by AddPeer.
PeerSession::PeerSession(ISessionTransport& transport)
    : transport_(transport),
      timings_(transport.Timings()),
      limits_(transport.Limits()),
      warn_([](const std::string& text) { qWarning("%s", text.c_str()); }) {
    clock_.start();
    secret_ = ProgramSecret();
    QObject::connect(&tick_, &QTimer::timeout, &context_, [this] { OnTick(); });
}

PeerSession::~PeerSession() {
    // Links end quietly: the others see this peer leave.
    for (auto& [serial, peer] : peers_) peer->link->Close();
}

// For what a peer can make the session repeat as fast as it sends frames,
// without its link ending: each is given once, then at most every 10 s with a count.
void PeerSession::Warn(const std::string& text) { warnings_.Note(text, Now(), warn_); }

// From here on, Notify calls wake for every queued notice, and every warning goes to warn.
void PeerSession::SetOwner(std::function<void()> wake, std::function<void(const std::string&)> warn) {
    wake_ = std::move(wake);
    warn_ = std::move(warn);
}

// Only a Busy refusal is retried. Any other error, or a Busy refusal when the next wait would pass
// busyGiveUpMs, is thrown to the caller. Waits double up to busyRetryLongestMs, each picked at
// random between half and all of it: with busyRetryFirstMs 200 the first wait is 100 to 200 ms,
// the next 200 to 400 ms. A longest wait below the first leaves every wait at the first.
void RetryWhileBusy(ISessionTransport& transport, const std::function<void()>& attempt) {
    const SessionTimings timings = transport.Timings();
    QElapsedTimer trying;
    trying.start();
    int waitMs = std::max(1, timings.busyRetryFirstMs);
    for (;;) {
        try {
            attempt();
            return;
        } catch (const ESessionRefused& e) {
            if (e.reason != RefuseReason::Busy || trying.elapsed() + waitMs > timings.busyGiveUpMs) throw;
        }
        // Joiners turned away together come back apart.
        const int jittered = waitMs / 2 + static_cast<int>(QRandomGenerator::global()->bounded(waitMs / 2 + 1));
        transport.WaitUntil([] { return false; }, jittered);
        waitMs = std::min(waitMs * 2, std::max(waitMs, timings.busyRetryLongestMs));
    }
}

// The application GUID and instance are kept for the Join frame sent once the link connects, and
// later for a Rejoin.
void PeerSession::Join(const TGUID& application, const FoundSession& session) {
    application_ = application;
    instance_ = session.advert.instance;
    RetryWhileBusy(transport_, [&] { JoinOnce(session); });
}

// Each attempt starts from a fresh link and cleared results, so a retry does not see the last
// attempt's refusal. Refusal is checked before failure because a Refuse frame sets both and the
// caller needs the reason.
void PeerSession::JoinOnce(const FoundSession& session) {
    if (upstream_ != 0) ClosePeer(upstream_);
    failure_.reset();
    refusal_.reset();
    role_ = Role::Client;
    upstream_ = AddPeer(transport_.Connect(Contact{session.host, session.advert.port}), LinkState::Connecting);
    const bool answered = transport_.WaitUntil(
        [this] { return failure_ || (FindPeer(upstream_) && FindPeer(upstream_)->state == LinkState::Attached); },
        timings_.connectMs);
    if (refusal_) throw ESessionRefused(*refusal_);
    if (failure_) throw ESessionFailure(*failure_);
    if (!answered) throw ESessionFailure("the session did not answer");
}

// The name is checked against the session's rule before anything is sent. A host numbers itself
// one past the highest ID seen. A client asks its host and waits for PlayerCreated to set
// localId_. Notify drops notices while localId_ is 0, so the players already present come back in
// othersAtCreation_ instead.
PeerSession::CreatedPlayer PeerSession::CreatePlayer(const std::string& name) {
    if (!IsAcceptablePlayerName(name, nameRule_)) throw ESessionRefused(RefuseReason::NameRefused);
    PlayerRecord self;
    self.name = name;
    self.secretHash = HashSecret(secret_);
    if (role_ == Role::Host) {
        self.id = ++maxSeenId_;
        localId_ = hostId_ = self.id;
        AddMember(self);
        return {localId_, {}};
    }
    Peer* host = FindPeer(upstream_);
    if (role_ != Role::Client || !host || host->state != LinkState::Attached) throw ESessionFailure("not in a session");
    // The place this peer takes links in, should it have to become the host.
    listener_ = transport_.Listen(host->link->LocalHost(), false);
    if (listener_) listener_->SetOnAccept([this](std::unique_ptr<ILink> link) { OnAccept(std::move(link)); });
    host->state = LinkState::AwaitPlayer;
    // Port 0 when nothing listens: such a record is never picked by Successors, which needs a
    // contact port.
    SendTo(upstream_,
           EncodeCreatePlayer(CreatePlayerBody{self.name, secret_, listener_ ? listener_->Port() : uint16_t{0}}));
    const bool answered = transport_.WaitUntil([this] { return failure_ || localId_ != 0; }, timings_.connectMs);
    if (refusal_) throw ESessionRefused(*refusal_);
    if (failure_) throw ESessionFailure(*failure_);
    if (!answered) throw ESessionFailure("the session did not answer");
    self.id = localId_;
    self.contactPort = keptContactPort_;
    AddMember(self);
    return {localId_, std::move(othersAtCreation_)};
}

std::vector<PlayerRecord> PeerSession::RemotePlayers() const {
    std::vector<PlayerRecord> players;
    for (const auto& [id, member] : members_)
        if (id != localId_) players.push_back(member.record);
    return players;
}

SecretHash PeerSession::PlayerSecretHash(uint32_t id) const {
    const auto member = members_.find(id);
    return member == members_.end() ? SecretHash{} : member->second.record.secretHash;
}

// Nothing is sent before the player exists or after the session is lost, and an oversized message
// is dropped with a warning. A host routes its own messages as it routes relayed ones. A client in
// the middle of a takeover holds its frames until the new host accepts it; TakeAccept then sends
// them in order.
void PeerSession::Send(uint32_t to, const uint8_t* data, size_t size) {
    if (localId_ == 0 || role_ == Role::Lost || role_ == Role::None) return;
    if (size > kMaxMessageBytes) {
        warn_("a message of " + std::to_string(size) + " bytes is too large to send");
        return;
    }
    if (role_ == Role::Host) {
        Route(localId_, to, std::vector<uint8_t>(data, data + size));
        return;
    }
    auto frame = EncodeData(FrameKind::Send, to, data, size);
    if (rejoining_)
        upstreamHeld_.push_back(std::move(frame));
    else
        SendTo(upstream_, frame);
}

// Only a client's upstream link counts; a host, or a peer with no upstream link, answers 0.
size_t PeerSession::UnsentToHost() const {
    const auto upstream = peers_.find(upstream_);
    return role_ == Role::Client && upstream != peers_.end() ? upstream->second->link->UnsentBytes() : 0;
}

// The local player and unknown IDs are ignored. A host removes the player itself; a client only
// asks its host, and while rejoining it does not ask at all.
void PeerSession::DropPlayer(uint32_t id) {
    if (id == localId_ || !members_.count(id)) return;
    if (role_ == Role::Host)
        RemoveMember(id);
    else if (role_ == Role::Client && !rejoining_)
        SendTo(upstream_, EncodeIdFrame(FrameKind::DropPlayer, id));
}

bool PeerSession::TakeNotice(SessionNotice& notice) {
    if (notices_.empty()) return false;
    notice = std::move(notices_.front());
    notices_.pop_front();
    return true;
}

// Serials only grow, so an event that captured a serial finds nothing once that peer is closed,
// instead of finding a later peer.
uint64_t PeerSession::AddPeer(std::unique_ptr<ILink> link, LinkState state) {
    const uint64_t serial = nextSerial_++;
    auto peer = std::make_unique<Peer>();
    peer->link = std::move(link);
    peer->state = state;
    peer->since = peer->lastHeard = peer->lastSent = peer->lastTook = Now();
    ILink::Events events;
    events.connected = [this, serial] {
        Peer* p = FindPeer(serial);
        if (!p || p->state != LinkState::Connecting) return;
        p->state = LinkState::AwaitAccept;
        p->reader.Allow(kClientAwaitAccept);
        // A successor's secret goes only to one that has spoken as a new host (see ClientFrame).
        if (!rejoining_) SendTo(serial, EncodeJoin(JoinBody{kSessionProtocolVersion, application_, instance_}));
    };
    events.received = [this, serial](const uint8_t* data, size_t size) { OnReceived(serial, data, size); };
    events.closed = [this, serial](const std::string& reason) { OnClosed(serial, reason); };
    events.sent = [this, serial] { OnSent(serial); };
    peer->link->SetEvents(std::move(events));
    peers_[serial] = std::move(peer);
    // Checked often enough for the shortest limit to be kept closely.
    int tickMs = 0;
    for (int limit : {timings_.keepAliveMs, timings_.idleDropMs, timings_.handshakeMs, timings_.createPlayerMs,
                      timings_.joinQueueMs, timings_.partialFrameMs, timings_.successorMs, timings_.floodDropMs})
        if (limit > 0) tickMs = tickMs == 0 ? limit : std::min(tickMs, limit);
    // The timer runs at a quarter of the shortest positive limit, clamped to 1..1000 ms: limits of
    // 2000, 10000 and 400 give 100 ms. The first link starts it, later links keep that interval,
    // and with every limit 0 it never starts.
    if (!tick_.isActive() && tickMs > 0) tick_.start(std::clamp(tickMs / 4, 1, 1000));
    return serial;
}

PeerSession::Peer* PeerSession::FindPeer(uint64_t serial) {
    const auto it = peers_.find(serial);
    return it == peers_.end() ? nullptr : it->second.get();
}

void PeerSession::SendTo(uint64_t serial, const std::vector<uint8_t>& frame, uint32_t relayedFrom) {
    Peer* peer = FindPeer(serial);
    // An overflowing peer is sent nothing more.
    if (!peer || peer->overflowing) return;
    std::set<uint32_t> passed;
    // A host makes room by dropping the player whose relayed data waits most at this peer, each
    // player at most once (passed). Dropping him takes away what of his waits, so the size is
    // checked again. If the sender of this very frame is dropped, the frame is not sent.
    while (peer->link->UnsentBytes() + frame.size() > limits_.maxUnsentBytes) {
        // Whoever most of it waits for fills the output: he goes, and so does what of his waits.
        const uint32_t flooder = role_ == Role::Host ? MostWaitingAt(*peer, passed) : 0;
        // With no player to blame, which is always so on a client, the peer is only marked here
        // and is dropped by a deferred call.
        if (flooder == 0) {
            // A peer that does not take what it is sent would make this one hold it all.
            peer->overflowing = true;
            Defer([this, serial] { DropStalled(serial, "it takes too little of what it is sent"); });
            return;
        }
        passed.insert(flooder);
        DropFlooder(flooder, "its messages filled a player's output");
        if (flooder == relayedFrom) return;
    }
    peer->link->Send(frame);
    peer->handed += frame.size();
    // handed counts every byte given to the link. A relayed frame records where it ends in that
    // count, its sender, size and piece number, and its size is added to the sender's total in
    // waitingFrom.
    if (relayedFrom != 0) {
        peer->relayed.push_back(Relayed{peer->handed, relayedFrom, frame.size(), peer->pieces});
        peer->waitingFrom[relayedFrom] += frame.size();
    }
    ++peer->pieces;
    // lastSent drives OnTick's keep-alive.
    peer->lastSent = Now();
}

// A dropped peer is told so before its link closes. The Peer is moved to retired_ instead of being
// destroyed, and RetireLater frees it on a later turn of the event loop.
void PeerSession::ClosePeer(uint64_t serial, bool tellDropped) {
    const auto it = peers_.find(serial);
    if (it == peers_.end()) return;
    ILink& link = *it->second->link;
    if (role_ == Role::Host) RestartFloodClocks(*it->second);
    if (it->second->overflowing) link.Discard([](uint64_t) { return true; });  // what it did not take is thrown away
    // Told so, it does not take the closing for its host having gone.
    if (tellDropped) link.Send(EncodeEmpty(FrameKind::Dropped));
    link.Close();
    const LinkState state = it->second->state;
    if (role_ == Role::Host && state == LinkState::Attached) CountUnusedPlace(it->second->address);
    // The link may be the one whose event is running: it goes once that has returned.
    retired_.push_back(std::move(it->second));
    peers_.erase(it);
    RetireLater();
    if (role_ != Role::Host) return;
    // Senders held back for what waited at it go on; a place it held goes to the next joiner.
    ReleaseSenders();
    if (state == LinkState::Attached || state == LinkState::AwaitPlayer) LetQueuedIn();
}

// Every call posts a clear, and each clear frees everything retired so far, so later clears may
// find nothing.
void PeerSession::RetireLater() {
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            retired_.clear();
            retiredLinks_.clear();
        },
        Qt::QueuedConnection);
}

// The work handed to the transport holds only a weak_ptr to alive_, so it does nothing if the
// session is destroyed before it runs.
void PeerSession::Defer(std::function<void()> work) {
    transport_.Defer([alive = std::weak_ptr<int>(alive_), work = std::move(work)] {
        if (alive.lock()) work();
    });
}

// The bytes always go into the reader. Frames are taken now only when no turn is pending and the
// peer is not held back; otherwise they wait in the reader.
void PeerSession::OnReceived(uint64_t serial, const uint8_t* data, size_t size) {
    Peer* peer = FindPeer(serial);
    if (!peer) return;
    peer->lastHeard = Now();
    peer->reader.Feed(data, size);
    if (!peer->turnPosted && !peer->heldBack) TakeFrames(serial, false);
}

// A few frames at a time, so that one busy link cannot keep the others waiting;
// the link is not read until its frames are taken.
void PeerSession::TakeFrames(uint64_t serial, bool all) {
    Peer* peer = FindPeer(serial);
    // all is used once the link has closed and ignores hold-back and flooding. A parked peer
    // returns at once either way.
    if (!peer || Parked(*peer) || ((peer->heldBack || peer->flooded) && !all)) return;
    bool tookAny = false;
    try {
        Frame frame;
        for (int taken = 0;; ++taken) {
            // After framesPerTurn frames the link stops reading and the rest waits for a deferred
            // turn, so other links are served in between.
            if (taken == limits_.framesPerTurn && !all) {
                peer->link->SetReading(false);
                peer->turnPosted = true;
                Defer([this, serial] {
                    if (Peer* p = FindPeer(serial)) {
                        p->turnPosted = false;
                        TakeFrames(serial, false);
                    }
                });
                return;
            }
            if (!peer->reader.Next(frame)) break;
            tookAny = true;
            HandleFrame(serial, *peer, frame);
            // Handling a frame may close the peer, so it is looked up again after each one.
            if (!(peer = FindPeer(serial))) return;
            if (!all && HoldBack(*peer)) return;
        }
    } catch (const EWireFormatError& e) {
        // A rule break ends the link on a host. On a client it counts only on the upstream link,
        // where it means the next successor while rejoining and the end of the session otherwise;
        // on other links only the warning is given.
        const std::string who = peer ? peer->link->RemoteHost() : std::string("a peer");
        warn_("dropped " + who + ": " + e.what());
        if (role_ == Role::Host)
            LosePeer(serial);
        else if (serial == upstream_ && rejoining_)
            GiveUpOnSuccessor(std::string("broke the session's rules: ") + e.what());
        else if (serial == upstream_)
            Lose(std::string("the host broke the session's rules: ") + e.what());
        return;
    }
    // frameSince marks when the waiting bytes last made progress. It is 0 with nothing buffered,
    // is renewed when a frame was taken, and is set once when a partial frame starts waiting.
    if (peer->reader.Buffered() == 0)
        peer->frameSince = 0;
    else if (tookAny || peer->frameSince == 0)
        peer->frameSince = Now();
    peer->link->SetReading(true);
}

void PeerSession::HandleFrame(uint64_t serial, Peer& peer, const Frame& frame) {
    if (role_ == Role::Host)
        HostFrame(serial, peer, frame);
    else
        ClientFrame(serial, peer, frame);
}

// For a client, a closed upstream while playing starts the successor search; while rejoining it
// moves to the next successor; during a join it records the failure that ends the wait in JoinOnce
// or CreatePlayer.
void PeerSession::OnClosed(uint64_t serial, const std::string& reason) {
    // What the peer sent before it went still counts.
    TakeFrames(serial, true);
    Peer* peer = FindPeer(serial);
    if (!peer) return;
    if (role_ == Role::Host) {
        LosePeer(serial);
        return;
    }
    if (serial != upstream_) {
        ClosePeer(serial);
        return;
    }
    if (peer->state == LinkState::Playing) {
        HostGone();
    } else if (rejoining_) {
        GiveUpOnSuccessor("cannot be reached: " + reason);
    } else {
        failure_ = "the connection ended: " + reason;
        ClosePeer(serial);
    }
}

// A partial frame gets partialFrameMs plus the time the slowest allowed rate needs for its bytes.
// For example, 64000 bytes at 16000 bytes per second add 4000 ms, so with partialFrameMs 5000 it
// may take 9000 ms. The larger of the announced frame size and the buffered bytes counts.
bool PeerSession::FrameOverdue(const Peer& peer, int64_t now) const {
    if (timings_.partialFrameMs <= 0 || peer.frameSince == 0) return false;
    const size_t bytes = std::max(peer.reader.ArrivingFrameBytes(), peer.reader.Buffered());
    const int64_t allowedMs =
        timings_.partialFrameMs +
        static_cast<int64_t>(bytes * 1000 / std::max<size_t>(1, limits_.slowestFrameBytesPerSecond));
    return now - peer.frameSince > allowedMs;
}

// Drops are collected first and carried out after the loop, since they change peers_. Each peer
// gets at most one reason, checked in this order: silence, a slow handshake, a slow frame. Only a
// peer with none of them may be sent a keep-alive Ping.
void PeerSession::OnTick() {
    const int64_t now = Now();
    std::vector<std::pair<uint64_t, const char*>> stalled;
    for (auto& [serial, peer] : peers_) {
        const bool handshaking = peer->state != LinkState::Playing;
        // A sender held back is not heard because the host does not read him.
        if (timings_.idleDropMs > 0 && !peer->heldBack && now - peer->lastHeard > timings_.idleDropMs)
            stalled.emplace_back(serial, "nothing heard for too long");
        else if (handshaking && timings_.handshakeMs > 0 && now - peer->since > timings_.handshakeMs)
            stalled.emplace_back(serial, "no player made in time");
        else if (FrameOverdue(*peer, now))
            stalled.emplace_back(serial, "a frame took too long to arrive");
        else if (timings_.keepAliveMs > 0 && now - peer->lastSent >= timings_.keepAliveMs &&
                 peer->state != LinkState::Connecting && !Parked(*peer))  // a parked link's first word says "host"
            SendTo(serial, EncodeEmpty(FrameKind::Ping));
    }
    // A peer that waited in the join queue too long is refused as Busy; one that joined but made
    // no player is dropped.
    std::vector<uint64_t> waitedTooLong, unused;
    for (const auto& [serial, peer] : peers_)
        if (JoinOverdue(*peer, now)) (peer->state == LinkState::Queued ? waitedTooLong : unused).push_back(serial);
    for (uint64_t serial : waitedTooLong) {
        SendTo(serial, EncodeRefuse(RefuseReason::Busy));
        ClosePeer(serial);
    }
    for (uint64_t serial : unused) DropStalled(serial, "no player made soon after joining");
    std::vector<uint64_t> unanswered;
    for (const auto& [serial, peer] : peers_)
        if (peer->probe && peer->probeDeadline != 0 && now > peer->probeDeadline) unanswered.push_back(serial);
    for (const auto& [serial, why] : stalled) DropStalled(serial, why);
    // A probe with no answer by its deadline ends its admission as failed.
    for (uint64_t serial : unanswered) FinishAdmission(serial, false);
    if (role_ == Role::Host) {
        CheckReaders(now);
        ReleaseSenders();
        DropFlooders(now);
    }
    if (rejoining_ && successorDeadline_ != 0 && now > successorDeadline_)
        GiveUpOnSuccessor("did not take this player back in time");
    // Once the rejoin deadline passes, players still awaited after a takeover are removed.
    if (role_ == Role::Host && rejoinDeadline_ != 0 && now >= rejoinDeadline_) {
        rejoinDeadline_ = 0;
        std::vector<uint32_t> missing;
        for (const auto& [id, member] : members_)
            if (member.awaited) missing.push_back(id);
        for (uint32_t id : missing) RemoveMember(id);
    }
}

// A host loses the peer. A playing client treats its host as gone. Any other upstream state goes
// through OnClosed as if the link had closed, and other links simply close.
void PeerSession::DropStalled(uint64_t serial, const std::string& why) {
    Peer* peer = FindPeer(serial);
    if (!peer) return;
    warn_("dropped " + peer->link->RemoteHost() + ": " + why);
    if (role_ == Role::Host)
        LosePeer(serial);
    else if (serial == upstream_ && !rejoining_ && peer->state == LinkState::Playing)
        HostGone();
    else if (serial == upstream_)
        OnClosed(serial, "no answer");
    else
        ClosePeer(serial);
}

void PeerSession::ClientFrame(uint64_t serial, Peer& peer, const Frame& frame) {
    switch (frame.kind) {
        case FrameKind::Accept:
            // While rejoining, Accept is taken only after this peer has sent its Rejoin, which it
            // does on the candidate's first Ping.
            if (rejoining_ && !peer.greeted) throw EWireFormatError("an answer before the question");
            TakeAccept(DecodeAccept(frame.body), rejoining_);
            return;
        case FrameKind::Refuse: {
            const auto reason = DecodeRefuse(frame.body);
            const std::string why = ESessionRefused(reason).what();
            // While rejoining, a refusal means trying the next successor; while playing it ends
            // the session; otherwise it is kept, reason included, for the waiting Join.
            if (rejoining_)
                GiveUpOnSuccessor(why);
            else if (peer.state == LinkState::Playing)
                Lose(why);
            else {
                refusal_ = reason;
                failure_ = why;
                ClosePeer(serial);
            }
            return;
        }
        case FrameKind::PlayerCreated: {
            const PlayerCreatedBody created = DecodePlayerCreated(frame.body);
            // Only an attached link waiting for its player may be given an ID, and only one not
            // already in use. The others are snapshotted before the local player exists, so
            // CreatePlayer can return them.
            if (peer.state != LinkState::AwaitPlayer || members_.count(created.id))
                throw EWireFormatError("player id given out of turn");
            othersAtCreation_ = RemotePlayers();
            localId_ = created.id;
            keptContactPort_ = created.contactPort;
            maxSeenId_ = std::max(maxSeenId_, created.id);
            peer.state = LinkState::Playing;
            peer.reader.Allow(kClientPlaying);
            return;
        }
        case FrameKind::PlayerAdded: {
            const PlayerRecord player = DecodePlayerAdded(frame.body);
            // A throw here makes TakeFrames treat the host as breaking the rules.
            if (members_.count(player.id) || player.id == localId_) throw EWireFormatError("player added twice");
            if (members_.size() >= PlayerLimit()) throw EWireFormatError("more players than the session allows");
            CheckName(player.name, members_);
            AddMember(player);
            return;
        }
        case FrameKind::PlayerRemoved: {
            const uint32_t id = DecodeIdFrame(frame.body);
            // Removing the local player ends the session; an unknown ID is ignored.
            if (id == localId_) {
                Lose("removed from the session");
            } else if (members_.erase(id)) {
                Notify({SessionNotice::Kind::PlayerRemoved, id, {}, {}});
            }
            return;
        }
        case FrameKind::Deliver: {
            DataBody data = DecodeData(frame.body);
            // A message from an unknown player, or one claiming to come from this player, is
            // dropped with a warning, and the link stays open.
            if (!members_.count(data.player) || data.player == localId_) {
                Warn("a message from unknown player " + std::to_string(data.player) + " was dropped");
                return;
            }
            Notify({SessionNotice::Kind::Message, data.player, {}, std::move(data.payload)});
            return;
        }
        case FrameKind::Dropped:
            DecodeEmpty(frame.body);
            Lose("removed from the session");
            return;
        case FrameKind::Ping:
            DecodeEmpty(frame.body);
            if (rejoining_ && serial == upstream_ && !peer.greeted) {
                peer.greeted = true;
                SendTo(serial, EncodeRejoin(RejoinBody{kSessionProtocolVersion, application_, instance_, localId_,
                                                       secret_, listener_ ? listener_->Port() : uint16_t{0}}));
            }
            return;
        default:
            throw EWireFormatError("unexpected frame");  // the reader lets no other kind through
    }
}

// A host admits only names the game can keep apart (see NameRefusal); a host
// that sends another is breaking the rules, whatever rule of names it plays by.
void PeerSession::CheckName(const std::string& name, const std::map<uint32_t, Member>& others) {
    if (!IsAcceptablePlayerName(name, PlayerNameRule::Game)) throw EWireFormatError("a player name no host admits");
    // Duplicates are found ignoring case, against the map given. TakeAccept passes the names
    // checked so far, so two equal names in one list are caught.
    for (const auto& [id, member] : others)
        if (SameNameIgnoringCase(member.record.name, name)) throw EWireFormatError("a player name taken twice");
}

void PeerSession::TakeAccept(const AcceptBody& accept, bool rejoin) {
    Peer* peer = FindPeer(upstream_);
    // maxPlayers 0 means kMaxSessionPlayers, and a larger value is cut down to it. With maxPlayers
    // 4, a joiner accepted beside 4 listed players is a rule break, while a returning player may
    // be one of the 4.
    const size_t limit = accept.maxPlayers != 0 ? std::min(accept.maxPlayers, kMaxSessionPlayers) : kMaxSessionPlayers;
    // A joiner still needs a place; a player coming back holds its own.
    if (accept.players.size() + (rejoin ? 0 : 1) > limit)
        throw EWireFormatError("more players than the session allows");
    std::map<uint32_t, Member> named;
    for (const PlayerRecord& p : accept.players) {
        CheckName(p.name, named);
        named[p.id].record = p;
    }
    if (!rejoin) {
        sessionHost_ = peer->link->RemoteHost();
        name_ = accept.sessionName;
        maxPlayers_ = accept.maxPlayers;
        hostId_ = accept.hostId;
        for (const PlayerRecord& p : accept.players) AddMember(p);
        peer->state = LinkState::Attached;
        peer->reader.Allow(kClientAttached);
        return;
    }
    // Back in the session under its new host: take over its list of players.
    std::map<uint32_t, const PlayerRecord*> listed;
    for (const PlayerRecord& p : accept.players) listed[p.id] = &p;
    // A rejoin stands only if the new host lists this player.
    if (!listed.count(localId_)) {
        Lose("the new host does not know this player");
        return;
    }
    // Players the new host does not list are removed with a notice each; newly listed ones are
    // added, with notices from AddMember.
    std::vector<uint32_t> gone;
    for (const auto& [id, member] : members_)
        if (!listed.count(id)) gone.push_back(id);
    for (uint32_t id : gone) {
        members_.erase(id);
        Notify({SessionNotice::Kind::PlayerRemoved, id, {}, {}});
    }
    for (const auto& [id, record] : listed)
        if (!members_.count(id)) AddMember(*record);
    hostId_ = accept.hostId;
    rejoining_ = false;
    successorDeadline_ = 0;
    successorsTried_ = 0;
    successors_.clear();
    // Those who came here to find a new host must look further.
    std::vector<uint64_t> parked;
    for (const auto& [serial, p] : peers_)
        if (Parked(*p)) parked.push_back(serial);
    for (uint64_t serial : parked) ClosePeer(serial);
    // Closing the parked links changes peers_, so the upstream peer is looked up again.
    peer = FindPeer(upstream_);
    peer->state = LinkState::Playing;
    peer->reader.Allow(kClientPlaying);
    // Frames held during the takeover go out in the order they were sent.
    while (!upstreamHeld_.empty()) {
        SendTo(upstream_, upstreamHeld_.front());
        upstreamHeld_.pop_front();
    }
}

// The successor list is made once, from the records as they stand after the old host is removed,
// and is then tried one by one.
void PeerSession::HostGone() {
    const uint32_t oldHost = hostId_;
    ClosePeer(upstream_);
    upstream_ = 0;
    if (members_.erase(oldHost)) Notify({SessionNotice::Kind::PlayerRemoved, oldHost, {}, {}});
    successors_ = Successors(0);
    TryNextSuccessor();
}

// Everybody left behind holds the same records, so everybody tries the same
// players in the same order: the last to join first, among those whose contact
// the host could reach. A contact further in than where this player found the
// session (its own computer or network, for a session on the Internet) is the
// host's word alone, and is never tried. This is the session's host only; the
// game's server role goes its own way, to the owner of the lowest living human state.
std::vector<uint32_t> PeerSession::Successors(uint32_t leaving) const {
    std::vector<uint32_t> ids;
    // members_ is ordered by ID, so walking it backwards tries the highest ID first.
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        const PlayerRecord& record = it->second.record;
        // The one who created the session found it nowhere: it lists all.
        const bool reachable = record.contactPort != 0 && (it->first == localId_ || sessionHost_.empty() ||
                                                           WithinScope(sessionHost_, record.contactHost));
        if (it->first != leaving && reachable) ids.push_back(it->first);
    }
    return ids;
}

uint32_t PeerSession::NextHost() const {
    const auto ids = Successors(hostId_);
    return ids.empty() ? 0 : ids.front();
}

// Reaching this peer's own turn makes it host, however many were tried before; otherwise at most
// kMostSuccessorsTried candidates are connected. hostId_ names the candidate at once, and its link
// serves as upstream until it accepts or is given up.
void PeerSession::TryNextSuccessor() {
    if (successors_.empty()) {
        Lose("the host left and nobody could take over");
        return;
    }
    const uint32_t next = successors_.front();
    successors_.erase(successors_.begin());
    if (next == localId_) {
        BecomeHost();
        return;
    }
    if (successorsTried_ == kMostSuccessorsTried) {
        Lose("the host left and none of the first players to try took over");
        return;
    }
    ++successorsTried_;
    const PlayerRecord& record = members_[next].record;
    hostId_ = next;
    rejoining_ = true;
    successorDeadline_ = timings_.successorMs > 0 ? Now() + timings_.successorMs : 0;
    upstream_ = AddPeer(transport_.Connect(Contact{record.contactHost, record.contactPort}), LinkState::Connecting);
}

// The candidate's link is closed and the next one in the list is tried.
void PeerSession::GiveUpOnSuccessor(const std::string& why) {
    warn_("player " + std::to_string(hostId_) + " does not take over: " + why);
    ClosePeer(upstream_);
    upstream_ = 0;
    successorDeadline_ = 0;
    TryNextSuccessor();
}

// A second loss returns at once. failure_ ends any WaitUntil in a join or player creation, every
// link is closed, and the SessionLost notice comes last. Before the local player exists, Notify
// drops that notice and failure_ alone reports the loss.
void PeerSession::Lose(const std::string& why) {
    if (role_ == Role::Lost) return;
    warn_("session lost: " + why);
    role_ = Role::Lost;
    failure_ = why;  // for a join or player creation still waiting
    // A lost session looks for no new host: else its next tick could make it one.
    rejoining_ = false;
    successorDeadline_ = 0;
    successors_.clear();
    std::vector<uint64_t> serials;
    for (const auto& [serial, peer] : peers_) serials.push_back(serial);
    for (uint64_t serial : serials) ClosePeer(serial);
    listener_.reset();
    takenOverListener_.reset();
    advert_.reset();
    Notify({SessionNotice::Kind::SessionLost, 0, {}, {}});
}

// An existing record with the same ID is replaced. maxSeenId_ keeps the highest ID ever seen, so
// the ++maxSeenId_ in CreatePlayer gives an ID above every one seen.
void PeerSession::AddMember(const PlayerRecord& record) {
    Member member;
    member.record = record;
    members_[record.id] = std::move(member);
    maxSeenId_ = std::max(maxSeenId_, record.id);
    if (record.id != localId_) Notify({SessionNotice::Kind::PlayerAdded, record.id, record.name, {}});
}

// Before the local player exists, notices are dropped, because CreatePlayer returns the players
// instead. Each kept notice calls wake_ when it is set.
void PeerSession::Notify(SessionNotice notice) {
    if (localId_ == 0) return;  // the owner lists the players once its own exists
    notices_.push_back(std::move(notice));
    if (wake_) wake_();
}

}  // namespace mv
