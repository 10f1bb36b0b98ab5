/*
 * Shared fixtures for the session tests: one lazily made application object, an event pump with a
 * deadline, recording peers, hand-written frames, peers that speak raw frames, and loopback hosts
 * over real sockets. TestPeer wraps a TNetPlay and turns each callback into a line of text.
 * InProcessTest and the loopback helpers open sessions on such peers. RawPeer and FakeHost bypass
 * the component: RawPeer connects to a found session and keeps each decoded frame, while FakeHost
 * listens, advertises and hands each received piece to the test's answer.
 */
#include "net_test_support.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTimer>
#include <QUdpSocket>
#include <filesystem>
#include <iterator>

#include "net/session_query.h"
#include "net/tcp_transport.h"

namespace mv::test {

QCoreApplication& NetTestApp() {
    // The application is made once and never deleted; argc and argv are static because
    // QCoreApplication keeps referring to them for as long as it lives.
    static QCoreApplication* app = [] {
        static int argc = 1;
        static char name[] = "test_net";
        static char* argv[] = {name, nullptr};
        return new QCoreApplication(argc, argv);
    }();
    return *app;
}

bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The 2 ms timer keeps events coming, so processEvents with WaitForMoreEvents returns often
    // enough to recheck `done` and the deadline even when nothing else happens.
    QTimer wakeUp;
    wakeUp.start(2);
    while (!done()) {
        // `done` is checked before the deadline, so a condition that already holds returns true
        // even with a timeout of 0.
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

size_t ThreadsOfThisProcess() {
    // On Linux each entry under /proc/self/task is one thread of this process, so counting the
    // entries counts the threads whose entry still exists.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

TestPeer::TestPeer(std::vector<NetPlayProvider> providers) {
    net.SetProviderCatalog(std::move(providers));
    net.SetGUID("{00000000-0000-0000-0000-123000000000}");
    net.SetMaxPlayers(20);
    // Each handler appends one line; a message's bytes are copied as text of exactly `size` bytes,
    // so a message holding zero bytes inside it keeps them.
    net.OnOpen = [this](QObject*) { events.push_back("open"); };
    net.OnClose = [this](QObject*) { events.push_back("close"); };
    net.OnSessionLost = [this](QObject*) { events.push_back("lost"); };
    net.OnAddPlayer = [this](QObject*, TNetPlayPlayer* p) { events.push_back("add " + p->Name); };
    net.OnDeletePlayer = [this](QObject*, TNetPlayPlayer* p) { events.push_back("delete " + p->Name); };
    net.OnMessage = [this](QObject*, TNetPlayPlayer* from, const void* data, int32_t size) {
        events.push_back("from " + from->Name + ": " + std::string(static_cast<const char*>(data), size_t(size)));
    };
    net.OnWarning = [this](const std::string& text) { warnings.push_back(text); };
    net.OnException = [this](const std::exception& e) { events.push_back(std::string("exception ") + e.what()); };
}

std::vector<std::string> TestPeer::Take() {
    // The moved-from vector is cleared so that the next events start from a known empty list.
    auto taken = std::move(events);
    events.clear();
    return taken;
}

void TestPeer::Send(uint32_t to, const std::string& text) {
    net.SendMessage(to, text.data(), static_cast<int32_t>(text.size()));
}

std::vector<std::string> TestPeer::PlayerNames() {
    std::vector<std::string> names;
    for (int i = 0; i < net.Players().Count(); ++i) names.push_back(net.Players().GetItem(i).Name);
    return names;
}

std::unique_ptr<TestPeer> InProcessTest::Host(const std::string& player, const std::string& session) {
    auto peer = MakePeer();
    peer->net.SetProviderName("In-process");
    peer->net.OpenSession(true, session, player);
    // Settling before returning hands the test a peer whose opening has already been handled by
    // the in-process network.
    network.Settle();
    return peer;
}

std::unique_ptr<TestPeer> InProcessTest::Joiner(const std::string& player, const std::string& session) {
    auto peer = MakePeer();
    peer->net.SetProviderName("In-process");
    peer->net.OpenSession(false, session, player);
    network.Settle();
    return peer;
}

// Appends `b` to a copy of `a`; JoinAs uses this to send a join and a create player as one piece.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

std::vector<uint8_t> JoinFrame(const FoundSession& session) {
    // The join names the session by its advertised instance, the tests' application GUID and the
    // current protocol version.
    return EncodeJoin(JoinBody{kSessionProtocolVersion, kGameApp, session.advert.instance});
}

std::vector<uint8_t> CreateFrame(const std::string& name, uint16_t contactPort) {
    return EncodeCreatePlayer(CreatePlayerBody{name, Secret{}, contactPort});
}

std::vector<uint8_t> SendFrame(uint32_t to, const std::string& text) {
    return EncodeData(FrameKind::Send, to, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

RawPeer::RawPeer(InProcessNetwork& network, const FoundSession& session, const std::string& from)
    : RawPeer(network.CreateTransport(from), session) {}

RawPeer::RawPeer(std::unique_ptr<ISessionTransport> over, const FoundSession& session) : transport(std::move(over)) {
    link = transport->Connect(Contact{session.host, session.advert.port});
    // Every bit of the kind set is on, so the reader accepts frames of any kind.
    reader.Allow(~FrameReader::KindSet{0});
    ILink::Events events;
    // A piece may hold part of a frame or several frames; after each feed every complete frame is
    // pulled out and kept.
    events.received = [this](const uint8_t* data, size_t size) {
        reader.Feed(data, size);
        Frame frame;
        while (reader.Next(frame)) frames.push_back(frame);
    };
    events.closed = [this](const std::string&) { closed = true; };
    link->SetEvents(std::move(events));
}

uint32_t RawPeer::JoinAs(InProcessNetwork& network, const FoundSession& session, const std::string& name) {
    network.Settle();
    Send(JoinFrame(session) + CreateFrame(name));
    network.Settle();
    // The id comes from the first PlayerCreated among all frames kept so far; 0 means none has
    // arrived.
    for (const Frame& frame : frames)
        if (frame.kind == FrameKind::PlayerCreated) return DecodePlayerCreated(frame.body).id;
    return 0;
}

FakeHost::FakeHost(InProcessNetwork& network, const std::string& sessionName, Answer answer)
    : transport(network.CreateTransport()), listener(transport->Listen("", true)) {
    // Each accepted link replaces the previous one, so only the latest joiner is kept and
    // answered.
    listener->SetOnAccept([this, answer](std::unique_ptr<ILink> accepted) {
        link = std::move(accepted);
        ILink::Events events;
        events.received = [this, answer](const uint8_t* data, size_t size) { answer(*this, data, size); };
        link->SetEvents(std::move(events));
    });
    advert.application = kGameApp;
    advert.name = sessionName;
    advert.port = listener->Port();
    // The advertisement asks the lambda for the advert, so it reads the `advert` field as it is at
    // that moment.
    shown = transport->Advertise([this] { return advert; });
}

namespace {

// A port free for the session's listener and for its discovery socket on
// every address: a client connection or one still closing on the TCP port
// would keep the host off it as surely as a socket on the UDP one.
uint16_t FreeLoopbackPort() {
    QTcpServer listener;
    // Port 0 lets the system choose; the UDP socket is then bound to the same number. Either
    // failure gives 0. Both sockets close on return, so the port is free only at that moment.
    if (!listener.listen(QHostAddress::AnyIPv4, 0)) return 0;
    QUdpSocket discovery;
    if (!discovery.bind(QHostAddress::AnyIPv4, listener.serverPort())) return 0;
    return listener.serverPort();
}

// The host took the port it was given: its session answers there. Otherwise it
// listens on a port of its own, where players who type its address do not look.
bool AnswersAt(const TcpOptions& options) {
    TcpTransport transport(options, TNetPlayTCPIPSetting{});
    return DescribeSessionAt(transport, Contact{"127.0.0.1", options.port}, kGameApp).session.has_value();
}

}  // namespace

TcpOptions LoopbackOptions() {
    TcpOptions options;
    options.listenAddress = QHostAddress::LocalHost;
    options.enumerationMs = 3000;
    return options;
}

void LoopbackTest::TearDown() {
    // Closed sockets finish and delete themselves from the event loop.
    ProcessEventsUntil([] { return false; }, 100);
    // Deferred deletions posted outside a running event loop are not run by processEvents alone,
    // so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<TestPeer> LoopbackPeer(const TcpOptions& options, const std::string& player, bool create,
                                       PlayerNameRule rule) {
    return LoopbackPeer(TcpIpProvider(options), player, create, rule);
}

std::unique_ptr<TestPeer> LoopbackPeer(NetPlayProvider tcpIp, const std::string& player, bool create,
                                       PlayerNameRule rule) {
    auto peer = std::make_unique<TestPeer>(std::vector{std::move(tcpIp)});
    if (!create) peer->net.TCPIPSetting = TNetPlayTCPIPSetting{true, "127.0.0.1", 0};
    peer->net.SetProviderName("TCP/IP");
    peer->net.SetNameRule(rule);
    peer->net.OpenSession(create, "Марволт", player);
    return peer;
}

// The port was free a moment ago, but another program may take it first:
// then the host cannot open its session, or opens it elsewhere, and tries another port.
std::unique_ptr<TestPeer> LoopbackHost(TcpOptions& options, const std::string& player, PlayerNameRule rule) {
    // At most five tries, each on a fresh port. A host that answers elsewhere is destroyed at the
    // end of its try before the next one begins; on the fifth try it is returned with a recorded
    // failure, and an ENetPlayError is rethrown.
    for (int attempt = 1;; ++attempt) {
        options.port = FreeLoopbackPort();
        try {
            auto host = LoopbackPeer(options, player, true, rule);
            if (AnswersAt(options)) return host;
            if (attempt == 5) {
                ADD_FAILURE() << "the host could not take a free port";
                return host;
            }
        } catch (const ENetPlayError&) {
            if (attempt == 5) throw;
        }
    }
}

}  // namespace mv::test
