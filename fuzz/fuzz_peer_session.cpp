// Frames from peers into a hosting session over the in-process network: which
// frame is taken when, players made, removed and kicked, a member that stops
// reading, and the host leaving with the fuzzed peers among its successors.
// The session's times are a few milliseconds and the fuzzer lets time pass,
// so its clocks run too: joiners waiting for a place or slow to make a player,
// the relay's pace and flood checks, successors passed over or answering as
// new hosts. Whatever the peers do, no session may fail, and what each session
// tells its owner must stay consistent: a player is added once and removed only after.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/in_process_network.h"
#include "net/peer_session.h"

namespace {

using namespace mv;

const TGUID kApp{0, 0, 0, {0, 0, 0x12, 0x30, 0, 0, 0, 0}};

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The fuzzer's bytes, read as choices; past the end everything is 0.
struct Input {
    const uint8_t* data;
    size_t size;
    uint8_t Next() { return size == 0 ? 0 : (--size, *data++); }
    std::string Text(size_t most) {
        std::string text(std::min<size_t>(Next() % (most + 1), size), '\0');
        for (char& c : text) c = static_cast<char>(Next());
        return text;
    }
};

// A peer speaking frames the fuzzer chooses, with a listener of its own so
// that it can be named as a contact.
struct FuzzPeer {
    std::unique_ptr<ISessionTransport> transport;
    std::unique_ptr<IListener> listener;
    std::unique_ptr<ILink> link;
    std::vector<std::unique_ptr<ILink>> held;

    FuzzPeer(InProcessNetwork& network, const FoundSession& session, int address)
        : transport(network.CreateTransport("peer-" + std::to_string(address))),
          listener(transport->Listen("", false)) {
        listener->SetOnAccept([this](std::unique_ptr<ILink> in) { held.push_back(std::move(in)); });
        link = transport->Connect(Contact{session.host, session.advert.port});
    }
};

// An owner's view of one session, checked as its notices arrive.
struct Watched {
    std::unique_ptr<ISessionTransport> transport;
    std::unique_ptr<PeerSession> session;
    std::set<uint32_t> players;

    void Take() {
        SessionNotice notice;
        while (session && session->TakeNotice(notice)) {
            if (notice.kind == SessionNotice::Kind::PlayerAdded)
                Require(players.insert(notice.player).second, "a player added twice");
            else if (notice.kind == SessionNotice::Kind::PlayerRemoved)
                Require(players.erase(notice.player) == 1, "a player removed who was not there");
        }
        Require(players.size() <= kMaxSessionPlayers, "more players than a session holds");
    }
};

std::vector<uint8_t> ChosenFrame(Input& in, const FoundSession& session, const FuzzPeer& peer) {
    const uint8_t kind = in.Next() % 14;
    const uint32_t id = in.Next() % 8;
    switch (kind) {
        case 1:
            return EncodeJoin(
                JoinBody{kSessionProtocolVersion, in.Next() & 1 ? kApp : TGUID{}, session.advert.instance});
        case 2:
            return EncodeRejoin(
                RejoinBody{kSessionProtocolVersion, kApp, session.advert.instance, id + 1, Secret{}, 0});
        case 3: {  // as a new host would answer a player coming back
            PlayerRecord listed;
            listed.id = id + 1;
            listed.name = in.Text(16);
            return EncodeAccept(AcceptBody{"Fuzz", 0, id, {listed}});
        }
        case 4:
            return EncodeRefuse(static_cast<RefuseReason>(in.Next() % 8 + 1));
        case 5: {
            const uint8_t contact = in.Next() % 3;
            const uint16_t port = contact == 0 ? 0 : contact == 1 ? peer.listener->Port() : 60000;
            return EncodeCreatePlayer(CreatePlayerBody{in.Text(16), Secret{}, port});
        }
        case 6:
            return EncodePlayerCreated(PlayerCreatedBody{id + 1, 0});
        case 8:
        case 11:
            return EncodeIdFrame(static_cast<FrameKind>(kind), id + 1);
        case 7: {  // a Send of up to a few KiB: enough to be held back, or to flood
            const std::vector<uint8_t> payload(size_t{in.Next()} * 16, 0x46);
            return EncodeData(FrameKind::Send, id, payload.data(), payload.size());
        }
        case 9:
        case 10: {
            const std::string text = in.Text(64);
            return EncodeData(static_cast<FrameKind>(kind), id, reinterpret_cast<const uint8_t*>(text.data()),
                              text.size());
        }
        case 12:
        case 13:
            return EncodeEmpty(static_cast<FrameKind>(kind));
        default: {  // bytes as they come, a frame or not
            const std::string text = in.Text(32);
            return std::vector<uint8_t>(text.begin(), text.end());
        }
    }
}

// Lets the session clocks run for `ms`, tick by tick, within what is left of
// the input's allowance (real time: each input stays short).
void PassTime(InProcessNetwork& network, int ms, int64_t& allowanceMs) {
    QElapsedTimer passed;
    passed.start();
    while (passed.elapsed() < std::min<int64_t>(ms, allowanceMs)) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
        network.Settle();
    }
    allowanceMs -= passed.elapsed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_peer_session";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    Input in{data, size};
    InProcessNetwork network;
    network.limits.maxUnsentBytes = 4096;
    network.limits.framesPerTurn = 4;
    network.limits.handshakingLinks = 3;
    network.limits.handshakingLinksPerAddress = 2;
    network.limits.relayHoldBytes = 1024;
    // A few milliseconds each: the fuzzer lets that much time pass.
    SessionTimings& t = network.timings;
    t.keepAliveMs = 3;
    t.idleDropMs = 100;
    t.handshakeMs = 60;
    t.createPlayerMs = 10;
    t.joinQueueMs = 14;
    t.rejoinGraceMs = 12;
    t.partialFrameMs = 8;
    t.successorMs = 10;
    t.floodDropMs = 4;
    t.busyGiveUpMs = 0;
    int64_t allowanceMs = 40;

