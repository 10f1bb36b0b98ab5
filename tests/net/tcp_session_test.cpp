// The session over real sockets, on the loopback address only: found by a
// query sent to 127.0.0.1, joined over TCP, messages both ways, and the host's
// departure with the last player to join taking over.
#include <gmock/gmock.h>

#include <QUdpSocket>

#include "net/tcp_transport.h"
#include "net_test_support.h"

namespace mv::test {
namespace {

using ::testing::ElementsAre;

uint16_t FreeLoopbackPort() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0)) return 0;
    return probe.localPort();
}

class TcpSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetTestApp();
        options.listenAddress = QHostAddress::LocalHost;
        options.enumerationMs = 3000;
    }
    void TearDown() override {
        // Closed sockets finish and delete themselves from the event loop.
        ProcessEventsUntil([] { return false; }, 100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TestPeer> Peer(const std::string& player, bool create) {
        auto peer = std::make_unique<TestPeer>(std::vector{TcpIpProvider(options)});
        if (!create) peer->net.TCPIPSetting = TNetPlayTCPIPSetting{true, "127.0.0.1", 0};
        peer->net.SetProviderName("TCP/IP");
        peer->net.OpenSession(create, "Марволт", player);
        return peer;
    }

    // The port was free a moment ago, but another program may take it first:
    // then the host cannot open its session and tries another port.
    std::unique_ptr<TestPeer> Host(const std::string& player) {
        for (int attempt = 1;; ++attempt) {
            options.port = FreeLoopbackPort();
            try {
                return Peer(player, true);
            } catch (const ENetPlayError&) {
                if (attempt == 5) throw;
            }
        }
    }

    TcpOptions options;
};

bool Has(TestPeer& peer, const std::string& event) {
    return std::find(peer.events.begin(), peer.events.end(), event) != peer.events.end();
}

TEST_F(TcpSessionTest, PlayOnLoopbackAndOutliveTheHost) {
    auto host = Host("Anna");
    auto boris = Peer("Boris", false);
    auto vera = Peer("Vera", false);
    EXPECT_THAT(vera->PlayerNames(), ElementsAre("Vera", "Anna", "Boris"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Has(*host, "add Vera") && Has(*boris, "add Vera"); }));

    // A block as large as a full game state goes through whole.
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7 + i / 251);
    vera->Send(0, block);
    host->Send(vera->Id(), "hello, Vera");
    ASSERT_TRUE(ProcessEventsUntil([&] { return Has(*host, "from Vera: " + block) && Has(*boris, "from Vera: " + block); }));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Has(*vera, "from Anna: hello, Vera"); }));

    // The last to join takes over, as the game passes its server role on.
    EXPECT_EQ(host->net.SuccessorID(), vera->Id());
    host->net.Close();
    ASSERT_TRUE(ProcessEventsUntil([&] { return vera->net.IsHost() && Has(*boris, "delete Anna"); }));
    boris->Send(vera->Id(), "after the host");
    ASSERT_TRUE(ProcessEventsUntil([&] { return Has(*vera, "from Boris: after the host"); }));
    EXPECT_THAT(vera->PlayerNames(), ElementsAre("Vera", "Boris"));

    boris->net.Close();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Has(*vera, "delete Boris"); }));
    EXPECT_TRUE(vera->warnings.empty());
}

}  // namespace
}  // namespace mv::test
