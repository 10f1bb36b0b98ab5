// The session over real sockets, on the loopback address only: found by a
// query sent to 127.0.0.1, joined over TCP, messages both ways, and the host's
// departure with the last player to join taking over.
#include <gmock/gmock.h>

#include "net_test_support.h"

namespace mv::test {
namespace {

using ::testing::ElementsAre;

using TcpSessionTest = LoopbackTest;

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

// A program that ends right after closing its session: the joiner's last
// message has not gone out yet, so its socket is still closing.
void EndRightAfterClosing() {
    int argc = 1;
    char name[] = "test_net";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    {
        TcpOptions options = LoopbackOptions();
        auto host = LoopbackHost(options, "Anna");
        auto boris = LoopbackPeer(options, "Boris", false);
        boris->Send(0, std::string(1 << 20, 'x'));
        boris->net.Close();
        host->net.Close();
    }
}

// Such a socket goes with the program, not left behind for a grace that never
// comes: the leak check at the program's exit finds nothing.
TEST(TcpSessionDeathTest, SocketsStillClosingGoWithTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // its own process, with its own application object
    EXPECT_EXIT(
        {
            EndRightAfterClosing();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace mv::test