    Watched host{network.CreateTransport(), nullptr, {}};
    host.session = std::make_unique<PeerSession>(*host.transport);
    host.session->SetOwner([] {}, [](const std::string&) {});
    host.session->Create(kApp, "Fuzz", in.Next() % 6);
    host.session->CreatePlayer("Host");
    const FoundSession session = network.CreateTransport()->EnumSessions(kApp).at(0);

    // Honest clients, to go on when the host leaves, one coming back to the
    // other (a session of one or two players has no room for them).
    Watched clients[2] = {{network.CreateTransport("client"), nullptr, {}},
                          {network.CreateTransport("other"), nullptr, {}}};
    for (Watched& client : clients) {
        client.session = std::make_unique<PeerSession>(*client.transport);
        client.session->SetOwner([] {}, [](const std::string&) {});
        try {
            client.session->Join(kApp, session);
            const auto created = client.session->CreatePlayer(&client == clients ? "Client" : "Other");
            for (const PlayerRecord& p : created.others) client.players.insert(p.id);
        } catch (const ESessionFailure&) {
            client.session.reset();
        }
    }

    std::vector<std::unique_ptr<FuzzPeer>> peers;
    for (int steps = 0; in.size > 0 && steps < 200; ++steps) {
        const uint8_t op = in.Next();
        FuzzPeer* peer = peers.empty() ? nullptr : peers[in.Next() % peers.size()].get();
        switch (op % 8) {
            case 0:
                if (peers.size() < 6) peers.push_back(std::make_unique<FuzzPeer>(network, session, op / 8 % 3));
                break;
            case 1:
            case 2:
                if (peer) peer->link->Send(ChosenFrame(in, session, *peer));
                break;
            case 3:
                if (peer) peer->link->SetReading(op & 8);
                break;
            case 4:
                if (peer) peer->link->Close();
                break;
            case 5:
                if (op & 8)
                    PassTime(network, in.Next() % 8 + 1, allowanceMs);
                else
                    network.DeliverOne();
                break;
            case 6: {
                Watched& who = op & 8 ? clients[op / 32 % 2] : host;
                const uint32_t id = in.Next() % 8;
                if (who.session && op & 16)
                    who.session->DropPlayer(id);
                else if (who.session) {
                    const std::vector<uint8_t> block(in.Next() * 64, 0x4D);
                    who.session->Send(id, block.data(), block.size());
                }
                break;
            }
            case 7:
                if (op & 8) {
                    if (host.session) host.session.reset();  // the host leaves: the others take over
                } else if (peer && !peer->held.empty()) {
                    // On a link its listener took: as a new host answering a player coming back, or not.
                    peer->held.back()->Send(ChosenFrame(in, session, *peer));
                }
                break;
        }
        network.Settle();
        host.Take();
        for (Watched& c : clients) c.Take();
    }
    peers.clear();
    network.Settle();
    for (Watched& c : clients) c.Take();
    return 0;
}
