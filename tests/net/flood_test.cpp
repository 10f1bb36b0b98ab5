// Peers that flood the host or stop reading: what the host holds for them
// stays bounded, they are dropped, and the others keep being served.
#include <gmock/gmock.h>

#include "net/peer_session.h"
#include "net_test_support.h"

namespace mv::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FloodTest : public InProcessTest {
protected:
    void SetUp() override {
        InProcessTest::SetUp();
        network.limits.maxUnsentBytes = kCap;
        host = Host("Anna");
        boris = Joiner("Boris");
        session = network.CreateTransport()->EnumSessions(TGUID{}).at(0);
    }

    static constexpr size_t kCap = 256 * 1024;
    std::unique_ptr<TestPeer> host, boris;
    FoundSession session;
};

// A member that stops reading while messages for it keep coming, whether it
// sends them to itself or somebody else sends to everybody.
TEST_F(FloodTest, AMemberThatStopsReadingIsDroppedAtTheCap) {
    const std::string block(64 * 1024, 'x');
    for (const bool toItself : {true, false}) {
        RawPeer mallory(network, session);
        const uint32_t id = mallory.JoinAs(network, session, toItself ? "Mallory" : "Eve");
        ASSERT_NE(id, 0u);
        mallory.link->SetReading(false);
        network.ResetPeakHeldBytes();
        host->warnings.clear();
        for (int i = 0; i < 64; ++i) {
            if (toItself)
                mallory.Send(SendFrame(id, block));
            else
                boris->Send(0, block);
            network.Settle();
        }
        EXPECT_TRUE(mallory.closed);
        EXPECT_THAT(host->warnings, Contains(HasSubstr("takes too little of what it is sent")));
        // 4 MiB went out; the host kept at most a cap's worth for the deaf member.
        EXPECT_LE(network.PeakHeldBytes(), kCap + 2 * (block.size() + 64));
        EXPECT_EQ(network.HeldBytes(), 0u);
    }
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna", "Boris"));
    boris->Take();
    host->Send(boris->Id(), "still here");
    network.Settle();
    EXPECT_THAT(boris->Take(), ElementsAre("from Anna: still here"));
}

// Thousands of tiny frames in one piece do not keep the host from the others.
TEST_F(FloodTest, AFloodOfTinyFramesTakesItsTurnWithTheOthers) {
    RawPeer mallory(network, session);
    ASSERT_NE(mallory.JoinAs(network, session, "Mallory"), 0u);
    host->Take();
    std::vector<uint8_t> flood;
    const int count = 20 * network.limits.framesPerTurn;
    const auto ping = SendFrame(host->Id(), "ping");
    for (int i = 0; i < count; ++i) flood.insert(flood.end(), ping.begin(), ping.end());
    mallory.Send(flood);
    boris->Send(host->Id(), "hello");
    network.Settle();
    const auto events = host->Take();
    ASSERT_EQ(events.size(), size_t(count) + 1);
    const auto hello = std::find(events.begin(), events.end(), "from Boris: hello");
    ASSERT_NE(hello, events.end());
    EXPECT_LE(hello - events.begin(), network.limits.framesPerTurn);
    EXPECT_EQ(std::count(events.begin(), events.end(), "from Mallory: ping"), count);
}

// A frame that has begun but never ends is not kept for ever.
TEST_F(InProcessTest, AFrameThatNeverEndsIsDropped) {
    network.timings.partialFrameMs = 20;
    network.limits.slowestFrameBytesPerSecond = 1u << 30;
    auto host = Host("Anna");
    const FoundSession session = network.CreateTransport()->EnumSessions(TGUID{}).at(0);
    RawPeer mallory(network, session);
    ASSERT_NE(mallory.JoinAs(network, session, "Mallory"), 0u);
    const auto frame = SendFrame(host->Id(), std::string(100000, 'x'));
    mallory.Send(std::vector<uint8_t>(frame.begin(), frame.end() - 1));
    ASSERT_TRUE(ProcessEventsUntil([&] {
        network.DeliverAll();
        return mallory.closed;
    }));
    network.Settle();
    EXPECT_THAT(host->warnings, Contains(HasSubstr("a frame took too long to arrive")));
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna"));
}

}  // namespace
}  // namespace mv::test
