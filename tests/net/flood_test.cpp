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

// A member that stops reading while messages for it keep coming: from the
// host, whose own messages hold nobody back, or from herself, the one sender
// whose messages fill her output. The cap here is below the bound at which
// the host holds senders back, as when messages come faster than that is noticed.
TEST_F(FloodTest, AMemberThatStopsReadingIsDroppedAtTheCap) {
    const std::string block(64 * 1024, 'x');
    const struct {
        bool toItself;
        const char* warning;
    } cases[] = {{false, "takes too little of what it is sent"}, {true, "its messages filled a player's output"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        RawPeer mallory(network, session);
        const uint32_t id = mallory.JoinAs(network, session, c.toItself ? "Mallory" : "Eve");
        ASSERT_NE(id, 0u);
        mallory.link->SetReading(false);
        network.ResetPeakHeldBytes();
        host->warnings.clear();
        for (int i = 0; i < 64; ++i) {
            if (c.toItself)
                mallory.Send(SendFrame(id, block));
            else
                host->Send(0, block);
            network.Settle();
        }
        EXPECT_TRUE(mallory.closed);
        EXPECT_THAT(host->warnings, Contains(HasSubstr(c.warning)));
        // Told so after what it had already taken, and nothing else for it was kept.
        ASSERT_FALSE(mallory.frames.empty());
        EXPECT_EQ(mallory.frames.back().kind, FrameKind::Dropped);
        // 4 MiB went out; the host kept at most a cap's worth for the deaf member.
        EXPECT_LE(network.PeakHeldBytes(), kCap + 2 * (block.size() + 64));
        EXPECT_EQ(network.HeldBytes(), 0u);
        boris->Take();
    }
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna", "Boris"));
    host->Send(boris->Id(), "still here");
    network.Settle();
    EXPECT_THAT(boris->Take(), ElementsAre("from Anna: still here"));
}

// A member who is sent more than her output holds while she is not reading:
// the player with most of it waiting there is dropped, and what of his had
// not gone out to her is thrown away; she stays, and so does what another
// player sent her.
TEST_F(FloodTest, AtTheCapTheBiggestSenderGoesNotTheMemberHeSendsTo) {
    RawPeer vera(network, session), mallory(network, session);
    const uint32_t veraId = vera.JoinAs(network, session, "Vera");
    ASSERT_NE(mallory.JoinAs(network, session, "Mallory"), 0u);
    vera.link->SetReading(false);
    vera.frames.clear();
    boris->Send(veraId, "hello");
    const std::string block(64 * 1024, 'x');
    for (int i = 0; i < 8; ++i) {
        mallory.Send(SendFrame(veraId, block));
        network.Settle();
    }
    EXPECT_TRUE(mallory.closed);
    EXPECT_THAT(host->warnings, ElementsAre(HasSubstr("its messages filled a player's output")));
    vera.link->SetReading(true);
    network.Settle();
    EXPECT_FALSE(vera.closed);
    std::vector<std::string> delivered;
    for (const Frame& frame : vera.frames)
        if (frame.kind == FrameKind::Deliver) {
            const DataBody data = DecodeData(frame.body);
            delivered.emplace_back(data.payload.begin(), data.payload.end());
        }
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.front(), "hello");
    EXPECT_LT(std::count(delivered.begin(), delivered.end(), block), 4);
    EXPECT_THAT(host->PlayerNames(), UnorderedElementsAre("Anna", "Boris", "Vera"));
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
        options.timings.floodDropMs = 3000;
        // Far longer than a stall, which the flood time outlasts here.
        options.timings.idleDropMs = 8000;
        options.timings.keepAliveMs = 1000;
        host = Host("Anna");
        reading->bytesPerSecond = veraReading->bytesPerSecond = 8u << 20;
        boris = LoopbackPeer(PacedTcpIpProvider(options, reading), "Boris", false);
        vera = LoopbackPeer(PacedTcpIpProvider(options, veraReading), "Vera", false);
    }

    std::vector<TestPeer*> Honest() { return {host.get(), boris.get(), vera.get()}; }
    void AwaitMallory() {
        ASSERT_TRUE(ProcessEventsUntil([&] {
            return vera->PlayerNames().size() == 4 && boris->PlayerNames().size() == 4 &&
                   host->PlayerNames().size() == 4;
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
    void ExpectTheOthersStayed(const std::string& sender, const std::vector<TestPeer*>& listeners, int lines,
                               int timeoutMs = 10000) {
        ASSERT_TRUE(ProcessEventsUntil(
            [&] {
                Listen(sender);
                for (TestPeer* peer : Honest())
                    if (events[peer].empty()) return false;
                for (TestPeer* peer : listeners)
                    if (heard[peer] < lines) return false;
                return true;
            },
            timeoutMs));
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

    // Floods everybody with 60,000-character lines as fast as TCP takes them
    // until he is lost, while `meanwhile` runs; how long that took.
    int64_t FloodUntilLost(
        TestPeer& flooder, const std::shared_ptr<PacedLinks>& own, const std::function<void()>& meanwhile = [] {}) {
        const std::string line(60000, 'x');
        const auto lost = [&] { return std::count(flooder.events.begin(), flooder.events.end(), "lost") != 0; };
        QElapsedTimer flooding;
        flooding.start();
        EXPECT_TRUE(ProcessEventsUntil(
            [&] {
                for (int i = 0;
                     i < 64 && !lost() && !own->links.empty() && own->links.back()->UnsentBytes() < (1u << 20); ++i)
                    flooder.Send(0, line);
                meanwhile();
                Listen("Mallory");
                return lost();
            },
            30000));
        return flooding.elapsed();
    }

    std::shared_ptr<PacedLinks> reading = std::make_shared<PacedLinks>();
    std::shared_ptr<PacedLinks> veraReading = std::make_shared<PacedLinks>();
    std::unique_ptr<TestPeer> host, boris, vera;
    std::map<TestPeer*, int> heard;
    std::map<TestPeer*, std::vector<std::string>> events;
};

// A member who could host the session himself floods everybody.
TEST_F(LoopbackFloodTest, AFlooderIsSlowedToTheOthersPaceThenDroppedAndTold) {
    const auto own = std::make_shared<PacedLinks>();
    auto mallory = LoopbackPeer(PacedTcpIpProvider(options, own), "Mallory", false);
    AwaitMallory();
    // Held back first, dropped only once his lines kept waiting for the flood time.
    EXPECT_GE(FloodUntilLost(*mallory, own), options.timings.floodDropMs);
    EXPECT_THAT(host->warnings, Contains(HasSubstr("its messages kept waiting at the others too long")));
    EXPECT_THAT(mallory->warnings, Contains(HasSubstr("removed from the session")));
    // Slowed, not stopped: the others heard the lines the host took, but for
    // those that had not begun to go out to them when he was dropped.
    EXPECT_GT(heard[host.get()], 50);
    ExpectTheOthersStayed("Mallory", {}, 0);
    for (TestPeer* peer : {boris.get(), vera.get()}) EXPECT_LE(heard[peer], heard[host.get()]);
    EXPECT_FALSE(mallory->net.IsHost());
}

// Vera stops reading for a while as Mallory floods everybody: what waits at
// her is his, so he is held back and dropped, not she.
TEST_F(LoopbackFloodTest, AStalledMemberStaysAndTheFlooderGoes) {
    const auto own = std::make_shared<PacedLinks>();
    auto mallory = LoopbackPeer(PacedTcpIpProvider(options, own), "Mallory", false);
    AwaitMallory();
    ILink& veras = *veraReading->links.back();
    veras.SetReading(false);
    QElapsedTimer stall;
    stall.start();
    FloodUntilLost(*mallory, own, [&] {
        if (stall.elapsed() >= 2000) veras.SetReading(true);
    });
    EXPECT_THAT(host->warnings, ElementsAre(HasSubstr("its messages kept waiting at the others too long")));
    ExpectTheOthersStayed("Mallory", {}, 0);
}

// A member who reads nothing, though he keeps his link alive, holds back
// whoever sends to him until he is dropped; none of them is dropped for it.
TEST_F(LoopbackFloodTest, AMemberWhoReadsNothingIsDroppedNotTheOnesSendingToHim) {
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
        mallory.Send(EncodeEmpty(FrameKind::Ping));
        if (reading->links.back()->UnsentBytes() > (1u << 20)) return;  // Boris waits while he is held back
        boris->Send(0, line);
        ++sent;
    });
    sender.start(50);
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            Listen("Boris");
            return !host->warnings.empty();
        },
        30000));
    sender.stop();
    EXPECT_THAT(host->warnings, ElementsAre(HasSubstr("took nothing of what it was sent")));
    // Had he read on, he would have learnt it after what the network already held for him.
    mallory.link->SetReading(true);
    ASSERT_TRUE(ProcessEventsUntil([&] { return mallory.closed; }));
    EXPECT_EQ(mallory.frames.back().kind, FrameKind::Dropped);
    ExpectTheOthersStayed("Boris", {host.get(), vera.get()}, sent, 30000);
}

