#include "net/session_query.h"

#include <algorithm>

namespace mv {
namespace {

// A typed address says whether a game is there before the player gives up on it.
constexpr int kDescribeMs = 3000;

SessionAtHost AskOnce(ISessionTransport& transport, const Contact& at, const TGUID& application) {
    std::unique_ptr<ILink> link = transport.Connect(at);
    FrameReader reader;
    reader.Allow(FrameReader::Kinds({FrameKind::Described, FrameKind::Refuse, FrameKind::Ping}));
    std::optional<SessionAdvert> advert;
    std::optional<RefuseReason> refusal;
    bool ended = false;
    bool connected = false;
    ILink::Events events;
    // A zero instance asks for a description; every version reads a Join far
    // enough to refuse one of another version.
    events.connected = [&] {
        connected = true;
        link->Send(EncodeJoin(JoinBody{kSessionProtocolVersion, application, TGUID{}}));
    };
    events.received = [&](const uint8_t* data, size_t size) {
        try {
            reader.Feed(data, size);
            Frame frame;
            while (!advert && !refusal && reader.Next(frame)) {
                if (frame.kind == FrameKind::Described)
                    advert = DecodeDescribed(frame.body);
                else if (frame.kind == FrameKind::Refuse)
                    refusal = DecodeRefuse(frame.body);
            }
        } catch (const EWireFormatError&) {
            ended = true;  // not a session host of ours
        }
    };
    events.closed = [&](const std::string&) { ended = true; };
    link->SetEvents(std::move(events));
    transport.WaitUntil([&] { return advert || refusal || ended; },
                        std::min(transport.Timings().connectMs, kDescribeMs));
    const std::string host = link->RemoteHost();
    const bool answered = connected || link->Refused();
    link->Close();
    if (refusal) throw ESessionRefused(*refusal);
    if (!advert) return SessionAtHost{std::nullopt, answered};
    return SessionAtHost{FoundSession{*advert, host.empty() ? at.host : host}, true};
}

}  // namespace

SessionAtHost DescribeSessionAt(ISessionTransport& transport, const Contact& at, const TGUID& application) {
    SessionAtHost found;
    try {
        RetryWhileBusy(transport, [&] { found = AskOnce(transport, at, application); });
    } catch (const ESessionRefused& e) {
        if (e.reason == RefuseReason::BadVersion) throw;
        return SessionAtHost{std::nullopt, true};  // a session of another application: none of ours there
    }
    return found;
}

}  // namespace mv
