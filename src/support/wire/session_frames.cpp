/*
 * Writes and reads session frames and cuts a byte stream into them. Each encoder starts with
 * Begin, which reserves the five-byte header and sets the kind, writes the body, and lets Finish
 * put the length in front. Each decoder reads one body, and ends with ExpectEnd where the body has
 * a fixed shape. FrameReader checks the kind and declared length against the allowed kinds and
 * FrameLimit before waiting for the body, and the caller decodes each frame it returns with the
 * matching Decode function.
 */
#include "support/wire/session_frames.h"

#include "support/little_endian.h"

namespace mv {
namespace {

// A player record at its largest: id 4, name count 2 plus kMaxNameBytes, host count 1 plus
// kMaxContactHostBytes, port 2 and hash 32. The Accept and PlayerAdded limits are built from it.
constexpr size_t kPlayerRecordLimit = 4 + 2 + kMaxNameBytes + 1 + kMaxContactHostBytes + 2 + kSecretHashBytes;

std::vector<uint8_t> Begin(FrameKind kind) {
    std::vector<uint8_t> frame(kFrameHeaderBytes, 0);
    // Index 4 holds the kind; bytes 0 to 3 stay zero until Finish writes the length.
    frame[4] = static_cast<uint8_t>(kind);
    return frame;
}

// Fills in the length once the body is written.
std::vector<uint8_t> Finish(std::vector<uint8_t> frame) {
    // The length counts the kind byte and the body but not itself, so a Ping frame is 5 bytes long
    // and declares 1.
    const uint32_t length = static_cast<uint32_t>(frame.size() - 4);
    PutLe32(frame.data(), length);
    return frame;
}

void CheckMagic(ByteReader& in) {
    if (in.U32() != kSessionMagic) throw EWireFormatError("not a game session handshake");
}

uint32_t PlayerId(ByteReader& in, const char* what) {
    const uint32_t id = in.U32();
    // Id 0 means no player: a Send to 0 addresses every other player, and a hostId of 0 means the
    // host has none. A record or frame that names a player may therefore never carry it.
    if (id == 0) throw EWireFormatError(std::string(what) + " is 0");
    return id;
}

void WritePlayer(ByteWriter& out, const PlayerRecord& p) {
    out.U32(p.id);
    out.Text16(p.name);
    out.Text8(p.contactHost);
    out.U16(p.contactPort);
    out.Bytes(p.secretHash.data(), p.secretHash.size());
}

PlayerRecord ReadPlayer(ByteReader& in) {
    PlayerRecord p;
    p.id = PlayerId(in, "player id");
    p.name = in.Text16(kMaxNameBytes, "player name");
    p.contactHost = in.Text8(kMaxContactHostBytes, "player address");
    p.contactPort = in.U16();
    const uint8_t* hash = in.Bytes(kSecretHashBytes);
    std::copy(hash, hash + kSecretHashBytes, p.secretHash.begin());
    return p;
}

template <size_t N>
std::array<uint8_t, N> ReadArray(ByteReader& in) {
    std::array<uint8_t, N> a{};
    const uint8_t* p = in.Bytes(N);
    std::copy(p, p + N, a.begin());
    return a;
}

}  // namespace

size_t FrameLimit(uint8_t kind) {
    // Each limit is 1 for the kind byte plus the largest body. Join is 4 magic, 2 version and two
    // 16-byte GUIDs, making 38. Rejoin adds a 4-byte id, the 16-byte secret and a 2-byte port,
    // making 60.
    switch (static_cast<FrameKind>(kind)) {
        case FrameKind::Join:
            return 1 + 38;
        case FrameKind::Rejoin:
            return 1 + 60;
        case FrameKind::Accept:
            return 1 + 2 + kMaxNameBytes + 2 + 4 + 2 + kMaxSessionPlayers * kPlayerRecordLimit;
        case FrameKind::Refuse:
            return 1 + 1;
        case FrameKind::CreatePlayer:
            return 1 + 2 + kMaxNameBytes + kSecretBytes + 2;
        case FrameKind::PlayerCreated:
            return 1 + 4 + 2;
        case FrameKind::PlayerRemoved:
        case FrameKind::DropPlayer:
            return 1 + 4;
        case FrameKind::PlayerAdded:
            return 1 + kPlayerRecordLimit;
        case FrameKind::Send:
        case FrameKind::Deliver:
            return 1 + 4 + kMaxMessageBytes;
        case FrameKind::Dropped:
        case FrameKind::Ping:
            return 1;
        case FrameKind::Described:
            return 1 + kDiscoveryQueryBytes;
    }
    // Values outside the enum reach here, and 0 makes FrameReader::Next refuse the frame.
    return 0;
}

std::vector<uint8_t> EncodeJoin(const JoinBody& body) {
    auto frame = Begin(FrameKind::Join);
    ByteWriter out(frame);
    out.U32(kSessionMagic);
    out.U16(body.version);
    out.Guid(body.application);
    out.Guid(body.instance);
    return Finish(std::move(frame));
}

std::vector<uint8_t> EncodeRejoin(const RejoinBody& body) {
    auto frame = Begin(FrameKind::Rejoin);
    ByteWriter out(frame);
    out.U32(kSessionMagic);
    out.U16(body.version);
    out.Guid(body.application);
    out.Guid(body.instance);
    out.U32(body.playerId);
    out.Bytes(body.secret.data(), body.secret.size());
    out.U16(body.contactPort);
    return Finish(std::move(frame));
}

std::vector<uint8_t> EncodeAccept(const AcceptBody& body) {
    auto frame = Begin(FrameKind::Accept);
    ByteWriter out(frame);
    out.Text16(body.sessionName);
    out.U16(body.maxPlayers);
    out.U32(body.hostId);
    out.U16(static_cast<uint16_t>(body.players.size()));
    for (const PlayerRecord& p : body.players) WritePlayer(out, p);
    return Finish(std::move(frame));
}

std::vector<uint8_t> EncodeRefuse(RefuseReason reason) {
    auto frame = Begin(FrameKind::Refuse);
    frame.push_back(static_cast<uint8_t>(reason));
    return Finish(std::move(frame));
}

std::vector<uint8_t> EncodeCreatePlayer(const CreatePlayerBody& body) {
    auto frame = Begin(FrameKind::CreatePlayer);
    ByteWriter out(frame);
    out.Text16(body.name);
    out.Bytes(body.secret.data(), body.secret.size());
    out.U16(body.contactPort);
    return Finish(std::move(frame));
}

std::vector<uint8_t> EncodePlayerCreated(const PlayerCreatedBody& body) {
    auto frame = Begin(FrameKind::PlayerCreated);
    ByteWriter out(frame);
    out.U32(body.id);
    out.U16(body.contactPort);
    return Finish(std::move(frame));
}

std::vector<uint8_t> EncodeIdFrame(FrameKind kind, uint32_t id) {
    auto frame = Begin(kind);
    ByteWriter(frame).U32(id);
    return Finish(std::move(frame));
}

std::vector<uint8_t> EncodePlayerAdded(const PlayerRecord& player) {
    auto frame = Begin(FrameKind::PlayerAdded);
    ByteWriter out(frame);
    WritePlayer(out, player);
    return Finish(std::move(frame));
}

std::vector<uint8_t> EncodeData(FrameKind kind, uint32_t player, const uint8_t* data, size_t size) {
    auto frame = Begin(kind);
    // Reserving once keeps a payload of up to kMaxMessageBytes from being copied through repeated
    // growth.
    frame.reserve(kFrameHeaderBytes + 4 + size);
    ByteWriter out(frame);
    out.U32(player);
    out.Bytes(data, size);
    return Finish(std::move(frame));
}

std::vector<uint8_t> EncodeEmpty(FrameKind kind) { return Finish(Begin(kind)); }

// The body is a discovery answer without a nonce: the asker is the connection.
std::vector<uint8_t> EncodeDescribed(const SessionAdvert& session) {
    auto frame = Begin(FrameKind::Described);
    // Nonce 0 marks a description, and DecodeDescribed refuses any other. The frame stays within
    // the Described limit of 1 + kDiscoveryQueryBytes because an encoded answer never exceeds a
    // query.
    const auto answer = EncodeDiscoveryAnswer(DiscoveryAnswer{0, session});
    frame.insert(frame.end(), answer.begin(), answer.end());
    return Finish(std::move(frame));
}

JoinBody DecodeJoin(const std::vector<uint8_t>& body) {
    ByteReader in(body.data(), body.size());
    CheckMagic(in);
    JoinBody join;
    join.version = in.U16();
    join.application = in.Guid();
    join.instance = in.Guid();
    in.ExpectEnd("join");
    return join;
}

RejoinBody DecodeRejoin(const std::vector<uint8_t>& body) {
    ByteReader in(body.data(), body.size());
    CheckMagic(in);
    RejoinBody rejoin;
    rejoin.version = in.U16();
    rejoin.application = in.Guid();
    rejoin.instance = in.Guid();
    rejoin.playerId = PlayerId(in, "rejoining player id");
    rejoin.secret = ReadArray<kSecretBytes>(in);
    rejoin.contactPort = in.U16();
    in.ExpectEnd("rejoin");
    return rejoin;
}

AcceptBody DecodeAccept(const std::vector<uint8_t>& body) {
    ByteReader in(body.data(), body.size());
    AcceptBody accept;
    accept.sessionName = in.Text16(kMaxNameBytes, "session name");
    accept.maxPlayers = in.U16();
    accept.hostId = in.U32();
    const uint16_t count = in.U16();
    // Checked before any record is read, so a count above 255 fails at once.
    if (count > kMaxSessionPlayers) throw EWireFormatError("too many players");
    for (uint16_t i = 0; i < count; ++i) {
        PlayerRecord p = ReadPlayer(in);
        // Each new id is compared with all earlier ones, at most 255 × 254 / 2 comparisons for a
        // full session.
        for (const PlayerRecord& seen : accept.players)
            if (seen.id == p.id) throw EWireFormatError("player id listed twice");
        accept.players.push_back(std::move(p));
    }
    in.ExpectEnd("accept");
    return accept;
}

RefuseReason DecodeRefuse(const std::vector<uint8_t>& body) {
    ByteReader in(body.data(), body.size());
    const uint8_t reason = in.U8();
    in.ExpectEnd("refuse");
    // Only 1 through NameTaken are known, so a reason added after NameTaken must become the new
    // upper bound here.
    if (reason < 1 || reason > static_cast<uint8_t>(RefuseReason::NameTaken)) throw EWireFormatError("unknown refusal");
    return static_cast<RefuseReason>(reason);
}

CreatePlayerBody DecodeCreatePlayer(const std::vector<uint8_t>& body) {
    ByteReader in(body.data(), body.size());
    CreatePlayerBody create;
    create.name = in.Text16(kMaxNameBytes, "player name");
    create.secret = ReadArray<kSecretBytes>(in);
    create.contactPort = in.U16();
    in.ExpectEnd("create player");
    return create;
}

PlayerCreatedBody DecodePlayerCreated(const std::vector<uint8_t>& body) {
    ByteReader in(body.data(), body.size());
    PlayerCreatedBody created;
    created.id = PlayerId(in, "player id");
    created.contactPort = in.U16();
    in.ExpectEnd("player created");
    return created;
}

uint32_t DecodeIdFrame(const std::vector<uint8_t>& body) {
    ByteReader in(body.data(), body.size());
    const uint32_t id = PlayerId(in, "player id");
    in.ExpectEnd("player id frame");
    return id;
}

PlayerRecord DecodePlayerAdded(const std::vector<uint8_t>& body) {
    ByteReader in(body.data(), body.size());
    PlayerRecord p = ReadPlayer(in);
    in.ExpectEnd("player added");
    return p;
}

DataBody DecodeData(const std::vector<uint8_t>& body) {
    ByteReader in(body.data(), body.size());
    DataBody data;
    // The player is not checked for 0, because in a Send 0 addresses every other player. Rest
    // takes every remaining byte, so no end check follows.
    data.player = in.U32();
    data.payload = in.Rest();
    return data;
}

void DecodeEmpty(const std::vector<uint8_t>& body) {
    if (!body.empty()) throw EWireFormatError("unexpected bytes in an empty frame");
}

SessionAdvert DecodeDescribed(const std::vector<uint8_t>& body) {
    DiscoveryAnswer answer = DecodeDiscoveryAnswer(body.data(), body.size());
    if (answer.nonce != 0) throw EWireFormatError("a session description with a nonce");
    return std::move(answer.session);
}

namespace {

// A buffer that held a big frame gives its memory back once it is empty.
constexpr size_t kKeptReaderCapacity = 1u << 20;

}  // namespace

void FrameReader::Feed(const uint8_t* data, size_t size) {
    // All fed bytes have been taken out, so the buffer starts over at the front. A buffer grown
    // beyond 1 MiB by a large frame is swapped for an empty one, which frees its memory.
    if (start_ == pending_.size()) {
        if (pending_.capacity() > kKeptReaderCapacity) std::vector<uint8_t>().swap(pending_);
        pending_.clear();
        start_ = 0;
    } else if (start_ >= pending_.size() / 2) {
        // Moving the rest down costs no more than the frames already taken out.
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(start_));
        start_ = 0;
    }
    pending_.insert(pending_.end(), data, data + size);
}