// Vera takes 32 KiB a second, and nothing waits on the way to her but what
// the host holds: Mallory, flooding everybody, is held back to her pace and
// dropped, she stays, and what of his had not gone out to her is thrown away.
// When he sends just past the bound and leaves at once, the host learns of it
// as soon as she has made room again: leaving spares what he left waiting
// at her no more than staying would.
TEST_F(InProcessTest, ASlowMemberStaysWhileAFlooderIsHeldToHerPaceAndDropped) {
    const struct {
        bool leaves;
        const char* warning;
    } cases[] = {{false, "its messages kept waiting at the others too long"},
                 {true, "left waiting at the others too long is thrown away"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        network.timings.floodDropMs = 3000;
        network.limits.relayHoldBytes = 256u << 10;
        network.limits.maxUnsentBytes = 4u << 20;
        auto host = Host("Anna");
        const auto slow = std::make_shared<PacedLinks>(), own = std::make_shared<PacedLinks>();
        slow->bytesPerSecond = 32u << 10;
        TestPeer vera({Paced(InProcessProvider(network), slow)}), mallory({Paced(InProcessProvider(network), own)});
        for (TestPeer* peer : {&vera, &mallory}) {
            peer->net.SetProviderName("In-process");
            peer->net.OpenSession(false, "Marvolt", peer == &vera ? "Vera" : "Mallory");
            ASSERT_TRUE(ProcessEventsUntil([&] { return peer->Id() != 0; }));
        }
        ASSERT_TRUE(ProcessEventsUntil([&] { return vera.PlayerNames().size() == 3; }));
        const std::string line(60000, 'x');
        std::map<std::string, int> heard;  // Mallory's lines, by who heard them
        const auto listen = [&] {
            for (auto [name, peer] : {std::pair{"Anna", host.get()}, std::pair{"Vera", &vera}})
                for (const std::string& event : peer->Take()) heard[name] += event.rfind("from Mallory: ", 0) == 0;
        };
        if (c.leaves) {
            for (size_t sent = 0; sent <= network.limits.relayHoldBytes; sent += line.size()) mallory.Send(0, line);
            mallory.net.Close();
        }
        ASSERT_TRUE(ProcessEventsUntil(
            [&] {
                for (int i = 0;
                     !c.leaves && i < 16 && !own->links.empty() && own->links.back()->UnsentBytes() < (1u << 20); ++i)
                    mallory.Send(0, line);
                listen();
                return !host->warnings.empty();
            },
            30000));
        EXPECT_THAT(host->warnings, ElementsAre(HasSubstr(c.warning)));
        ASSERT_TRUE(ProcessEventsUntil(
            [&] {
                listen();
                return vera.PlayerNames().size() == 2;
            },
            30000));
        host->Send(vera.Id(), "still here");
        ASSERT_TRUE(ProcessEventsUntil(
            [&] {
                return std::find(vera.events.begin(), vera.events.end(), "from Anna: still here") != vera.events.end();
            },
            30000));
        listen();
        EXPECT_LT(heard["Vera"], heard["Anna"]);
        EXPECT_THAT(vera.PlayerNames(), UnorderedElementsAre("Anna", "Vera"));
        EXPECT_THAT(vera.warnings, IsEmpty());
    }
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
