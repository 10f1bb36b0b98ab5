// Peers that break the session's rules: the host drops them with a warning
// and goes on; a peer never speaks as anybody but its own player.
#include <gmock/gmock.h>

#include "net/peer_session.h"
#include "net_test_support.h"

namespace mv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class UntrustedPeerTest : public InProcessTest {
protected:
    void SetUp() override {
        InProcessTest::SetUp();
        host = Host("Anna");
        boris = Joiner("Boris");
        host->Take();
        boris->Take();
        session = network.CreateTransport()->EnumSessions(TGUID{}).at(0);
    }

    std::unique_ptr<TestPeer> host, boris;
    FoundSession session;
};

TEST_F(UntrustedPeerTest, RuleBreakersAreDroppedAndTheSessionGoesOn) {
    const auto join = JoinFrame(session);
    const auto joined = join + CreateFrame("Mallory");
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        const char* warning;
    };
    const Case cases[] = {
        // clang-format off
        {"unknown kind", Bytes({1, 0, 0, 0, 99}), "unknown frame kind 99"},
        {"empty frame", Bytes({0, 0, 0, 0, 13}), "declares 0 bytes"},
        {"data before joining", EncodeData(FrameKind::Send, 0, Bytes({1, 2, 3, 4}).data(), 4), "kind 9 not expected now"},
        {"huge handshake", Bytes({0x10, 0x27, 0, 0, 1}), "declares 10000 bytes"},
        {"foreign handshake", Bytes({39, 0, 0, 0, 1}) + std::vector<uint8_t>(38, 'x'), "not a game session handshake"},
        {"player before joining", CreateFrame("Mallory"), "kind 5 not expected now"},
        {"name that is not UTF-8", join + Bytes({22, 0, 0, 0, 5, 1, 0, 0xFF}) + std::vector<uint8_t>(18, 0), "player name is not UTF-8"},
        {"a second player", joined + CreateFrame("Eve"), "kind 5 not expected now"},
        {"speaking as the host relays", joined + EncodeData(FrameKind::Deliver, 1, Bytes({1, 0, 0, 0}).data(), 4), "kind 10 not expected now"},
        {"short addressee", joined + Bytes({3, 0, 0, 0, 9, 0, 0}), "runs past the end"},
        // clang-format on
    };
    for (const Case& c : cases) {
        RawPeer raw(network, session);
        network.Settle();
        raw.Send(c.stream);
        network.Settle();
        EXPECT_TRUE(raw.closed) << c.what;
        ASSERT_FALSE(host->warnings.empty()) << c.what;
        EXPECT_THAT(host->warnings.back(), HasSubstr(c.warning)) << c.what;
        host->warnings.clear();
    }
    // Anybody who got as far as a player was seen to come and go; the others were never seen.
    EXPECT_THAT(host->Take(), ElementsAre("add Mallory", "delete Mallory", "add Mallory", "delete Mallory",
                                          "add Mallory", "delete Mallory"));
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna", "Boris"));
    boris->Take();
    boris->Send(0, "still fine");
    network.Settle();
    EXPECT_THAT(host->Take(), ElementsAre("from Boris: still fine"));
}

