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

namespace mv::test {

QCoreApplication& NetTestApp();

// Handles events until `done` holds; the deadline only turns a fault into a failure.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 10000);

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

class InProcessTest : public ::testing::Test {
protected:
    void SetUp() override { NetTestApp(); }

    std::unique_ptr<TestPeer> MakePeer() { return std::make_unique<TestPeer>(std::vector{InProcessProvider(network)}); }
    // A peer that has created ("new") or joined a session.
    std::unique_ptr<TestPeer> Host(const std::string& player, const std::string& session = "Marvolt");
    std::unique_ptr<TestPeer> Joiner(const std::string& player, const std::string& session = "Marvolt");

    InProcessNetwork network;
};

}  // namespace mv::test
