#include "net/session_query.h"

namespace mv {
namespace {

std::optional<FoundSession> AskOnce(ISessionTransport& transport, const Contact& at, const TGUID& application) {
    std::unique_ptr<ILink> link = transport.Connect(at);
    FrameReader reader;
    reader.Allow(FrameReader::Kinds({FrameKind::Described, FrameKind::Refuse, FrameKind::Ping}));
    std::optional<SessionAdvert> advert;
    std::optional<RefuseReason> refusal;
    bool ended = false;
    ILink::Events events;
    // A zero instance asks for a description; every version reads a Join far
    // enough to refuse one of another version.
    events.connected = [&] { link->Send(EncodeJoin(JoinBody{kSessionProtocolVersion, application, TGUID{}})); };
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
    transport.WaitUntil([&] { return advert || refusal || ended; }, transport.Timings().connectMs);
    const std::string host = link->RemoteHost();
    link->Close();
    if (refusal) throw ESessionRefused(*refusal);
    if (!advert) return std::nullopt;
    return FoundSession{*advert, host.empty() ? at.host : host};
}

}  // namespace

std::optional<FoundSession> DescribeSessionAt(ISessionTransport& transport, const Contact& at, const TGUID& application) {
    std::optional<FoundSession> found;
    try {
        RetryWhileBusy(transport, [&] { found = AskOnce(transport, at, application); });
    } catch (const ESessionRefused& e) {
        if (e.reason == RefuseReason::BadVersion) throw;
        return std::nullopt;  // a session of another application: none of ours there
    }
    return found;
}

}  // namespace mv