TEST_F(UntrustedPeerTest, APeerSpeaksOnlyAsItsOwnPlayer) {
    RawPeer raw(network, session);
    network.Settle();
    raw.Send(JoinFrame(session) + CreateFrame("Mallory"));
    network.Settle();
    ASSERT_EQ(raw.frames.size(), 2u);
    EXPECT_EQ(raw.frames[0].kind, FrameKind::Accept);
    const uint32_t mallory = DecodePlayerCreated(raw.frames[1].body).id;
    host->Take();
    boris->Take();

    // Whatever the bytes say, the host names the link's own player as the sender.
    const std::string text = "I am Boris";
    raw.Send(EncodeData(FrameKind::Send, host->Id(), reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    network.Settle();
    EXPECT_THAT(host->Take(), ElementsAre("from Mallory: I am Boris"));
    EXPECT_EQ(host->net.Players().FindByID(mallory).Name, "Mallory");

    // Blocks too short to carry a kind are nobody's business.
    raw.Send(EncodeData(FrameKind::Send, 0, reinterpret_cast<const uint8_t*>("ab"), 2));
    network.Settle();
    EXPECT_THAT(host->Take(), IsEmpty());
    EXPECT_THAT(boris->Take(), IsEmpty());

    // Nor can it take another player's place when a new host waits for the others.
    RawPeer impostor(network, session);
    network.Settle();
    Secret guess{};
    impostor.Send(
        EncodeRejoin(RejoinBody{kSessionProtocolVersion, kGameApp, session.advert.instance, boris->Id(), guess, 0}));
    network.Settle();
    ASSERT_EQ(impostor.frames.size(), 1u);
    EXPECT_EQ(DecodeRefuse(impostor.frames[0].body), RefuseReason::RejoinRefused);
    EXPECT_TRUE(impostor.closed);
    EXPECT_THAT(boris->Take(), IsEmpty());
}

// While a new host waits for the players to come back, a place held for one
// goes only to whoever has that player's secret.
TEST_F(InProcessTest, ANewHostGivesAnAwaitedPlaceOnlyForItsSecret) {
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    auto vera = Joiner("Vera");
    const uint32_t borisId = boris->Id();
    host->net.Close();
    boris.reset();  // gone before he can come back: his place is held
    network.Settle();
    ASSERT_TRUE(vera->net.IsHost());
    vera->Take();

    const FoundSession session = TheSession();
    RawPeer impostor(network, session);
    network.Settle();
    impostor.Send(
        EncodeRejoin(RejoinBody{kSessionProtocolVersion, kGameApp, session.advert.instance, borisId, Secret{}, 0}));
    network.Settle();
    ASSERT_FALSE(impostor.frames.empty());
    ASSERT_EQ(impostor.frames.back().kind, FrameKind::Refuse);  // after the new host's greeting
    EXPECT_EQ(DecodeRefuse(impostor.frames.back().body), RefuseReason::RejoinRefused);
    EXPECT_TRUE(impostor.closed);
    EXPECT_THAT(vera->Take(), IsEmpty());
}

// The host relays others' messages; one it says comes from the joiner itself is a lie.
TEST_F(InProcessTest, AMessageRelayedAsTheReceiversOwnIsDropped) {
    FakeHost fake(network, "Fake", [](FakeHost& host, const uint8_t* data, size_t) {
        if (data[4] == uint8_t(FrameKind::Join)) {
            PlayerRecord first;
            first.id = 1;
            first.name = "Anna";
            host.link->Send(EncodeAccept(AcceptBody{"Fake", 0, 1, {first}}));
        } else {
            host.link->Send(EncodePlayerCreated(PlayerCreatedBody{2, 0}));
        }
    });
    auto boris = MakePeer();
    boris->net.SetProviderName("In-process");
    boris->net.OpenSession(false, "Fake", "Boris");
    ASSERT_EQ(boris->Id(), 2u);
    boris->Take();
    for (const uint32_t from : {2u, 1u}) {
        const std::string text = from == 1 ? "from the host" : "from yourself";
        fake.link->Send(
            EncodeData(FrameKind::Deliver, from, reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    network.Settle();
    EXPECT_THAT(boris->Take(), ElementsAre("from Anna: from the host"));
    EXPECT_THAT(boris->warnings, ElementsAre(HasSubstr("unknown player 2")));
}

TEST_F(UntrustedPeerTest, JoinsOfTheWrongKindAreRefused) {
    struct Case {
        JoinBody join;
        RefuseReason reason;
    };
    const Case cases[] = {
        {JoinBody{1, kGameApp, session.advert.instance}, RefuseReason::BadVersion},  // an older program
        {JoinBody{kSessionProtocolVersion + 1, kGameApp, session.advert.instance}, RefuseReason::BadVersion},
        {JoinBody{kSessionProtocolVersion, TGUID{}, session.advert.instance}, RefuseReason::WrongApplication},
        {JoinBody{kSessionProtocolVersion, kGameApp, kGameApp}, RefuseReason::NoSuchSession},
    };
    for (const Case& c : cases) {
        RawPeer raw(network, session);
        network.Settle();
        raw.Send(EncodeJoin(c.join));
        network.Settle();
        ASSERT_EQ(raw.frames.size(), 1u);
        EXPECT_EQ(DecodeRefuse(raw.frames[0].body), c.reason);
        EXPECT_TRUE(raw.closed);
    }
    EXPECT_THAT(host->Take(), IsEmpty());
}

TEST_F(InProcessTest, APeerThatNeverSaysWhoItIsIsDropped) {
    network.timings.handshakeMs = 30;
    auto host = Host("Anna");
    RawPeer silent(network, network.CreateTransport()->EnumSessions(TGUID{}).at(0));
    ASSERT_TRUE(ProcessEventsUntil([&] {
        network.DeliverAll();
        return silent.closed;
    }));
    ASSERT_FALSE(host->warnings.empty());
    EXPECT_THAT(host->warnings.back(), HasSubstr("no player made in time"));
}

// A host that answers a join with a list it cannot have made.
TEST_F(InProcessTest, AMalformedAnswerFromTheHostFailsTheJoin) {
    FakeHost fake(network, "Fake", [](FakeHost& host, const uint8_t*, size_t) {
        PlayerRecord twice;
        twice.id = 4;
        host.link->Send(EncodeAccept(AcceptBody{"Fake", 0, 4, {twice, twice}}));
    });

    auto boris = MakePeer();
    boris->net.SetProviderName("In-process");
    try {
        boris->net.OpenSession(false, "Fake", "Boris");
        ADD_FAILURE();
    } catch (const ENetPlayError& e) {
        EXPECT_STREQ(e.what(), "Не удалось войти в игру «Fake».");
    }
    ASSERT_FALSE(boris->warnings.empty());
    EXPECT_THAT(boris->warnings.front(), HasSubstr("player id listed twice"));
    EXPECT_FALSE(boris->net.Opened());
}

}  // namespace
}  // namespace mv::test
