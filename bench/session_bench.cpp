// The session host under floods: frames handled per second for the smallest
// frames (5-byte pings) and for 1 MiB messages, and the host's memory while one
// member stops reading and another sends 1 GiB. The per-byte cost of tiny
// frames should stay within 10x of big ones; the memory under the output cap
// plus 64 MiB.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <fstream>
#include <string>

#include "net/in_process_network.h"
#include "net/peer_session.h"
#include "support/wire/session_frames.h"

namespace mv {
namespace {

QCoreApplication& BenchApp() {
    static int argc = 1;
    static char name[] = "marvolt_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

const TGUID kApp{0, 0, 0, {0, 0, 0x12, 0x30, 0, 0, 0, 0}};

// Pieces as a TCP link hands them over.
constexpr size_t kPiece = 64 * 1024;

std::vector<uint8_t> Ping() { return EncodeEmpty(FrameKind::Ping); }

std::vector<uint8_t> Message(uint32_t to, size_t bytes) {
    const std::vector<uint8_t> payload(bytes, 0x5A);
    return EncodeData(FrameKind::Send, to, payload.data(), payload.size());
}

// A stream of about `total` bytes made of one frame over and over.
std::vector<uint8_t> Stream(const std::vector<uint8_t>& frame, size_t total) {
    std::vector<uint8_t> stream;
    stream.reserve(total + frame.size());
    while (stream.size() < total) stream.insert(stream.end(), frame.begin(), frame.end());
    return stream;
}

void BM_FrameReader(benchmark::State& state) {
    const auto frame = state.range(0) == 5 ? Ping() : Message(1, size_t(state.range(0)) - 9);
    const auto stream = Stream(frame, 16u << 20);
    int64_t frames = 0;
    for (auto _ : state) {
        FrameReader reader;
        reader.Allow(FrameReader::Kinds({FrameKind::Ping, FrameKind::Send}));
        Frame taken;
        for (size_t at = 0; at < stream.size(); at += kPiece) {
            reader.Feed(stream.data() + at, std::min(kPiece, stream.size() - at));
            while (reader.Next(taken)) ++frames;
        }
        benchmark::DoNotOptimize(taken);
    }
    state.SetItemsProcessed(frames);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}
BENCHMARK(BM_FrameReader)->Arg(5)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A hosting session, one member that speaks and one that listens.
struct HostedSession {
    InProcessNetwork network;
    std::unique_ptr<ISessionTransport> hostTransport;
    std::unique_ptr<PeerSession> host;
    struct Member {
        std::unique_ptr<ISessionTransport> transport;
        std::unique_ptr<ILink> link;
        FrameReader reader;
        uint32_t id = 0;
        size_t received = 0;
    };
    Member speaker, listener;

    HostedSession() {
        BenchApp();
        hostTransport = network.CreateTransport();
        host = std::make_unique<PeerSession>(*hostTransport);
        host->SetOwner([] {}, [](const std::string&) {});
        host->Create(kApp, "Bench", 20);
        host->CreatePlayer("Host");
        Join(speaker, "Speaker");
        Join(listener, "Listener");
    }

    void Join(Member& member, const std::string& name) {
        const FoundSession session = network.CreateTransport()->EnumSessions(kApp).at(0);
        member.transport = network.CreateTransport();
        member.link = member.transport->Connect(Contact{session.host, session.advert.port});
        ILink::Events events;
        member.reader.Allow(~FrameReader::KindSet{0});
        events.received = [&member](const uint8_t* data, size_t size) {
            member.received += size;
            if (member.id != 0) return;  // what follows is only counted
            member.reader.Feed(data, size);
            Frame frame;
            while (member.id == 0 && member.reader.Next(frame))
                if (frame.kind == FrameKind::PlayerCreated) member.id = DecodePlayerCreated(frame.body).id;
        };
        member.link->SetEvents(std::move(events));
        network.Settle();
        auto hello = EncodeJoin(JoinBody{kSessionProtocolVersion, kApp, session.advert.instance});
        const auto create = EncodeCreatePlayer(CreatePlayerBody{name, Secret{}, 0});
        hello.insert(hello.end(), create.begin(), create.end());
        member.link->Send(hello);
        network.Settle();
    }

    void Drain() {
        SessionNotice notice;
        while (host->TakeNotice(notice)) {
        }
    }
};

void BM_HostTakesFrames(benchmark::State& state) {
    HostedSession s;
    const bool tiny = state.range(0) == 5;
    const auto frame = tiny ? Ping() : Message(s.listener.id, size_t(state.range(0)) - 9);
    const auto stream = Stream(frame, 8u << 20);
    std::vector<std::vector<uint8_t>> pieces;
    for (size_t at = 0; at < stream.size(); at += kPiece)
        pieces.emplace_back(stream.begin() + ptrdiff_t(at),
                            stream.begin() + ptrdiff_t(std::min(stream.size(), at + kPiece)));
    for (auto _ : state) {
        for (const auto& piece : pieces) s.speaker.link->Send(piece);
        s.network.Settle();
        s.Drain();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(stream.size() / frame.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}
BENCHMARK(BM_HostTakesFrames)->Arg(5)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

size_t StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::string(field).size()));
    return 0;
}

// One member stops reading; the other sends 1 GiB to everybody in 1 MiB messages.
// The host soon stops reading the sender, so most of the gibibyte waits on the
// sender's side of the link: in a real network that is the sender's own
// memory, so it is taken off this process's growth before the host is judged.
void BM_HostMemoryWhileAMemberStopsReading(benchmark::State& state) {
    for (auto _ : state) {
        HostedSession s;
        s.listener.link->SetReading(false);
        const auto message = Message(0, (1u << 20) - 9);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak from here on
        const size_t before = StatusKiB("VmRSS:");
        size_t senderHeld = 0;
        for (int i = 0; i < 1024; ++i) {
            s.speaker.link->Send(message);
            s.network.Settle();
            s.Drain();
            senderHeld = std::max(senderHeld, s.speaker.link->UnsentBytes());
        }
        const double growthMiB = double(StatusKiB("VmHWM:") - before) / 1024;
        const double senderMiB = double(senderHeld) / (1 << 20);
        const double capMiB = double(SessionLimits{}.maxUnsentBytes >> 20);
        state.counters["peak_growth_MiB"] = growthMiB;
        state.counters["sender_held_MiB"] = senderMiB;
        state.counters["host_growth_MiB"] = growthMiB - senderMiB;
        state.counters["cap_MiB"] = capMiB;
        if (growthMiB - senderMiB > capMiB + 64) state.SkipWithError("the host held more than the cap plus 64 MiB");
    }
}
BENCHMARK(BM_HostMemoryWhileAMemberStopsReading)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mv
