// The session over real sockets, on the loopback address only: found by a
// query sent to 127.0.0.1, joined over TCP, messages both ways, and the host's
// departure with the last player to join taking over.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include "net/session_connection.h"
#include "net/tcp_transport.h"
#include "net_test_support.h"
#include "support/wire/session_datagrams.h"
#include "support/wire/session_frames.h"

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
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return Has(*host, "from Vera: " + block) && Has(*boris, "from Vera: " + block); }));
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

// A joiner that typed the host's address, as a player does.
std::unique_ptr<TestPeer> JoinAt(const TcpOptions& options, const std::string& address, const std::string& player,
                                 const std::string& session = "Марволт") {
    auto peer = std::make_unique<TestPeer>(std::vector{TcpIpProvider(options)});
    peer->net.TCPIPSetting = TNetPlayTCPIPSetting{true, address, 0};
    peer->net.SetProviderName("TCP/IP");
    peer->net.OpenSession(false, session, player);
    return peer;
}

// Another program on the host's computer holds the discovery port and hears
// the queries sent there, as a second copy of the game does.
std::unique_ptr<QUdpSocket> HoldDiscoveryPort(uint16_t port) {
    auto socket = std::make_unique<QUdpSocket>();
    EXPECT_TRUE(
        socket->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    return socket;
}

TEST_F(TcpSessionTest, ATypedAddressReachesItsSessionWithoutTheDiscoveryPort) {
    auto host = Host("Anna");
    TcpOptions second = options;
    auto other = LoopbackPeer(second, "Gleb", true);  // hosted on another port, answering queries on the same one
    auto held = HoldDiscoveryPort(options.port);
    auto boris = JoinAt(options, "127.0.0.1", "Boris");
    EXPECT_THAT(boris->PlayerNames(), ElementsAre("Boris", "Anna"));
}

// A host name goes through the system's resolver ("localhost" from the hosts
// file, never the network) to one IPv4 address.
TEST_F(TcpSessionTest, ATypedHostNameIsLookedUpOnce) {
    const TcpTransport named(options, TNetPlayTCPIPSetting{true, "localhost", 0});
    const std::optional<Contact> contact = named.NamedHost();
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(contact->host, "127.0.0.1");
    EXPECT_EQ(contact->port, options.port);
}

// A datagram of another protocol version with this version's magic and version in its place.
std::vector<uint8_t> OfAnotherVersion(std::vector<uint8_t> datagram) {
    const uint16_t other = kSessionProtocolVersion + 1;
    datagram[4] = static_cast<uint8_t>(other);
    datagram[5] = static_cast<uint8_t>(other >> 8);
    return datagram;
}

void SendDatagram(QUdpSocket& from, const std::vector<uint8_t>& datagram, const QHostAddress& to, uint16_t port) {
    from.writeDatagram(reinterpret_cast<const char*>(datagram.data()), static_cast<qint64>(datagram.size()), to, port);
}

// Versions tell each other apart over datagrams: a host answers a query of
// another version with its magic and version, and a joiner who gets only such
// an answer names the address and port it came from.
TEST_F(TcpSessionTest, AHostOfAnotherVersionIsToldApartByItsAnswer) {
    auto host = Host("Anna");
    QUdpSocket joiner;
    ASSERT_TRUE(joiner.bind(QHostAddress::LocalHost, 0));
    SendDatagram(joiner, OfAnotherVersion(EncodeDiscoveryQuery(DiscoveryQuery{TGUID{}, 1})), QHostAddress::LocalHost,
                 options.port);
    ASSERT_TRUE(ProcessEventsUntil([&] { return joiner.hasPendingDatagrams(); }));
    const QByteArray answer = joiner.receiveDatagram().data();
    EXPECT_EQ(std::vector<uint8_t>(answer.begin(), answer.end()), EncodeVersionAnswer());

    // A host of another version, at an address typed with its port; nothing takes links there.
    QUdpSocket otherHost;
    ASSERT_TRUE(otherHost.bind(QHostAddress::LocalHost, 0));
    QObject::connect(&otherHost, &QUdpSocket::readyRead, &otherHost, [&] {
        while (otherHost.hasPendingDatagrams()) {
            const QNetworkDatagram query = otherHost.receiveDatagram();
            SendDatagram(otherHost, OfAnotherVersion(EncodeVersionAnswer()), query.senderAddress(),
                         static_cast<uint16_t>(query.senderPort()));
        }
    });
    SessionConnection search(
        std::make_unique<TcpTransport>(options, TNetPlayTCPIPSetting{true, "127.0.0.1", otherHost.localPort()}));
    const SessionSearch found = search.SearchSessions(TGUID{});
    EXPECT_TRUE(found.sessions.empty());
    EXPECT_EQ(found.miss, SearchMiss::OtherVersion);
    ASSERT_TRUE(found.otherVersion.has_value());
    EXPECT_EQ(found.otherVersion->host, "127.0.0.1");
    EXPECT_EQ(found.otherVersion->port, otherHost.localPort());
}

// The player who took the session over is found where players look for it:
// at the address they type, on any of the first host's interfaces, at the usual port.
TEST_F(TcpSessionTest, ASessionTakenOverIsFoundAtTheAddressPlayersType) {
    options.listenAddress = QHostAddress::AnyIPv4;
    auto host = Host("Anna");
    auto boris = Peer("Boris", false);
    auto vera = Peer("Vera", false);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Has(*boris, "add Vera"); }));
    host->net.Close();
    ASSERT_TRUE(ProcessEventsUntil([&] { return vera->net.IsHost() && Has(*boris, "delete Anna"); }));
    auto held = HoldDiscoveryPort(options.port);  // Anna's computer, with another copy of the game running
    auto gleb = JoinAt(options, "127.0.0.1", "Gleb");
    auto dina = JoinAt(options, "127.0.0.2", "Dina");
    EXPECT_THAT(dina->PlayerNames(), ElementsAre("Dina", "Boris", "Vera", "Gleb"));
}

