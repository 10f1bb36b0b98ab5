#pragma once
// Finding game sessions: a joiner sends a query datagram (broadcast on the
// local network, or to one host), every host of a session of that application
// answers with one datagram per session. A query is padded so that no answer
// is larger than the query that asked for it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/guid.h"
#include "support/wire/wire_bytes.h"

namespace mv {

constexpr uint32_t kDiscoveryQueryMagic = 0x5150564D;   // "MVPQ"
constexpr uint32_t kDiscoveryAnswerMagic = 0x4150564D;  // "MVPA"
constexpr size_t kDiscoveryQueryBytes = 1200;
constexpr size_t kAdvertNameBytes = 1024;      // longer session names are cut in answers
constexpr size_t kAdvertPlayerNameBytes = 64;  // a player's name in an answer, at most

struct DiscoveryQuery {
    TGUID application{};  // all zero: sessions of every application
    uint32_t nonce = 0;   // echoed, so that stray answers are told apart
};

struct SessionAdvert {
    TGUID application{};
    TGUID instance{};
    std::string name;   // UTF-8
    uint16_t port = 0;  // the host's session port; the host address is where the answer came from
    uint16_t players = 0;
    uint16_t maxPlayers = 0;
    // Who plays there now, so that a joiner sees the players before joining.
    // The names go first: an answer never grows past a query's size, so the
    // session name is cut to the room they leave, and names that find no room
    // at all are left out.
    std::vector<std::string> playerNames;  // UTF-8
};

struct DiscoveryAnswer {
    uint32_t nonce = 0;
    SessionAdvert session;
};

// Every version begins its query and answer with the magic and its version,
// so that a host can tell a joiner of another version which version it is.
constexpr size_t kVersionAnswerBytes = 6;

std::vector<uint8_t> EncodeDiscoveryQuery(const DiscoveryQuery& query);
// The whole answer to a query of another version: the magic and this version.
std::vector<uint8_t> EncodeVersionAnswer();
// A query, or an answer, that another protocol version sent; its version.
std::optional<uint16_t> QueryOfAnotherVersion(const uint8_t* data, size_t size);
std::optional<uint16_t> AnswerOfAnotherVersion(const uint8_t* data, size_t size);
std::vector<uint8_t> EncodeDiscoveryAnswer(const DiscoveryAnswer& answer);
// Raise EWireFormatError on anything malformed.
DiscoveryQuery DecodeDiscoveryQuery(const uint8_t* data, size_t size);
DiscoveryAnswer DecodeDiscoveryAnswer(const uint8_t* data, size_t size);

// The longest start of a UTF-8 text that fits maxBytes without cutting a character.
std::string CutUtf8(const std::string& text, size_t maxBytes);

}  // namespace mv
