// Peers that flood the host or stop reading: what the host holds for them
// stays bounded, they are dropped, and the others keep being served.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QTimer>

#include <map>

#include "net/peer_session.h"
#include "net_test_support.h"
#include "paced_transport.h"

namespace mv::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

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
// sends them to itself or somebody else sends to everybody. The cap here is
// below the bound at which the host holds senders back, as when messages come
// faster than a member that keeps no pace can be noticed.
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
        // Told so after what it had already taken, and nothing else for it was kept.
        ASSERT_FALSE(mallory.frames.empty());
        EXPECT_EQ(mallory.frames.back().kind, FrameKind::Dropped);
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

// While more of a sender's messages than the bound wait at a member, the host
// reads the sender no further: the rest waits on the sender's side, and goes
// on, in order, as the member takes what waits for him.
TEST_F(InProcessTest, ASenderIsReadNoFurtherWhileHisMessagesWaitAtAnother) {
    constexpr size_t kHold = 256 * 1024;
    network.limits.relayHoldBytes = kHold;
    network.limits.maxUnsentBytes = 4u << 20;
    auto host = Host("Anna");
    const FoundSession session = TheSession();
    RawPeer boris(network, session), vera(network, session);
    ASSERT_NE(boris.JoinAs(network, session, "Boris"), 0u);
    ASSERT_NE(vera.JoinAs(network, session, "Vera"), 0u);
    vera.link->SetReading(false);
    vera.frames.clear();
    const std::string block(64 * 1024, 'x');
    size_t sent = 0;
    for (int i = 0; i < 64; ++i) {
        const auto frame = SendFrame(0, block + std::to_string(i));
        boris.Send(frame);
        sent += frame.size();
    }
    network.Settle();
    const size_t waitingAtBoris = boris.link->UnsentBytes();
    EXPECT_GT(waitingAtBoris, sent - 2 * kHold);
    EXPECT_LE(network.HeldBytes() - waitingAtBoris, kHold + 2 * (block.size() + 64));

    vera.link->SetReading(true);
    network.Settle();
    EXPECT_FALSE(vera.closed);
    EXPECT_FALSE(boris.closed);
    ASSERT_EQ(vera.frames.size(), 64u);
    for (int i = 0; i < 64; ++i) {
        const DataBody data = DecodeData(vera.frames[i].body);
        EXPECT_EQ(std::string(data.payload.begin() + block.size(), data.payload.end()), std::to_string(i));
    }
    EXPECT_EQ(network.HeldBytes(), 0u);
    EXPECT_THAT(host->warnings, IsEmpty());
}

// Over real sockets, with the others reading at a normal pace: a member who
// floods everybody, or who stops reading, is dropped and told so; the others
// stay, hear every line the host took, and none of them takes over.
class LoopbackFloodTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        options.limits.relayHoldBytes = 1u << 20;
        options.limits.maxUnsentBytes = 4u << 20;
        options.timings.paceWindowMs = 500;
        options.timings.floodDropMs = 3000;
        host = Host("Anna");
        reading->bytesPerSecond = 8u << 20;
        boris = LoopbackPeer(PacedTcpIpProvider(options, reading), "Boris", false);
        vera = LoopbackPeer(PacedTcpIpProvider(options, reading), "Vera", false);
    }

    std::vector<TestPeer*> Honest() { return {host.get(), boris.get(), vera.get()}; }
    void AwaitMallory() {
        ASSERT_TRUE(ProcessEventsUntil([&] {
            return vera->PlayerNames().size() == 4 && boris->PlayerNames().size() == 4 && host->PlayerNames().size() == 4;
        }));
        for (TestPeer* peer : Honest()) peer->Take();
    }
    // Counts the lines each honest member heard from `sender`, and keeps the other events.
    void Listen(const std::string& sender) {
        for (TestPeer* peer : Honest())
            for (std::string& event : peer->Take()) {
                if (event.rfind("from " + sender + ": ", 0) == 0)
                    ++heard[peer];
                else
                    events[peer].push_back(std::move(event));
            }
    }
    // Once Mallory is gone, each of `listeners` has heard `lines`, and each
    // honest member has seen Mallory leave and nothing else.
    void ExpectTheOthersStayed(const std::string& sender, const std::vector<TestPeer*>& listeners, int lines) {
        ASSERT_TRUE(ProcessEventsUntil([&] {
            Listen(sender);
            for (TestPeer* peer : Honest())
                if (events[peer].empty()) return false;
            for (TestPeer* peer : listeners)
                if (heard[peer] < lines) return false;
            return true;
        }));
        for (TestPeer* peer : Honest()) {
            EXPECT_THAT(events[peer], ElementsAre("delete Mallory"));
            EXPECT_THAT(peer->PlayerNames(), UnorderedElementsAre("Anna", "Boris", "Vera"));
        }
        for (TestPeer* peer : {boris.get(), vera.get()}) {
            EXPECT_FALSE(peer->net.IsHost());
            EXPECT_THAT(peer->warnings, IsEmpty());
        }
        boris->Send(vera->Id(), "still here");
        ASSERT_TRUE(ProcessEventsUntil([&] {
            return std::find(vera->events.begin(), vera->events.end(), "from Boris: still here") != vera->events.end();
        }));
    }

    std::shared_ptr<PacedLinks> reading = std::make_shared<PacedLinks>();
    std::unique_ptr<TestPeer> host, boris, vera;
    std::map<TestPeer*, int> heard;
    std::map<TestPeer*, std::vector<std::string>> events;
};

