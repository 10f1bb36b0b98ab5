// Who takes over when the host goes: the last player to join whose contact
// works, tried in order, so that one member with a bad contact cannot end the
// session for everybody.
#include <gmock/gmock.h>

#include "net/address_scope.h"
#include "net/peer_session.h"
#include "net_test_support.h"

namespace mv::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(AddressScope, ContactsFurtherInThanTheSessionAreOutOfScope) {
    const struct {
        const char* session;
        const char* contact;
        bool within;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", true},    // all on one computer
        {"127.0.0.1", "192.168.1.7", true},  // a session here may send on to the network
        {"192.168.1.5", "10.1.2.3", true},
        {"192.168.1.5", "203.0.113.9", true},
        {"192.168.1.5", "127.0.0.1", false},  // a host on the network into this computer
        {"203.0.113.5", "198.51.100.7", true},
        {"203.0.113.5", "127.0.0.5", false},  // an Internet host into this computer ...
        {"203.0.113.5", "::1", false},
        {"203.0.113.5", "::ffff:192.168.0.1", false},  // ... or its network
        {"203.0.113.5", "172.20.0.1", false},
        {"203.0.113.5", "169.254.3.3", false},
        {"203.0.113.5", "100.64.0.1", false},
        {"203.0.113.5", "fd00::1", false},
        {"203.0.113.5", "fe80::1", false},
        {"127.0.0.1", "0.0.0.0", false},  // reaches this computer, named as no one peer
        {"127.0.0.1", "::", false},
        {"127.0.0.1", "224.0.0.1", false},
        {"127.0.0.1", "255.255.255.255", false},
        {"in-process", "far-away", true},  // names that are not addresses lie outside
        {"in-process", "127.0.0.1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WithinScope(c.session, c.contact), c.within) << c.session << " " << c.contact;
}

TEST_F(InProcessTest, ABadContactIsPassedOver) {
    enum class Contact { NotServed, GoneLater, Silent };
    struct Case {
        const char* what;
        Contact contact;
        bool joinsFirst;
    };
    const Case cases[] = {
        {"a port nobody serves, cleared at joining", Contact::NotServed, true},
        {"a listener gone by the time the host leaves", Contact::GoneLater, false},
        {"a listener that takes links and never answers", Contact::Silent, false},
    };
    network.timings.successorMs = 30;
    for (const Case& c : cases) {
        auto host = Host("Anna");
        const FoundSession session = TheSession();
        RawPeer mallory(network, session);
        auto listener = mallory.transport->Listen("", false);
        std::vector<std::unique_ptr<ILink>> held;
        listener->SetOnAccept([&](std::unique_ptr<ILink> link) { held.push_back(std::move(link)); });
        const uint16_t port = c.contact == Contact::NotServed ? uint16_t(listener->Port() + 100) : listener->Port();
        auto malloryJoins = [&] {
            network.Settle();
            mallory.Send(JoinFrame(session) + CreateFrame("Mallory", port));
            network.Settle();
        };
        if (c.joinsFirst) malloryJoins();
        auto boris = Joiner("Boris");
        auto vera = Joiner("Vera");
        if (!c.joinsFirst) malloryJoins();
        if (c.contact == Contact::GoneLater) listener.reset();
        EXPECT_EQ(host->net.SuccessorID(), c.joinsFirst ? vera->Id() : vera->Id() + 1) << c.what;

        host->net.Close();
        auto settled = [&](const std::function<bool()>& done) {
            return ProcessEventsUntil([&] {
                network.Settle();
                return done();
            });
        };
        ASSERT_TRUE(settled([&] { return vera->net.IsHost(); })) << c.what;
        boris->Send(vera->Id(), "still here");  // held while Boris finds the new host
        ASSERT_TRUE(settled([&] {
            const auto& got = vera->events;
            return std::find(got.begin(), got.end(), "from Boris: still here") != got.end();
        })) << c.what;
        EXPECT_THAT(boris->Take(), Not(Contains("lost"))) << c.what;
        if (!c.joinsFirst) {
            EXPECT_THAT(boris->warnings, Contains(HasSubstr("does not take over"))) << c.what;
        }
    }
}

// A player coming back to the new host holds his own place: the list he is
// taken back with may fill the session, with somebody the new host let in meanwhile.
TEST_F(InProcessTest, AComebackTakesItsOwnPlaceInAFullSession) {
    const auto record = [](uint32_t id, const char* name, uint16_t contactPort = 0) {
        PlayerRecord player;
        player.id = id;
        player.name = name;
        if (contactPort != 0) player.contactHost = kInProcessHost;
        player.contactPort = contactPort;
        return player;
    };
    FakeHost vera(network, "Vera's", [&](FakeHost& host, const uint8_t* data, size_t) {
        if (data[4] == uint8_t(FrameKind::Rejoin))
            host.link->Send(
                EncodeAccept(AcceptBody{"Marvolt", 3, 3, {record(2, "Boris"), record(3, "Vera"), record(4, "Gleb")}}));
    });
    const uint16_t veraPort = vera.listener->Port();
    FakeHost anna(network, "Marvolt", [&](FakeHost& host, const uint8_t* data, size_t) {
        if (data[4] == uint8_t(FrameKind::Join)) {
            host.link->Send(
                EncodeAccept(AcceptBody{"Marvolt", 3, 1, {record(1, "Anna"), record(3, "Vera", veraPort)}}));
        } else {
            host.link->Send(EncodePlayerCreated(PlayerCreatedBody{2, 0}));
        }
    });
    auto boris = MakePeer();
    boris->net.SetProviderName("In-process");
    boris->net.OpenSession(false, "Marvolt", "Boris");
    network.Settle();
    boris->Take();

    anna.link->Close();
    ASSERT_TRUE(ProcessEventsUntil([&] {
        network.Settle();
        return vera.link != nullptr;
    }));
    vera.link->Send(EncodeEmpty(FrameKind::Ping));  // as a new host greets those who come back
    network.Settle();
    EXPECT_THAT(boris->Take(), ElementsAre("delete Anna", "add Gleb"));
    EXPECT_EQ(boris->net.SessionHostID(), 3u);
    EXPECT_THAT(boris->warnings, ::testing::IsEmpty());
}

// A host that lists a crowd of made-up players with contacts: on the Internet
// beside it (listeners that take links and never speak), in the joiner's own
// computer and network, and nowhere at all. When it goes, the joiner tries a
// few, never reaches in, hands no secret to one that has not spoken as a new
// host, and gives the session up soon.
TEST_F(InProcessTest, AHostilesListOfSuccessorsCostsLittleAndRevealsNothing) {
    network.timings.successorMs = 40;
    struct Computer {
        std::unique_ptr<ISessionTransport> transport;
        std::unique_ptr<IListener> listener;
        std::vector<std::unique_ptr<ILink>> reached;
        bool inner = false;  // in the joiner's own computer or network
        size_t heard = 0;
    };
    std::vector<std::unique_ptr<Computer>> computers;
    AcceptBody accept{"Marvolt", 0, 1, {}};
    PlayerRecord fake;
    fake.id = 1;
    fake.name = "Mallory";
    accept.players.push_back(fake);
    const std::vector<std::string> inner{"127.0.0.1", "192.168.1.20", "10.0.0.9", "0.0.0.0", "224.0.0.1"};
    for (uint32_t id = 3; id <= 255; ++id) {
        auto computer = std::make_unique<Computer>();
        const bool in = id % 4 == 0;
        computer->inner = in;
        computer->transport = network.CreateTransport(in ? inner[id % inner.size()] : "far-" + std::to_string(id));
        computer->listener = computer->transport->Listen("", false);
        Computer* c = computer.get();
        computer->listener->SetOnAccept([c](std::unique_ptr<ILink> link) {
            ILink::Events events;
            events.received = [c](const uint8_t*, size_t size) { c->heard += size; };
            link->SetEvents(std::move(events));
            c->reached.push_back(std::move(link));
        });
        fake.id = id;
        fake.name = "P" + std::to_string(id);
        fake.contactHost = in ? inner[id % inner.size()] : "far-" + std::to_string(id);
        fake.contactPort = computer->listener->Port();
        accept.players.push_back(fake);
        computers.push_back(std::move(computer));
    }
    FakeHost host(network, "Marvolt", [&](FakeHost& h, const uint8_t* data, size_t) {
        if (data[4] == uint8_t(FrameKind::Join))
            h.link->Send(EncodeAccept(accept));
        else
            h.link->Send(EncodePlayerCreated(PlayerCreatedBody{2, 0}));
    });
    auto boris = MakePeer();
    boris->net.SetProviderName("In-process");
    boris->net.OpenSession(false, "Marvolt", "Boris");
    boris->Take();

    host.link->Close();
    ASSERT_TRUE(ProcessEventsUntil([&] {
        network.Settle();
        return !boris->net.Opened();
    }));
    EXPECT_THAT(boris->Take(), Contains("lost"));
    size_t tried = 0;
    for (const auto& c : computers) {
        tried += c->reached.size();
        EXPECT_EQ(c->heard, 0u);
        if (c->inner) {
            EXPECT_THAT(c->reached, ::testing::IsEmpty());
        }
    }
    EXPECT_EQ(tried, 8u);
}

}  // namespace
}  // namespace mv::test
