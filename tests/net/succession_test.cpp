// Who takes over when the host goes: the last player to join whose contact
// works, tried in order, so that one member with a bad contact cannot end the
// session for everybody.
#include <gmock/gmock.h>

#include "net/peer_session.h"
#include "net_test_support.h"

namespace mv::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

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

}  // namespace
}  // namespace mv::test
