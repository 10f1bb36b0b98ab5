#include "net_test_support.h"

#include <QDeadlineTimer>
#include <QTimer>

namespace mv::test {

QCoreApplication& NetTestApp() {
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
    QTimer wakeUp;
    wakeUp.start(2);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

TestPeer::TestPeer(std::vector<NetPlayProvider> providers) {
    net.SetProviderCatalog(std::move(providers));
    net.SetGUID("{00000000-0000-0000-0000-123000000000}");
    net.SetMaxPlayers(20);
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

}  // namespace mv::test
