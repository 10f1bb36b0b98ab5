#pragma once
// What the session tests share: one application object for the event loop,
// and peers whose component records every event as a line of text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/in_process_network.h"
#include "net/net_play.h"
#include "net/session_connection.h"
#include "support/wire/session_frames.h"

namespace mv::test {

QCoreApplication& NetTestApp();

// Handles events until `done` holds; the deadline only turns a fault into a failure.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Threads of this process that have not fully ended. Qt does not join its
// threads: a thread's own clean-up (OpenSSL frees its per-thread state there)
// may still run after QThread::wait returns, and the leak check at exit must
// not race it.
size_t ThreadsOfThisProcess();

// One computer: a component whose events are written down as
// "open", "close", "lost", "add NAME", "delete NAME", "from NAME: TEXT".
struct TestPeer {
    std::vector<std::string> events;  // before the component, which reports its close when destroyed
    std::vector<std::string> warnings;
    TNetPlay net;

    explicit TestPeer(std::vector<NetPlayProvider> providers);
    // The events since the last call.
    std::vector<std::string> Take();
    void Send(uint32_t to, const std::string& text);
    uint32_t Id() const { return net.LocalPlayer() ? net.LocalPlayer()->ID : 0; }
    std::vector<std::string> PlayerNames();
};

const TGUID kGameApp{0, 0, 0, {0, 0, 0x12, 0x30, 0, 0, 0, 0}};

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b);
std::vector<uint8_t> Bytes(std::initializer_list<int> values);
std::vector<uint8_t> JoinFrame(const FoundSession& session);
std::vector<uint8_t> CreateFrame(const std::string& name, uint16_t contactPort = 0);
std::vector<uint8_t> SendFrame(uint32_t to, const std::string& text);

// A peer that writes frames by hand and keeps every frame it is sent.
struct RawPeer {
    std::unique_ptr<ISessionTransport> transport;
    std::unique_ptr<ILink> link;
    FrameReader reader;
    std::vector<Frame> frames;
    bool closed = false;

    RawPeer(InProcessNetwork& network, const FoundSession& session, const std::string& from = kInProcessHost);
    RawPeer(std::unique_ptr<ISessionTransport> over, const FoundSession& session);
    void Send(const std::vector<uint8_t>& bytes) { link->Send(bytes); }
    // Joins and makes a player; its id.
    uint32_t JoinAs(InProcessNetwork& network, const FoundSession& session, const std::string& name);
};

// A host written by hand: it lets one joiner in and answers each piece the
// joiner sends with `answer`.
struct FakeHost {
    using Answer = std::function<void(FakeHost&, const uint8_t* data, size_t size)>;
    std::unique_ptr<ISessionTransport> transport;
    std::unique_ptr<IListener> listener;
    std::unique_ptr<ILink> link;
    SessionAdvert advert;
    std::unique_ptr<IAdvertisement> shown;

    FakeHost(InProcessNetwork& network, const std::string& sessionName, Answer answer);
};

class InProcessTest : public ::testing::Test {
protected:
    void SetUp() override { NetTestApp(); }

    std::unique_ptr<TestPeer> MakePeer() { return std::make_unique<TestPeer>(std::vector{InProcessProvider(network)}); }
    // A peer that has created ("new") or joined a session.
    std::unique_ptr<TestPeer> Host(const std::string& player, const std::string& session = "Marvolt");
    std::unique_ptr<TestPeer> Joiner(const std::string& player, const std::string& session = "Marvolt");
    FoundSession TheSession() { return network.CreateTransport()->EnumSessions(TGUID{}).at(0); }

    InProcessNetwork network;
};

// Sessions over real sockets, on the loopback address only: joiners find the
// session by a query sent to 127.0.0.1.
TcpOptions LoopbackOptions();
// A peer that has created or joined the session "Марволт"; raises ENetPlayError.
std::unique_ptr<TestPeer> LoopbackPeer(const TcpOptions& options, const std::string& player, bool create,
                                       PlayerNameRule rule = PlayerNameRule::Game);
// ... through a TCP/IP provider of the test's own.
std::unique_ptr<TestPeer> LoopbackPeer(NetPlayProvider tcpIp, const std::string& player, bool create,
                                       PlayerNameRule rule = PlayerNameRule::Game);
// A peer hosting it on a port that was free a moment ago (put in `options`).
std::unique_ptr<TestPeer> LoopbackHost(TcpOptions& options, const std::string& player,
                                       PlayerNameRule rule = PlayerNameRule::Game);

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { NetTestApp(); }
    void TearDown() override;

    std::unique_ptr<TestPeer> Peer(const std::string& player, bool create, PlayerNameRule rule = PlayerNameRule::Game) {
        return LoopbackPeer(options, player, create, rule);
    }
    std::unique_ptr<TestPeer> Host(const std::string& player, PlayerNameRule rule = PlayerNameRule::Game) {
        return LoopbackHost(options, player, rule);
    }

    TcpOptions options = LoopbackOptions();
};

}  // namespace mv::test
