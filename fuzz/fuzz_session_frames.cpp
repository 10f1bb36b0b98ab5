// Bytes from a peer: the frame reader and every body decoder must refuse
// what breaks the rules with EWireFormatError and nothing else, and whatever
// they accept must write back to exactly the bytes that came in (the format
// has one way of writing each frame). Discovery datagrams likewise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/wire/session_datagrams.h"
#include "support/wire/session_frames.h"

namespace {

using namespace mv;

std::vector<uint8_t> Reencode(const Frame& frame) {
    switch (frame.kind) {
        case FrameKind::Join:
            return EncodeJoin(DecodeJoin(frame.body));
        case FrameKind::Rejoin:
            return EncodeRejoin(DecodeRejoin(frame.body));
        case FrameKind::Accept:
            return EncodeAccept(DecodeAccept(frame.body));
        case FrameKind::Refuse:
            return EncodeRefuse(DecodeRefuse(frame.body));
        case FrameKind::CreatePlayer:
            return EncodeCreatePlayer(DecodeCreatePlayer(frame.body));
        case FrameKind::PlayerCreated:
            return EncodePlayerCreated(DecodePlayerCreated(frame.body));
        case FrameKind::PlayerRemoved:
        case FrameKind::DropPlayer:
            return EncodeIdFrame(frame.kind, DecodeIdFrame(frame.body));
        case FrameKind::PlayerAdded:
            return EncodePlayerAdded(DecodePlayerAdded(frame.body));
        case FrameKind::Send:
        case FrameKind::Deliver: {
            const DataBody data = DecodeData(frame.body);
            return EncodeData(frame.kind, data.player, data.payload.data(), data.payload.size());
        }
        case FrameKind::Dropped:
        case FrameKind::Ping:
            DecodeEmpty(frame.body);
            return EncodeEmpty(frame.kind);
        case FrameKind::Described:
            return EncodeDescribed(DecodeDescribed(frame.body));
    }
    std::abort();  // the reader hands out known kinds only
}

void CheckSame(const std::vector<uint8_t>& written, const Frame& frame) {
    if (written.size() != kFrameHeaderBytes + frame.body.size() || written[4] != static_cast<uint8_t>(frame.kind) ||
        !std::equal(frame.body.begin(), frame.body.end(), written.begin() + kFrameHeaderBytes))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the kinds allowed, as a session's states do.
    FrameReader reader;
    reader.Allow(static_cast<FrameReader::KindSet>(data[0] | data[1] << 8) << 1);
    try {
        reader.Feed(data + 2, size - 2);
        Frame frame;
        while (reader.Next(frame)) CheckSame(Reencode(frame), frame);
    } catch (const EWireFormatError&) {
    }
    try {
        DecodeDiscoveryQuery(data, size);
    } catch (const EWireFormatError&) {
    }
    try {
        const DiscoveryAnswer answer = DecodeDiscoveryAnswer(data, size);
        const auto written = EncodeDiscoveryAnswer(answer);
        if (written.size() != size || !std::equal(written.begin(), written.end(), data)) std::abort();
    } catch (const EWireFormatError&) {
    }
    return 0;
}