size_t FrameReader::ArrivingFrameBytes() const {
    // Reads the declared length before Next has checked it, so the value may exceed the kind's
    // limit. The 4 accounts for the length field itself.
    return Buffered() < kFrameHeaderBytes ? 0 : 4 + size_t{GetLe32(pending_.data() + start_)};
}

bool FrameReader::Next(Frame& frame) {
    if (Buffered() < kFrameHeaderBytes) return false;
    const uint8_t* head = pending_.data() + start_;
    const uint32_t length = GetLe32(head);
    const uint8_t kind = head[4];
    const size_t limit = FrameLimit(kind);
    // Testing the limit first also guarantees the kind is 1 to 14 before it is used as a shift
    // count into the 32-bit KindSet.
    if (limit == 0) throw EWireFormatError("unknown frame kind " + std::to_string(kind));
    if ((allowed_ & (KindSet{1} << kind)) == 0)
        throw EWireFormatError("frame kind " + std::to_string(kind) + " not expected now");
    // Both checks run as soon as the five header bytes are in, so a frame declaring 100 MB fails
    // without the reader waiting for its body. A length of 0 would lack even the kind byte.
    if (length < 1 || length > limit)
        throw EWireFormatError("frame of kind " + std::to_string(kind) + " declares " + std::to_string(length) +
                               " bytes");
    const size_t total = 4 + size_t{length};
    if (Buffered() < total) return false;
    frame.kind = static_cast<FrameKind>(kind);
    // The body excludes the length and the kind. For a Ping declaring 1, total is 5 and the body
    // is empty, which DecodeEmpty accepts.
    frame.body.assign(head + kFrameHeaderBytes, head + total);
    start_ += total;
    return true;
}

}  // namespace mv
