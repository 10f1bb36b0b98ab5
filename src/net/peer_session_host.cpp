// The host's side of a session: joiners taken in, players made, messages
// relayed, and taking over when the old host has gone.
#include "net/peer_session.h"
#include "net/player_names.h"
#include "support/text/win1251.h"

namespace mv {

namespace {

using K = FrameKind;
constexpr FrameReader::KindSet kHostAwaitJoin = FrameReader::Kinds({K::Join, K::Rejoin, K::Ping});
constexpr FrameReader::KindSet kHostAttached = FrameReader::Kinds({K::CreatePlayer, K::Ping});
constexpr FrameReader::KindSet kHostPlaying = FrameReader::Kinds({K::Send, K::DropPlayer, K::Ping});
constexpr FrameReader::KindSet kHostChecking = FrameReader::Kinds({K::Ping});
// What a new host keeps for a player it waits for; past it the player is given up.
constexpr size_t kMaxHeldBytes = 32u << 20;

}  // namespace

void PeerSession::Create(const TGUID& application, const std::string& name, uint16_t maxPlayers) {
    application_ = application;
    instance_ = NewGUID();
    name_ = CutName(name);
    maxPlayers_ = std::min(maxPlayers, kMaxSessionPlayers);
    role_ = Role::Host;
    listener_ = transport_.Listen(std::string(), true);
    if (!listener_) throw ESessionFailure("no port to host the session on");
    try {
        StartHosting();
    } catch (const std::runtime_error& e) {
        throw ESessionFailure(e.what());
    }
}

void PeerSession::StartHosting() {
    // A joiner that found no port of its own when it joined tries once more;
    // its host's word on its contact port is no proof that it has one.
    if (!listener_) listener_ = transport_.Listen(std::string(), true);
    if (!listener_) throw std::runtime_error("no port to host the session on");
    listener_->SetOnAccept([this](std::unique_ptr<ILink> link) { OnAccept(std::move(link)); });
    advert_ = transport_.Advertise([this] { return Describe(); });
}

void PeerSession::OnAccept(std::unique_ptr<ILink> link) {
    if (role_ != Role::Host && role_ != Role::Client) {
        link->Close();
        return;
    }
    const std::string address = link->RemoteHost();
    MakeRoomForHandshake(address);
    const uint64_t serial = AddPeer(std::move(link), LinkState::AwaitJoin);
    Peer* peer = FindPeer(serial);
    peer->address = address;
    peer->reader.Allow(kHostAwaitJoin);
    // A player that is not the host keeps what comes in unread: the others may
    // come to it as their new host before it has found out that it is one.
    if (Parked(*peer)) peer->link->SetReading(false);
    // Players coming back hand over their secret only to a host that speaks first.
    if (tookOver_) SendTo(serial, EncodeEmpty(FrameKind::Ping));
}

// Links that have said nothing yet cost little each but can be opened by the
// thousand, so there are few of them; idle ones must not lock real joiners out:
// the oldest one makes room for the newest, first among those from the same
// address, and is told to try again. A joiner that has said who it is is never
// evicted: it waits its turn for a place to join (see HostJoin).
void PeerSession::MakeRoomForHandshake(const std::string& address) {
    std::vector<uint64_t> idle, fromAddress;  // oldest first: serials rise
    for (const auto& [serial, peer] : peers_)
        if (peer->state == LinkState::AwaitJoin) {
            idle.push_back(serial);
            if (peer->address == address) fromAddress.push_back(serial);
        }
    uint64_t evicted = 0;
    if (fromAddress.size() >= limits_.handshakingLinksPerAddress && !fromAddress.empty())
        evicted = fromAddress.front();
    else if (idle.size() >= limits_.handshakingLinks && !idle.empty())
        evicted = idle.front();
    if (evicted == 0) return;
    warn_("dropped " + FindPeer(evicted)->address + ": nothing said before newer joiners came");
    SendTo(evicted, EncodeRefuse(RefuseReason::Busy));
    ClosePeer(evicted);
}

bool PeerSession::TooMany(LinkState state, const std::string& address) const {
    const bool joining = state == LinkState::Attached;  // a contact being tried counts as joining
    size_t all = 0, fromAddress = 0;
    for (const auto& [serial, peer] : peers_)
        if (peer->state == state || (joining && peer->state == LinkState::AwaitPlayer)) {
            ++all;
            if (peer->address == address) ++fromAddress;
        }
    return all >= limits_.handshakingLinks || fromAddress >= limits_.handshakingLinksPerAddress;
}

// Joiners between their Join and their player, a contact being checked among
// them: the host holds each for a while, so their number is kept in bounds.
bool PeerSession::TooManyJoining(const std::string& address) const { return TooMany(LinkState::Attached, address); }

// A place to join goes to the one who has waited longest, but those from
// addresses whose joiners keep giving their places up unused come last: a few
// addresses that take every place and never make a player cannot keep an
// honest joiner waiting for more than one turn of the places.
void PeerSession::LetQueuedIn() {
    if (role_ != Role::Host) return;
    const int64_t now = Now();
    std::erase_if(unusedPlaces_, [&](const auto& entry) { return now - entry.second.last > 60000; });
    for (;;) {
        Peer* next = nullptr;
        uint64_t nextSerial = 0;
        int nextUnused = 0;
        for (const auto& [serial, peer] : peers_) {
            if (peer->state != LinkState::Queued || TooManyJoining(peer->address)) continue;
            const int unused = UnusedPlacesOf(peer->address);
            if (!next || unused < nextUnused || (unused == nextUnused && peer->stateSince < next->stateSince)) {
                next = peer.get();
                nextSerial = serial;
                nextUnused = unused;
            }
        }
        if (!next) return;
        if (Full()) {
            SendTo(nextSerial, EncodeRefuse(RefuseReason::SessionFull));
            ClosePeer(nextSerial);
            continue;
        }
        LetIn(nextSerial, *next);
    }
}

int PeerSession::UnusedPlacesOf(const std::string& address) const {
    const auto it = unusedPlaces_.find(address);
    return it == unusedPlaces_.end() ? 0 : it->second.count;
}

// When every waiting place is taken, a joiner from an address that has given
// fewer places up unused takes the place of the newest waiting from the worst
// such address; from its own address it finds none.
bool PeerSession::MakeRoomInQueue(const std::string& address) {
    size_t fromAddress = 0;
    uint64_t worst = 0;
    int worstUnused = UnusedPlacesOf(address);
    for (const auto& [serial, peer] : peers_) {
        if (peer->state != LinkState::Queued) continue;
        if (peer->address == address) ++fromAddress;
        const int unused = UnusedPlacesOf(peer->address);
        if (unused > worstUnused || (unused == worstUnused && worst != 0)) {  // the newest: serials rise
            worst = serial;
            worstUnused = unused;
        }
    }
    if (fromAddress >= limits_.handshakingLinksPerAddress || worst == 0) return false;
    SendTo(worst, EncodeRefuse(RefuseReason::Busy));
    ClosePeer(worst);
    return true;
}

void PeerSession::LetIn(uint64_t serial, Peer& peer) {
    peer.state = LinkState::Attached;
    peer.since = peer.stateSince = Now();  // its time to make a player starts now
    peer.reader.Allow(kHostAttached);
    const auto accept = EncodeAccept(Snapshot());
    peer.acceptBytes = accept.size();
    SendTo(serial, accept);
}

void PeerSession::CountUnusedPlace(const std::string& address) {
    // Kept for a bounded number of addresses: the oldest is forgotten first.
    if (unusedPlaces_.size() >= 4096 && !unusedPlaces_.count(address))
        unusedPlaces_.erase(
            std::min_element(unusedPlaces_.begin(), unusedPlaces_.end(),
                             [](const auto& a, const auto& b) { return a.second.last < b.second.last; }));
    UnusedPlaces& unused = unusedPlaces_[address];
    ++unused.count;
    unused.last = Now();
}

bool PeerSession::JoinOverdue(const Peer& peer, int64_t now) const {
    if (peer.state == LinkState::Queued)
        return timings_.joinQueueMs > 0 && now - peer.stateSince > timings_.joinQueueMs;
    if (peer.state != LinkState::Attached || role_ != Role::Host || timings_.createPlayerMs <= 0) return false;
    const int64_t allowedMs =
        timings_.createPlayerMs +
        static_cast<int64_t>(peer.acceptBytes * 1000 / std::max<size_t>(1, limits_.slowestFrameBytesPerSecond));
    return now - peer.stateSince > allowedMs;
}

void PeerSession::HostFrame(uint64_t serial, Peer& peer, const Frame& frame) {
    switch (frame.kind) {
        case FrameKind::Join:
            HostJoin(serial, peer, DecodeJoin(frame.body));
            return;
        case FrameKind::Rejoin:
            HostRejoin(serial, peer, DecodeRejoin(frame.body));
            return;
        case FrameKind::CreatePlayer:
            HostCreatePlayer(serial, peer, DecodeCreatePlayer(frame.body));
            return;
        case FrameKind::Send: {
            const DataBody data = DecodeData(frame.body);
            if (peer.flooded) return;
            Route(peer.player, data.player, data.payload);  // the sender is the link's own player
            return;
        }
        case FrameKind::DropPlayer: {
            const uint32_t id = DecodeIdFrame(frame.body);
            if (!MayDropPlayers(peer.player))
                Warn("player " + std::to_string(peer.player) + " may not remove others");
            else if (id != localId_ && id != peer.player)
                RemoveMember(id);
            return;
        }
        case FrameKind::Ping:
            DecodeEmpty(frame.body);
            return;
        default:
            throw EWireFormatError("unexpected frame");  // the reader lets no other kind through
    }
}

void PeerSession::HostJoin(uint64_t serial, Peer& peer, const JoinBody& join) {
    const bool describe = join.instance == TGUID{};
    std::optional<RefuseReason> refusal;
    if (join.version != kSessionProtocolVersion)
        refusal = RefuseReason::BadVersion;
    else if (!(join.application == application_) && !(describe && join.application == TGUID{}))
        refusal = RefuseReason::WrongApplication;
    else if (describe) {
        // Asked by address: whoever typed it learns which session is here.
        SendTo(serial, EncodeDescribed(Describe()));
        ClosePeer(serial);
        return;
    } else if (!(join.instance == instance_))
        refusal = RefuseReason::NoSuchSession;
    else if (Full())
        refusal = RefuseReason::SessionFull;
    else if (TooManyJoining(peer.address) && TooMany(LinkState::Queued, peer.address) && !MakeRoomInQueue(peer.address))
        refusal = RefuseReason::Busy;
    if (refusal) {
        SendTo(serial, EncodeRefuse(*refusal));
        ClosePeer(serial);
        return;
    }
    if (!TooManyJoining(peer.address)) {
        LetIn(serial, peer);
        return;
    }
    // Every place is taken: it waits its turn.
    peer.state = LinkState::Queued;
    peer.stateSince = Now();
    peer.reader.Allow(kHostChecking);
}

void PeerSession::HostRejoin(uint64_t serial, Peer& peer, const RejoinBody& rejoin) {
    const auto it = members_.find(rejoin.playerId);
    const bool valid = rejoin.version == kSessionProtocolVersion && rejoin.application == application_ &&
                       rejoin.instance == instance_ && it != members_.end() && it->second.awaited &&
                       HashSecret(rejoin.secret) == it->second.record.secretHash;
    if (!valid) {
        SendTo(serial, EncodeRefuse(RefuseReason::RejoinRefused));
        ClosePeer(serial);
        return;
    }
    Member& member = it->second;
    member.awaited = false;
    member.peer = serial;
    peer.player = rejoin.playerId;
    peer.state = LinkState::Playing;
    peer.reader.Allow(kHostPlaying);
    SendTo(serial, EncodeAccept(Snapshot()));
    for (const auto& frame : member.held) SendTo(serial, frame);
    member.held.clear();
    member.heldBytes = 0;
}

void PeerSession::HostCreatePlayer(uint64_t serial, Peer& peer, const CreatePlayerBody& create) {
    std::optional<RefuseReason> refusal = NameRefusal(create.name);
    if (Full()) refusal = RefuseReason::SessionFull;
    if (refusal) {
        SendTo(serial, EncodeRefuse(*refusal));
        ClosePeer(serial);
        return;
    }
    PlayerRecord record;
    record.id = ++maxSeenId_;
    record.name = create.name;
    record.contactPort = create.contactPort;
    if (create.contactPort != 0) record.contactHost = CutUtf8(peer.link->RemoteHost(), kMaxContactHostBytes);
    record.secretHash = HashSecret(create.secret);
    peer.admitting = record;
    peer.state = LinkState::AwaitPlayer;
    peer.reader.Allow(kHostChecking);
    if (record.contactPort == 0) {
        FinishAdmission(serial, false);
        return;
    }
    // The others will rely on this contact when the host goes: try it first.
    peer.probe = transport_.Connect(Contact{record.contactHost, record.contactPort});
    peer.probeDeadline = timings_.successorMs > 0 ? Now() + timings_.successorMs : 0;
    ILink::Events events;
    events.connected = [this, serial] { FinishAdmission(serial, true); };
    events.closed = [this, serial](const std::string&) { FinishAdmission(serial, false); };
    peer.probe->SetEvents(std::move(events));
}

void PeerSession::FinishAdmission(uint64_t serial, bool reachable) {
    Peer* peer = FindPeer(serial);
    if (!peer || peer->state != LinkState::AwaitPlayer) return;
    if (peer->probe) {
        peer->probe->Close();
        retiredLinks_.push_back(std::move(peer->probe));  // its own event may be running
        RetireLater();
    }
    PlayerRecord record = std::move(peer->admitting);
    if (!reachable) {
        record.contactHost.clear();
        record.contactPort = 0;
    }
    peer->player = record.id;
    peer->state = LinkState::Playing;
    peer->reader.Allow(kHostPlaying);
    SendTo(serial, EncodePlayerCreated(PlayerCreatedBody{record.id, record.contactPort}));
    Broadcast(EncodePlayerAdded(record), serial);
    AddMember(record);
    members_[record.id].peer = serial;
    LetQueuedIn();
}

size_t PeerSession::Admitting() const {
    size_t count = 0;
    for (const auto& [serial, peer] : peers_)
        if (peer->state == LinkState::AwaitPlayer) ++count;
    return count;
}

void PeerSession::Route(uint32_t from, uint32_t to, const std::vector<uint8_t>& payload) {
    if (to != 0 && to != localId_ && !members_.count(to)) return;  // nobody of that id: nothing to do
    if (to == 0 || to == localId_) {
        if (from != localId_) Notify({SessionNotice::Kind::Message, from, {}, payload});
        if (to == localId_) return;
    }
    const auto frame = EncodeData(FrameKind::Deliver, from, payload.data(), payload.size());
    // The host's own player is never held back: only remote senders are counted.
    const uint32_t relayedFrom = from == localId_ ? 0 : from;
    if (to != 0) {
        ToMember(to, frame, relayedFrom);
        return;
    }
    std::vector<uint32_t> ids;
    for (const auto& [id, member] : members_)
        if (id != from && id != localId_) ids.push_back(id);
    for (uint32_t id : ids) ToMember(id, frame, relayedFrom);
}

void PeerSession::ToMember(uint32_t id, std::vector<uint8_t> frame, uint32_t relayedFrom) {
    const auto it = members_.find(id);
    if (it == members_.end()) return;
    Member& member = it->second;
    if (member.peer != 0) {
        SendTo(member.peer, frame, relayedFrom);
    } else if (member.awaited) {
        if (member.heldBytes + frame.size() > kMaxHeldBytes) {
            warn_("gave up waiting for player " + std::to_string(id) + ": too much to keep for it");
            RemoveMember(id);
            return;
        }
        member.heldBytes += frame.size();
        member.held.push_back(std::move(frame));
    }
}

void PeerSession::Broadcast(const std::vector<uint8_t>& frame, uint64_t except) {
    for (const auto& [serial, peer] : peers_)
        if (serial != except && (peer->state == LinkState::Attached || peer->state == LinkState::AwaitPlayer ||
                                 peer->state == LinkState::Playing))
            SendTo(serial, frame);
}

void PeerSession::RemoveMember(uint32_t id) {
    const auto it = members_.find(id);
    if (it == members_.end() || id == localId_) return;
    const uint64_t serial = it->second.peer;
    members_.erase(it);
    if (serial != 0) ClosePeer(serial, true);
    Broadcast(EncodeIdFrame(FrameKind::PlayerRemoved, id), 0);
    Notify({SessionNotice::Kind::PlayerRemoved, id, {}, {}});
}

void PeerSession::LosePeer(uint64_t serial) {
    Peer* peer = FindPeer(serial);
    if (!peer) return;
    const uint32_t id = peer->player;
    const auto it = members_.find(id);
    if (id != 0 && it != members_.end() && it->second.peer == serial)
        RemoveMember(id);
    else
        ClosePeer(serial);
}

AcceptBody PeerSession::Snapshot() const {
    AcceptBody accept;
    accept.sessionName = name_;
    accept.maxPlayers = maxPlayers_;
    accept.hostId = localId_;
    for (const auto& [id, member] : members_) accept.players.push_back(member.record);
    return accept;
}

size_t PeerSession::PlayerLimit() const {
    return maxPlayers_ != 0 ? std::min(maxPlayers_, kMaxSessionPlayers) : kMaxSessionPlayers;
}

bool PeerSession::Full() const { return members_.size() + Admitting() >= PlayerLimit(); }

std::optional<RefuseReason> PeerSession::NameRefusal(const std::string& name) const {
    if (!IsAcceptablePlayerName(name, nameRule_)) return RefuseReason::NameRefused;
    for (const auto& [id, member] : members_)
        if (SameNameIgnoringCase(member.record.name, name)) return RefuseReason::NameTaken;
    for (const auto& [serial, peer] : peers_)
        if (peer->state == LinkState::AwaitPlayer && SameNameIgnoringCase(peer->admitting.name, name))
            return RefuseReason::NameTaken;
    return std::nullopt;
}

// The one place that says who may remove players: the host alone for now;
// the game's server too, once the game tells the session which player that is.
bool PeerSession::MayDropPlayers(uint32_t requester) const { return requester == localId_ && role_ == Role::Host; }

SessionAdvert PeerSession::Describe() const {
    SessionAdvert advert;
    advert.application = application_;
    advert.instance = instance_;
    advert.name = name_;
    advert.port = takenOverListener_ ? takenOverListener_->Port() : listener_ ? listener_->Port() : 0;
    advert.players = static_cast<uint16_t>(members_.size());
    advert.maxPlayers = maxPlayers_;
    for (const auto& [id, member] : members_) advert.playerNames.push_back(member.record.name);
    return advert;
}

void PeerSession::BecomeHost() {
    role_ = Role::Host;
    hostId_ = localId_;
    rejoining_ = false;
    successorDeadline_ = 0;
    successors_.clear();
    Notify({SessionNotice::Kind::BecameHost, localId_, {}, {}});
    bool awaiting = false;
    for (auto& [id, member] : members_)
        if (id != localId_) {
            member.awaited = true;
            member.peer = 0;
            awaiting = true;
        }
    // Players who look for the session by its host's address find it where
    // they found the first host; the contact stays open for those coming back.
    takenOverListener_ = transport_.Listen(std::string(), true);
    if (takenOverListener_)
        takenOverListener_->SetOnAccept([this](std::unique_ptr<ILink> link) { OnAccept(std::move(link)); });
    try {
        StartHosting();
    } catch (const std::runtime_error& e) {
        warn_(std::string("the session cannot be found by others now: ") + e.what());
    }
    if (awaiting) {
        rejoinDeadline_ = Now() + timings_.rejoinGraceMs;
        tick_.start(std::max(1, std::min(1000, timings_.rejoinGraceMs)));
    }
    // Those who reached this player before it knew it was the host are heard now.
    tookOver_ = true;
    std::vector<uint64_t> parked;
    for (const auto& [serial, peer] : peers_)
        if (peer->state == LinkState::AwaitJoin) {
            peer->link->SetReading(true);
            parked.push_back(serial);
        }
    for (uint64_t serial : parked) SendTo(serial, EncodeEmpty(FrameKind::Ping));
}

}  // namespace mv
