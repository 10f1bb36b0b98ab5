/*
 * Exercises the session wire code end to end: framed messages are encoded, fed to a FrameReader in
 * pieces of different sizes, and decoded back. Headers are refused from their five bytes alone,
 * before any body is kept, and malformed bodies are refused with an EWireFormatError naming the
 * fault. The discovery datagrams are checked for fixed query size, answers that never outgrow a
 * query, UTF-8 names cut between characters, and spotting another protocol version from its magic
 * and version alone. Player, ReadAll, Header and Body build the inputs the cases share.
 */
#include "support/wire/session_frames.h"

#include <gmock/gmock.h>

#include <string>

#include "support/wire/session_datagrams.h"

namespace mv {
namespace {

using ::testing::HasSubstr;

// All bits set, so Allow lets every kind through; the header cases narrow it with
// FrameReader::Kinds.
constexpr FrameReader::KindSet kEveryKind = ~FrameReader::KindSet{0};
const TGUID kApp{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
const TGUID kInstance{0xA1B2C3D4, 0xE5F6, 0x0718, {0x29, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F, 0x90}};

// Port and hash both derive from the id, so records with different ids differ in every derived
// field: id 11 gives port 40011 and a hash of all 11s.
PlayerRecord Player(uint32_t id, std::string name) {
    PlayerRecord p;
    p.id = id;
    p.name = std::move(name);
    p.contactHost = "192.0.2.7";
    p.contactPort = 40000 + static_cast<uint16_t>(id);
    p.secretHash.fill(static_cast<uint8_t>(id));
    return p;
}

// Feeds the bytes one at a time, as a slow connection would, and gives every frame.
std::vector<Frame> ReadAll(const std::vector<uint8_t>& stream, FrameReader::KindSet allowed = kEveryKind) {
    // A fresh reader per call, so no bytes from an earlier stream are still buffered.
    FrameReader reader;
    reader.Allow(allowed);
    std::vector<Frame> frames;
    Frame frame;
    for (uint8_t byte : stream) {
        // Next stays false until a whole frame is buffered, so draining after every byte checks
        // that a frame comes out as soon as its last byte lands.
        reader.Feed(&byte, 1);
        while (reader.Next(frame)) frames.push_back(frame);
    }
    return frames;
}

// The length goes first, lowest byte first, then the kind: Header(40, k) is {40, 0, 0, 0, k}.
std::vector<uint8_t> Header(uint32_t length, uint8_t kind) {
    return {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24), kind};
}

// Decode functions take the body alone, without the kFrameHeaderBytes header.
std::vector<uint8_t> Body(std::vector<uint8_t> frame) { return {frame.begin() + kFrameHeaderBytes, frame.end()}; }

TEST(SessionFrames, EveryFrameReadsBackAsWritten) {
    // Cyrillic names carry multibyte UTF-8 through the string fields; the host id 3 is one of the
    // listed players.
    AcceptBody accept{"Марволт", 20, 3, {Player(3, "Анна"), Player(5, "Boris")}};
    std::vector<uint8_t> stream;
    auto add = [&](std::vector<uint8_t> frame) { stream.insert(stream.end(), frame.begin(), frame.end()); };
    add(EncodeJoin(JoinBody{kSessionProtocolVersion, kApp, kInstance}));
    Secret secret{};
    secret.fill(0x5A);
    add(EncodeRejoin(RejoinBody{kSessionProtocolVersion, kApp, kInstance, 7, secret, 4321}));
    add(EncodeAccept(accept));
    add(EncodeRefuse(RefuseReason::SessionFull));
    add(EncodeCreatePlayer(CreatePlayerBody{"Вера", secret, 0}));
    add(EncodeIdFrame(FrameKind::PlayerRemoved, 9));
    add(EncodePlayerAdded(Player(11, "Gleb")));
    // The length-taking constructor keeps the embedded zero bytes, so the payload checks that data
    // is carried byte for byte.
    const std::string text("\x05\0\0\0data", 8);
    add(EncodeData(FrameKind::Send, 0, reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    add(EncodeEmpty(FrameKind::Ping));
    add(EncodePlayerCreated(PlayerCreatedBody{12, 4567}));
    SessionAdvert described{kApp, kInstance, "Марволт", 47300, 2, 20, {"Анна", "Boris"}};
    add(EncodeDescribed(described));

    const auto frames = ReadAll(stream);
    // Frames come back in the order they were added, which the indexes below rely on.
    ASSERT_EQ(frames.size(), 11u);
    const JoinBody join = DecodeJoin(frames[0].body);
    EXPECT_TRUE(join.application == kApp && join.instance == kInstance);
    const RejoinBody rejoin = DecodeRejoin(frames[1].body);
    EXPECT_EQ(rejoin.playerId, 7u);
    EXPECT_EQ(rejoin.secret, secret);
    EXPECT_EQ(rejoin.contactPort, 4321);
    const AcceptBody back = DecodeAccept(frames[2].body);
    EXPECT_EQ(back.sessionName, "Марволт");
    EXPECT_EQ(back.hostId, 3u);
    EXPECT_EQ(back.players, accept.players);
    EXPECT_EQ(DecodeRefuse(frames[3].body), RefuseReason::SessionFull);
    EXPECT_EQ(DecodeCreatePlayer(frames[4].body).name, "Вера");
    EXPECT_EQ(DecodeIdFrame(frames[5].body), 9u);
    EXPECT_EQ(DecodePlayerAdded(frames[6].body), Player(11, "Gleb"));
    const DataBody data = DecodeData(frames[7].body);
    EXPECT_EQ(data.player, 0u);
    EXPECT_EQ(std::string(data.payload.begin(), data.payload.end()), text);
    EXPECT_EQ(frames[8].kind, FrameKind::Ping);
    const PlayerCreatedBody created = DecodePlayerCreated(frames[9].body);
    EXPECT_EQ(created.id, 12u);
    EXPECT_EQ(created.contactPort, 4567);
    const SessionAdvert advert = DecodeDescribed(frames[10].body);
    EXPECT_TRUE(advert.instance == kInstance);
    EXPECT_EQ(advert.port, 47300);
    EXPECT_EQ(advert.playerNames, described.playerNames);
}

// Only a header is fed, so any refusal here happens before the body arrives.
TEST(SessionFrames, HeadersAreRefusedBeforeTheirBodyIsKept) {
    struct Case {
        std::vector<uint8_t> header;
        FrameReader::KindSet allowed;
        const char* message;
    };
    const Case cases[] = {
        {Header(1, 0), kEveryKind, "unknown frame kind 0"},
        {Header(1, 15), kEveryKind, "unknown frame kind 15"},
        {Header(1, 255), kEveryKind, "unknown frame kind 255"},
        {Header(5, uint8_t(FrameKind::Send)), FrameReader::Kinds({FrameKind::Join}), "not expected now"},
        {Header(0, uint8_t(FrameKind::Ping)), kEveryKind, "declares 0 bytes"},
        {Header(2, uint8_t(FrameKind::Ping)), kEveryKind, "declares 2 bytes"},
        {Header(40, uint8_t(FrameKind::Join)), kEveryKind, "declares 40 bytes"},
        {Header(uint32_t(kMaxMessageBytes + 6), uint8_t(FrameKind::Send)), kEveryKind, "declares"},
        {Header(0xFFFFFFFF, uint8_t(FrameKind::Deliver)), kEveryKind, "declares 4294967295 bytes"},
    };
    for (const Case& c : cases) {
        FrameReader reader;
        reader.Allow(c.allowed);
        reader.Feed(c.header.data(), c.header.size());
        Frame frame;
        try {
            reader.Next(frame);
            // Reached only if Next returned without throwing.
            ADD_FAILURE() << c.message;
        } catch (const EWireFormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    // The largest data frame is still taken.
    FrameReader reader;
    reader.Allow(kEveryKind);
    // One byte under the refused kMaxMessageBytes + 6 case: accepted, and Next just waits for the
    // body.
    const auto header = Header(uint32_t(kMaxMessageBytes + 5), uint8_t(FrameKind::Deliver));
    reader.Feed(header.data(), header.size());
    Frame frame;
    EXPECT_FALSE(reader.Next(frame));
}

// The reader keeps what is left of a piece and moves it down now and then:
// frames of mixed sizes cut into pieces of every size come out whole and in order.
TEST(SessionFrames, PiecesOfAnySizeGiveTheSameFrames) {
    std::vector<uint8_t> stream;
    std::vector<std::vector<uint8_t>> payloads;
    for (size_t i = 0; i < 40; ++i) {
        // Every seventh frame (i = 0, 7, …, 35) is large, e.g. i = 7 gives 3007 bytes of 7s, so
        // pieces of every size split both header and body; the player field carries i to check the
        // order.
        std::vector<uint8_t> payload(i % 7 == 0 ? 3000 + i : i, static_cast<uint8_t>(i));
        const auto frame = EncodeData(FrameKind::Send, static_cast<uint32_t>(i), payload.data(), payload.size());
        stream.insert(stream.end(), frame.begin(), frame.end());
        payloads.push_back(std::move(payload));
    }
    // The last piece can be shorter; min trims it to what is left of the stream.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{5}, size_t{64}, size_t{1000}, stream.size()}) {
        FrameReader reader;
        reader.Allow(kEveryKind);
        std::vector<DataBody> got;
        Frame frame;
        for (size_t at = 0; at < stream.size(); at += piece) {
            reader.Feed(stream.data() + at, std::min(piece, stream.size() - at));
            while (reader.Next(frame)) got.push_back(DecodeData(frame.body));
        }
        ASSERT_EQ(got.size(), payloads.size()) << piece;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].player, i) << piece;
            EXPECT_EQ(got[i].payload, payloads[i]) << piece << " " << i;
        }
        // Nothing may stay held once the last frame is taken.
        EXPECT_EQ(reader.Buffered(), 0u) << piece;
    }
    // What is held of a frame on its way, and how big it says it is.
    FrameReader reader;
    reader.Allow(kEveryKind);
    // payloads[7] holds 3007 bytes, so this frame is far longer than the 104 bytes fed below.
    const auto frame = EncodeData(FrameKind::Send, 1, payloads[7].data(), payloads[7].size());
    // Four bytes are short of a full header, so the frame's size is not yet known.
    reader.Feed(frame.data(), 4);
    EXPECT_EQ(reader.ArrivingFrameBytes(), 0u);
    reader.Feed(frame.data() + 4, 100);
    // Buffered counts the raw bytes held, header included.
    EXPECT_EQ(reader.Buffered(), 104u);
    EXPECT_EQ(reader.ArrivingFrameBytes(), frame.size());
}

TEST(SessionFrames, MalformedBodiesAreRefused) {
    // Takes the body by value, so each case changes its own copy.
    auto withByte = [](std::vector<uint8_t> body, size_t at, uint8_t value) {
        body[at] = value;
        return body;
    };
    auto plus = [](std::vector<uint8_t> body, std::vector<uint8_t> more) {
        body.insert(body.end(), more.begin(), more.end());
        return body;
    };
    const auto join = Body(EncodeJoin(JoinBody{kSessionProtocolVersion, kApp, kInstance}));
    const auto player = Body(EncodePlayerAdded(Player(4, "Ok")));
    AcceptBody twice{"s", 0, 1, {Player(4, "a"), Player(4, "b")}};
    AcceptBody tooMany{"s", 0, 1, {}};
    // One player past kMaxSessionPlayers.
    for (uint32_t id = 1; id <= kMaxSessionPlayers + 1u; ++id) tooMany.players.push_back(Player(id, ""));
    const std::vector<uint8_t> badName = {2, 0, 0xD0, 0x28};  // a lead byte without its continuation

    struct Case {
        std::function<void()> decode;
        const char* message;
    };
    const Case cases[] = {
        {[&] { DecodeJoin(withByte(join, 0, 'X')); }, "not a game session handshake"},
        {[&] { DecodeJoin(plus(join, {0})); }, "unexpected bytes"},
        {[&] {
             // One byte short of a whole join body.
             DecodeJoin({join.begin(), join.end() - 1});
         },
         "runs past the end"},
        {[&] { DecodePlayerAdded(withByte(player, 0, 0)); }, "player id is 0"},
        {[&] { DecodePlayerAdded(withByte(player, 4, 200)); }, "runs past the end"},
        {[&] { DecodeAccept(Body(EncodeAccept(twice))); }, "listed twice"},
        {[&] { DecodeAccept(Body(EncodeAccept(tooMany))); }, "too many players"},
        {[&] { DecodeCreatePlayer(plus(badName, std::vector<uint8_t>(18, 0))); }, "player name is not UTF-8"},
        {[&] {
             // The count bytes {1, 16}, read lowest byte first as Header writes, give 4097, one
             // past 4096; the fewer bytes after them still give "too long", so the limit is
             // checked before the name is read.
             DecodeCreatePlayer(plus({1, 16}, std::vector<uint8_t>(4096 + 18, 'a')));
         },
         "player name is too long"},
        {[&] { DecodeRefuse({0}); }, "unknown refusal"},
        {[&] { DecodeRefuse({9}); }, "unknown refusal"},
        {[&] {
             // Four zero bytes are an id of 0.
             DecodeIdFrame({0, 0, 0, 0});
         },
         "player id is 0"},
        {[&] {
             // Three bytes cannot hold the four-byte player id that a data body starts with.
             DecodeData({1, 0, 0});
         },
         "runs past the end"},
        {[&] { DecodeEmpty({0}); }, "unexpected bytes"},
    };
    // Each case must throw, and its message must name the fault.
    for (size_t i = 0; i < std::size(cases); ++i) {
        try {
            cases[i].decode();
            ADD_FAILURE() << "case " << i;
        } catch (const EWireFormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr(cases[i].message)) << "case " << i;
        }
    }
}

TEST(SessionDatagrams, QueriesAndAnswers) {
    const auto query = EncodeDiscoveryQuery(DiscoveryQuery{kApp, 0xCAFE});
    EXPECT_EQ(query.size(), kDiscoveryQueryBytes);
    EXPECT_EQ(DecodeDiscoveryQuery(query.data(), query.size()).nonce, 0xCAFEu);
    // A query must be exactly kDiscoveryQueryBytes long.
    EXPECT_THROW(DecodeDiscoveryQuery(query.data(), query.size() - 1), EWireFormatError);

    // A name longer than an answer holds is cut between characters, and no
    // answer outgrows the query that asked for it.
    std::string longName;
    // 700 two-byte characters make 1400 bytes, more than the answer can carry.
    for (int i = 0; i < 700; ++i) longName += "ж";
    const SessionAdvert advert{kApp, kInstance, longName, 47300, 3, 20, {}};
    const auto answer = EncodeDiscoveryAnswer(DiscoveryAnswer{0xCAFE, advert});
    EXPECT_LE(answer.size(), query.size());
    const DiscoveryAnswer back = DecodeDiscoveryAnswer(answer.data(), answer.size());
    // 1024 bytes are exactly 512 whole characters.
    EXPECT_EQ(back.session.name, longName.substr(0, 1024));
    EXPECT_EQ(back.session.port, 47300);
    EXPECT_EQ(back.session.players, 3);
    EXPECT_TRUE(back.session.instance == kInstance);

    auto noPort = answer;
    // Zeroing these two bytes leaves the answer without a port, which the decoder refuses.
    noPort[4 + 2 + 4 + 32] = noPort[4 + 2 + 4 + 33] = 0;
    EXPECT_THROW(DecodeDiscoveryAnswer(noPort.data(), noPort.size()), EWireFormatError);
    // A query is not taken as an answer.
    EXPECT_THROW(DecodeDiscoveryAnswer(query.data(), query.size()), EWireFormatError);
    // Three bytes end inside the second two-byte character, so only the first is kept.
    EXPECT_EQ(CutUtf8("жж", 3), "ж");
}

TEST(SessionDatagrams, PlayerNamesGoFirstAndTheAnswerNeverOutgrowsAQuery) {
    std::string longName;
    for (int i = 0; i < 700; ++i) longName += "ж";
    const std::string player = "Святослав_Игоревич";  // 18 characters: longer than players may be named now
    struct Case {
        const char* what;
        std::vector<std::string> players;
        size_t namesBack;
        size_t sessionNameBytes;
    };
    const Case cases[] = {
        {"twenty players leave the session name 429 bytes, cut between characters", std::vector(20, player), 20, 428},
        {"no players: the name's own limit", {}, 0, 1024},
        {"names that find no room are left out, cut ones too", std::vector(255, std::string(100, 'x')), 17, 44},
    };
    // Player names take room first; the session name gets what is left. Twenty cut names leave 429
    // bytes, which becomes 428 so that no two-byte character is split.
    for (const Case& c : cases) {
        SessionAdvert advert{kApp, kInstance, longName, 47300, 3, 20, {}};
        advert.playerNames = c.players;
        const auto answer = EncodeDiscoveryAnswer(DiscoveryAnswer{1, advert});
        EXPECT_LE(answer.size(), kDiscoveryQueryBytes) << c.what;
        const DiscoveryAnswer back = DecodeDiscoveryAnswer(answer.data(), answer.size());
        EXPECT_EQ(back.session.name, longName.substr(0, c.sessionNameBytes)) << c.what;
        ASSERT_EQ(back.session.playerNames.size(), c.namesBack) << c.what;
        for (const std::string& name : back.session.playerNames)
            EXPECT_EQ(name, CutUtf8(c.players.front(), kAdvertPlayerNameBytes)) << c.what;
    }

    SessionAdvert advert{kApp, kInstance, "Марволт", 47300, 1, 20, {"Anna"}};
    auto answer = EncodeDiscoveryAnswer(DiscoveryAnswer{1, advert});
    auto moreNamesThanSent = answer;
    moreNamesThanSent[answer.size() - 6] = 2;  // the count in front of "Anna"
    // A count of 2 claims a name that is not there.
    EXPECT_THROW(DecodeDiscoveryAnswer(moreNamesThanSent.data(), moreNamesThanSent.size()), EWireFormatError);
    // The zero byte added makes it one byte longer than a query, and it is refused for that alone.
    answer.resize(kDiscoveryQueryBytes + 1);
    EXPECT_THROW(DecodeDiscoveryAnswer(answer.data(), answer.size()), EWireFormatError) << "larger than a query";
}

// Another version's query gets the magic and this version back; a joiner
// reads the version from that answer, or from any answer of another version.
TEST(SessionDatagrams, AnotherVersionIsToldByMagicAndVersionAlone) {
    const auto versionAnswer = EncodeVersionAnswer();
    ASSERT_EQ(versionAnswer.size(), kVersionAnswerBytes);
    // An answer of this version is not another version.
    EXPECT_EQ(AnswerOfAnotherVersion(versionAnswer.data(), versionAnswer.size()), std::nullopt) << "our own version";

    // The version sits in bytes 4 and 5, lowest byte first.
    const auto withVersion = [](std::vector<uint8_t> datagram, uint16_t version) {
        datagram[4] = static_cast<uint8_t>(version);
        datagram[5] = static_cast<uint8_t>(version >> 8);
        return datagram;
    };
    const auto query = EncodeDiscoveryQuery(DiscoveryQuery{kApp, 7});
    const auto answer =
        EncodeDiscoveryAnswer(DiscoveryAnswer{7, SessionAdvert{kApp, kApp, "Марволт", 47300, 1, 20, {}}});
    const uint16_t older = kSessionProtocolVersion - 1;
    const struct {
        const char* what;
        std::vector<uint8_t> datagram;
        std::optional<uint16_t> query, answer;
    } cases[] = {
        {"this version's query", query, std::nullopt, std::nullopt},
        {"an older query", withVersion(query, older), older, std::nullopt},
        {"a newer query", withVersion(query, 0x1234), 0x1234, std::nullopt},
        {"a query cut to magic and version", withVersion({query.begin(), query.begin() + 6}, older), older,
         std::nullopt},
        {"this version's answer", answer, std::nullopt, std::nullopt},
        {"an older answer", withVersion(answer, older), std::nullopt, older},
        {"an older version answer", withVersion(versionAnswer, older), std::nullopt, older},
    };
    // Each detector reports only its own kind of datagram: a query never reads as an answer, nor
    // an answer as a query.
    for (const auto& c : cases) {
        EXPECT_EQ(QueryOfAnotherVersion(c.datagram.data(), c.datagram.size()), c.query) << c.what;
        EXPECT_EQ(AnswerOfAnotherVersion(c.datagram.data(), c.datagram.size()), c.answer) << c.what;
    }
    const auto tooShort = withVersion(versionAnswer, older);
    // One byte short of a version answer gives nothing.
    EXPECT_EQ(AnswerOfAnotherVersion(tooShort.data(), kVersionAnswerBytes - 1), std::nullopt) << "version cut";
    std::vector<uint8_t> tooLong = withVersion(query, older);
    tooLong.push_back(0);
    // A query one byte longer than a query may be is not taken as another version.
    EXPECT_EQ(QueryOfAnotherVersion(tooLong.data(), tooLong.size()), std::nullopt) << "larger than a query";
}

}  // namespace
}  // namespace mv