// A peer that closes while blocks for it still arrive unread: what it sent
// before closing arrives whole all the same.
TEST_F(TcpSessionTest, APeerClosingWithUnreadDataStillDeliversAllItSent) {
    auto host = Host("Anna");
    auto boris = Peer("Boris", false);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Has(*host, "add Boris"); }));
    QTimer chatter;
    QObject::connect(&chatter, &QTimer::timeout, [&] {
        if (host->net.Players().IndexOfID(boris->Id()) >= 0) host->Send(boris->Id(), std::string(1 << 20, 'a'));
    });
    chatter.start(1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return boris->events.size() > 5; }));
    std::string last(8 << 20, '\0');
    for (size_t i = 0; i < last.size(); ++i) last[i] = static_cast<char>(i * 13 + i / 4093);
    boris->Send(host->Id(), last);
    boris->net.Close();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Has(*host, "delete Boris"); }, 30000));
    chatter.stop();
    EXPECT_TRUE(Has(*host, "from Boris: " + last));
}

// A peer whose computer takes a few kilobytes and whose program reads none of
// them: the link counts as gone only a little more than that, however much
// the system's own send buffer could hold, so the session still sees what
// waits for the peer and can throw it away.
TEST_F(TcpSessionTest, WhatAPeerHasNotTakenStaysCountedAsUnsent) {
    const int deaf = socket(AF_INET, SOCK_STREAM, 0);
    const int window = 16 * 1024;
    setsockopt(deaf, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    ASSERT_EQ(bind(deaf, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(listen(deaf, 1), 0);  // the system takes the link in; nobody accepts or reads it
    ASSERT_EQ(getsockname(deaf, reinterpret_cast<sockaddr*>(&at), &length), 0);
    auto transport = TcpIpProvider(options).createTransport(TNetPlayTCPIPSetting{true, "127.0.0.1", 0});
    std::unique_ptr<ILink> link = transport->Connect(Contact{"127.0.0.1", ntohs(at.sin_port)});
    bool connected = false;
    link->SetEvents({[&] { connected = true; }, nullptr, nullptr, nullptr});
    ASSERT_TRUE(ProcessEventsUntil([&] { return connected; }));
    const std::vector<uint8_t> piece(256 * 1024, 'x');
    const size_t sent = 32 * piece.size();
    for (size_t i = 0; i < sent / piece.size(); ++i) link->Send(piece);
    const auto gone = [&] { return sent - link->UnsentBytes(); };
    // On loopback the system fills its buffers within moments.
    EXPECT_FALSE(ProcessEventsUntil([&] { return gone() > (1u << 20); }, 1000)) << gone();
    EXPECT_GT(gone(), 0u);
    close(deaf);
}

// Pieces waiting in a link are thrown away by their numbers, also once an
// earlier discard has left a gap among them: the session throws away one
// flooder's pieces after another's, and must never hit a neighbour's.
TEST_F(TcpSessionTest, PiecesThrownAwayAreThoseNamedAlsoAfterAGapInWhatWaits) {
    auto transport = TcpIpProvider(options).createTransport(TNetPlayTCPIPSetting{true, "127.0.0.1", 0});
    std::unique_ptr<IListener> listener = transport->Listen("127.0.0.1", false);
    ASSERT_TRUE(listener);
    std::unique_ptr<ILink> accepted;
    std::string got;
    listener->SetOnAccept([&](std::unique_ptr<ILink> link) {
        accepted = std::move(link);
        accepted->SetEvents(
            {nullptr, [&](const uint8_t* data, size_t size) { got.append(reinterpret_cast<const char*>(data), size); },
             nullptr, nullptr});
    });
    std::unique_ptr<ILink> link = transport->Connect(Contact{"127.0.0.1", listener->Port()});
    bool connected = false;
    link->SetEvents({[&] { connected = true; }, nullptr, nullptr, nullptr});
    ASSERT_TRUE(ProcessEventsUntil([&] { return connected && accepted; }));
    const std::vector<uint8_t> first(1 << 20, '0');  // handed to the socket at once; the others wait in the link
    link->Send(first);
    for (const char mark : {'a', 'b', 'c', 'd'}) link->Send(std::vector<uint8_t>(4, static_cast<uint8_t>(mark)));
    link->Discard([](uint64_t piece) { return piece == 2; });
    link->Discard([](uint64_t piece) { return piece == 1; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return got.size() >= first.size() + 8; }));
    EXPECT_EQ(got.substr(first.size()), "ccccdddd");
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
