#pragma once
// The frames peers of one game session exchange over a stream connection:
// u32 length (kind byte and body), u8 kind, body. Every peer speaks only to the
// session's host; the host relays data and tells everybody who came and went.
// Plain C++ so that the decoder can be fuzzed; docs/file-formats/peer-session.md
// describes the format.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/guid.h"
#include "support/wire/session_datagrams.h"
#include "support/wire/wire_bytes.h"

namespace mv {

enum class FrameKind : uint8_t {
    Join = 1,           // joiner -> host: which application and session
    Rejoin = 2,         // player -> new host after the old one left
    Accept = 3,         // host -> joiner: the session and its players
    Refuse = 4,         // host -> joiner, then the host closes
    CreatePlayer = 5,   // joiner -> host: name, secret, migration port
    PlayerCreated = 6,  // host -> creator: its id and the contact port the host could reach
    PlayerAdded = 7,    // host -> everybody else
    PlayerRemoved = 8,  // host -> everybody
    Send = 9,           // player -> host: addressee and data
    Deliver = 10,       // host -> player: sender (known to the host, never taken from the peer) and data
    DropPlayer = 11,    // player -> host: remove a player from the session
    Dropped = 12,       // host -> a removed player, then the host closes
    Ping = 13,          // either way: the connection is alive
    Described = 14,     // host -> a joiner that asked with a zero instance: the session, then the host closes
};
constexpr int kFrameKindCount = 15;  // kinds are 1..14

constexpr uint32_t kSessionMagic = 0x5350564D;  // "MVPS"
// Peers of different versions never play together: a host refuses a joiner
// of another version, and every version reads a Join far enough to say so.
// 3: the session's host names the game's server to each newcomer (kind 6).
constexpr uint16_t kSessionProtocolVersion = 3;

constexpr size_t kFrameHeaderBytes = 5;
// The largest game block (a full state with 65535 messages) packed or not,
// with room for the packing's own overhead.
constexpr size_t kMaxMessageBytes = 24u << 20;
constexpr size_t kMaxNameBytes = 4096;  // 1024 characters of up to 4 bytes
constexpr size_t kMaxNameCharacters = 1024;
constexpr size_t kMaxContactHostBytes = 64;
constexpr uint16_t kMaxSessionPlayers = 255;
constexpr size_t kSecretBytes = 16;
constexpr size_t kSecretHashBytes = 32;

using Secret = std::array<uint8_t, kSecretBytes>;
using SecretHash = std::array<uint8_t, kSecretHashBytes>;

// Largest body (kind byte included) a frame of this kind may declare; 0 for unknown kinds.
size_t FrameLimit(uint8_t kind);

enum class RefuseReason : uint8_t {
    BadVersion = 1,
    WrongApplication = 2,
    NoSuchSession = 3,
    SessionFull = 4,
    RejoinRefused = 5,
    Busy = 6,         // too many joiners at once: try again soon
    NameRefused = 7,  // empty, too long, or with characters the game cannot keep
    NameTaken = 8,    // another player has it, ignoring case
};

struct PlayerRecord {
    uint32_t id = 0;
    std::string name;         // UTF-8
    std::string contactHost;  // where the player takes over as host, as the host saw it; empty: nowhere
    uint16_t contactPort = 0;
    SecretHash secretHash{};  // SHA-256 of the secret it proves itself with when it rejoins
    friend bool operator==(const PlayerRecord&, const PlayerRecord&) = default;
};

struct JoinBody {
    uint16_t version = kSessionProtocolVersion;
    TGUID application{};  // zero, with a zero instance: any application
    TGUID instance{};     // zero: describe the session on this port instead of joining it
};

struct RejoinBody {
    uint16_t version = kSessionProtocolVersion;
    TGUID application{};
    TGUID instance{};
    uint32_t playerId = 0;
    Secret secret{};
    uint16_t contactPort = 0;
};

struct AcceptBody {
    std::string sessionName;
    uint16_t maxPlayers = 0;  // 0: no limit but kMaxSessionPlayers
    uint32_t hostId = 0;      // the host's own player; 0 while it has none
    std::vector<PlayerRecord> players;
};

struct CreatePlayerBody {
    std::string name;
    Secret secret{};
    uint16_t contactPort = 0;
};

struct PlayerCreatedBody {
    uint32_t id = 0;
    uint16_t contactPort = 0;  // 0: the host could not reach the one named, so this player never hosts
};

struct DataBody {
    uint32_t player = 0;  // Send: addressee (0 = every other player); Deliver: sender
    std::vector<uint8_t> payload;
};

// Frames, complete with their header.
std::vector<uint8_t> EncodeJoin(const JoinBody& body);
std::vector<uint8_t> EncodeRejoin(const RejoinBody& body);
std::vector<uint8_t> EncodeAccept(const AcceptBody& body);
std::vector<uint8_t> EncodeRefuse(RefuseReason reason);
std::vector<uint8_t> EncodeCreatePlayer(const CreatePlayerBody& body);
std::vector<uint8_t> EncodePlayerCreated(const PlayerCreatedBody& body);
std::vector<uint8_t> EncodeIdFrame(FrameKind kind, uint32_t id);  // PlayerRemoved, DropPlayer
std::vector<uint8_t> EncodePlayerAdded(const PlayerRecord& player);
std::vector<uint8_t> EncodeData(FrameKind kind, uint32_t player, const uint8_t* data, size_t size);  // Send, Deliver
std::vector<uint8_t> EncodeEmpty(FrameKind kind);                                                    // Dropped, Ping
std::vector<uint8_t> EncodeDescribed(const SessionAdvert& session);

// Bodies of received frames; each raises EWireFormatError on anything malformed.
JoinBody DecodeJoin(const std::vector<uint8_t>& body);
RejoinBody DecodeRejoin(const std::vector<uint8_t>& body);
AcceptBody DecodeAccept(const std::vector<uint8_t>& body);
RefuseReason DecodeRefuse(const std::vector<uint8_t>& body);
CreatePlayerBody DecodeCreatePlayer(const std::vector<uint8_t>& body);
PlayerCreatedBody DecodePlayerCreated(const std::vector<uint8_t>& body);
uint32_t DecodeIdFrame(const std::vector<uint8_t>& body);
PlayerRecord DecodePlayerAdded(const std::vector<uint8_t>& body);
DataBody DecodeData(const std::vector<uint8_t>& body);
void DecodeEmpty(const std::vector<uint8_t>& body);
SessionAdvert DecodeDescribed(const std::vector<uint8_t>& body);

struct Frame {
    FrameKind kind{};
    std::vector<uint8_t> body;
};

// Cuts a byte stream into frames. Each header is checked when the frame is
// asked for, against the kinds allowed at that moment: a kind not allowed, or
// a length above the kind's limit, fails the stream before its body is kept.
// The work is linear in the bytes fed, however small the frames.
class FrameReader {
public:
    using KindSet = uint32_t;  // bit k: kind k allowed
    static constexpr KindSet Kinds(std::initializer_list<FrameKind> kinds) {
        KindSet set = 0;
        for (FrameKind k : kinds) set |= KindSet{1} << static_cast<int>(k);
        return set;
    }

    void Allow(KindSet kinds) { allowed_ = kinds; }
    // Arrived bytes; the caller takes the frames out (Next).
    void Feed(const uint8_t* data, size_t size);
    // The next complete frame; false when it has not fully arrived. Raises
    // EWireFormatError when the stream breaks the rules.
    bool Next(Frame& frame);
    // Bytes fed and not yet taken out as frames.
    size_t Buffered() const { return pending_.size() - start_; }
    // The whole size of the frame now arriving, header included, once its
    // header is in; 0 before.
    size_t ArrivingFrameBytes() const;

private:
    KindSet allowed_ = 0;
    std::vector<uint8_t> pending_;
    size_t start_ = 0;  // where the next frame begins in pending_
};

}  // namespace mv
