/*
 * Builds and reads discovery datagrams. A query is written, then zero-padded to
 * kDiscoveryQueryBytes, and is read back only at exactly that size. An answer writes its fixed
 * fields, then fits player names and the session name into what remains of that same size.
 * VersionOtherThanOurs looks only at the leading magic and version, so a peer of another version
 * is recognised before the full decoders, which throw on any mismatch.
 */
#include "support/wire/session_datagrams.h"

#include <algorithm>

#include "support/wire/session_frames.h"

namespace mv {

std::string CutUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;  // a continuation byte
    return text.substr(0, end);
}

std::vector<uint8_t> EncodeDiscoveryQuery(const DiscoveryQuery& query) {
    std::vector<uint8_t> datagram;
    ByteWriter out(datagram);
    out.U32(kDiscoveryQueryMagic);
    out.U16(kSessionProtocolVersion);
    out.Guid(query.application);
    out.U32(query.nonce);
    datagram.resize(kDiscoveryQueryBytes, 0);
    return datagram;
}

std::vector<uint8_t> EncodeVersionAnswer() {
    std::vector<uint8_t> datagram;
    ByteWriter out(datagram);
    out.U32(kDiscoveryAnswerMagic);
    out.U16(kSessionProtocolVersion);
    return datagram;
}

namespace {

std::optional<uint16_t> VersionOtherThanOurs(const uint8_t* data, size_t size, uint32_t magic) {
    // Anything shorter than magic plus version cannot name a version, and anything longer than a
    // query is no discovery datagram.
    if (size < kVersionAnswerBytes || size > kDiscoveryQueryBytes) return std::nullopt;
    ByteReader in(data, size);
    if (in.U32() != magic) return std::nullopt;
    const uint16_t version = in.U16();
    if (version == kSessionProtocolVersion) return std::nullopt;
    return version;
}

}  // namespace

std::optional<uint16_t> QueryOfAnotherVersion(const uint8_t* data, size_t size) {
    return VersionOtherThanOurs(data, size, kDiscoveryQueryMagic);
}

std::optional<uint16_t> AnswerOfAnotherVersion(const uint8_t* data, size_t size) {
    return VersionOtherThanOurs(data, size, kDiscoveryAnswerMagic);
}

std::vector<uint8_t> EncodeDiscoveryAnswer(const DiscoveryAnswer& answer) {
    std::vector<uint8_t> datagram;
    ByteWriter out(datagram);
    const SessionAdvert& s = answer.session;
    out.U32(kDiscoveryAnswerMagic);
    out.U16(kSessionProtocolVersion);
    out.U32(answer.nonce);
    out.Guid(s.application);
    out.Guid(s.instance);
    out.U16(s.port);
    out.U16(s.players);
    out.U16(s.maxPlayers);
    // Room for the session name's count and the player count, then the names that fit.
    size_t room = kDiscoveryQueryBytes - datagram.size() - 3;
    std::vector<std::string> players;
    for (const std::string& player : s.playerNames) {
        std::string name = CutUtf8(player, kAdvertPlayerNameBytes);
        // Names are taken in order until one does not fit or 255 are taken, the most a one-byte
        // count holds. Later names are left out even if they are shorter.
        if (name.size() + 1 > room || players.size() == 255) break;
        room -= name.size() + 1;
        players.push_back(std::move(name));
    }
    out.Text16(CutUtf8(s.name, std::min(kAdvertNameBytes, room)));
    out.U8(static_cast<uint8_t>(players.size()));
    for (const std::string& player : players) out.Text8(player);
    return datagram;
}

DiscoveryQuery DecodeDiscoveryQuery(const uint8_t* data, size_t size) {
    // Refusing every other size enforces on receipt the padding that bounds the answer.
    if (size != kDiscoveryQueryBytes) throw EWireFormatError("query of the wrong size");
    ByteReader in(data, size);
    if (in.U32() != kDiscoveryQueryMagic) throw EWireFormatError("not a session query");
    if (in.U16() != kSessionProtocolVersion) throw EWireFormatError("query of another version");
    DiscoveryQuery query;
    query.application = in.Guid();
    query.nonce = in.U32();
    return query;
}

DiscoveryAnswer DecodeDiscoveryAnswer(const uint8_t* data, size_t size) {
    if (size > kDiscoveryQueryBytes) throw EWireFormatError("answer larger than a query");
    ByteReader in(data, size);
    if (in.U32() != kDiscoveryAnswerMagic) throw EWireFormatError("not a session answer");
    if (in.U16() != kSessionProtocolVersion) throw EWireFormatError("answer of another version");
    DiscoveryAnswer answer;
    answer.nonce = in.U32();
    SessionAdvert& s = answer.session;
    s.application = in.Guid();
    s.instance = in.Guid();
    s.port = in.U16();
    if (s.port == 0) throw EWireFormatError("answer without a port");
    s.players = in.U16();
    s.maxPlayers = in.U16();
    s.name = in.Text16(kAdvertNameBytes, "session name");
    const uint8_t count = in.U8();
    for (uint8_t i = 0; i < count; ++i) s.playerNames.push_back(in.Text8(kAdvertPlayerNameBytes, "player name"));
    in.ExpectEnd("session answer");
    return answer;
}

}  // namespace mv