// 60,000-character chat lines to everybody as fast as TCP takes them, from a
// member who could host the session himself.
TEST_F(LoopbackFloodTest, AFlooderIsSlowedToTheOthersPaceThenDroppedAndTold) {
    const auto own = std::make_shared<PacedLinks>();
    auto mallory = LoopbackPeer(PacedTcpIpProvider(options, own), "Mallory", false);
    AwaitMallory();
    const std::string line(60000, 'x');
    const auto lost = [&] { return std::count(mallory->events.begin(), mallory->events.end(), "lost") != 0; };
    QElapsedTimer flooding;
    flooding.start();
    ASSERT_TRUE(ProcessEventsUntil([&] {
        for (int i = 0; i < 64 && !lost() && !own->links.empty() && own->links.back()->UnsentBytes() < (1u << 20); ++i)
            mallory->Send(0, line);
        Listen("Mallory");
        return lost();
    }, 30000));
    // Held back first, dropped only once his lines kept waiting for the flood time.
    EXPECT_GE(flooding.elapsed(), options.timings.floodDropMs);
    EXPECT_THAT(host->warnings, Contains(HasSubstr("its messages kept waiting at the others too long")));
    EXPECT_THAT(mallory->warnings, Contains(HasSubstr("removed from the session")));
    EXPECT_FALSE(mallory->net.IsHost());
    // Slowed, not stopped: whatever the host took reaches both others.
    Listen("Mallory");
    EXPECT_GT(heard[host.get()], 50);
    ExpectTheOthersStayed("Mallory", {boris.get(), vera.get()}, heard[host.get()]);
    EXPECT_FALSE(mallory->net.IsHost());
}

// A member who does not read holds nobody back for long: once he keeps no
// pace, Boris's lines are read again and pile up for him until the output limit.
TEST_F(LoopbackFloodTest, AMemberWhoDoesNotReadIsDroppedAtTheCapNotTheOnesSendingToHim) {
    auto transport = TcpIpProvider(options).createTransport(TNetPlayTCPIPSetting{true, "127.0.0.1", 0});
    const FoundSession session = transport->EnumSessions(kGameApp).at(0);
    RawPeer mallory(std::move(transport), session);
    mallory.Send(JoinFrame(session) + CreateFrame("Mallory"));
    AwaitMallory();
    mallory.link->SetReading(false);
    const std::string line(60000, 'y');
    int sent = 0;
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout, [&] {
        boris->Send(0, line);
        ++sent;
    });
    sender.start(20);
    ASSERT_TRUE(ProcessEventsUntil([&] {
        Listen("Boris");
        return !host->warnings.empty();
    }, 30000));
    sender.stop();
    EXPECT_THAT(host->warnings, ElementsAre(HasSubstr("takes too little of what it is sent")));
    // Had he read on, he would have learnt it after what the network already held for him.
    mallory.link->SetReading(true);
    ASSERT_TRUE(ProcessEventsUntil([&] { return mallory.closed; }));
    EXPECT_EQ(mallory.frames.back().kind, FrameKind::Dropped);
    ExpectTheOthersStayed("Boris", {host.get(), vera.get()}, sent);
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
