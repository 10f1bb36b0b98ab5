/*
 * Checks a Standard MIDI File and finds how long it plays. The header gives the format, the track
 * count and the ticks per quarter note. ReadTrack walks each MTrk chunk event by event, collecting
 * tempo changes and returning its last tick. SecondsAt turns the latest end tick into seconds
 * through that tempo map. Any malformed byte raises EMidiFileInvalid.
 */
#include "support/midi_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace mv {
namespace {

constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 beats a minute

struct TempoChange {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

[[noreturn]] void Invalid(const std::string& why) { throw EMidiFileInvalid("MIDI file is invalid: " + why); }

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::size_t Left() const { return bytes_.size() - pos_; }
    uint8_t Byte() {
        if (AtEnd()) Invalid("data ends inside an event");
        return bytes_[pos_++];
    }
    uint8_t Peek() const {
        if (AtEnd()) Invalid("data ends inside an event");
        return bytes_[pos_];
    }
    uint32_t BigEndian(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = (value << 8) | Byte();
        return value;
    }
    // At most four bytes of seven bits each.
    uint32_t VariableLength() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = Byte();
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return value;
        }
        Invalid("a variable-length number is longer than four bytes");
    }
    std::span<const uint8_t> Take(std::size_t count) {
        if (count > Left()) Invalid("a block runs past its chunk");
        const auto part = bytes_.subspan(pos_, count);
        pos_ += count;
        return part;
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Program change (0xC_) and channel pressure (0xD_) carry one data byte; every other channel
// message carries two.
int DataBytesOf(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// One track: its last tick, and its tempo changes appended to the map.
uint64_t ReadTrack(std::span<const uint8_t> chunk, std::vector<TempoChange>& tempos) {
    Reader track(chunk);
    uint64_t tick = 0;
    uint8_t runningStatus = 0;
    bool ended = false;
    while (!track.AtEnd() && !ended) {
        tick += track.VariableLength();
        // A byte without the top bit is already data, so the previous channel status applies again
        // and the byte is left unread for the data loop.
        uint8_t status = track.Peek();
        if (status & 0x80)
            track.Byte();
        else if (runningStatus)
            status = runningStatus;
        else
            Invalid("a data byte has no status before it");

        if (status == 0xFF) {
            const uint8_t type = track.Byte();
            const auto data = track.Take(track.VariableLength());
            // The end-of-track event stops the walk even when bytes follow it in the chunk.
            if (type == 0x2F) ended = true;
            if (type == 0x51) {
                if (data.size() != 3) Invalid("a tempo change is not three bytes long");
                // For example, 0x07 0xA1 0x20 gives 500000 microseconds per quarter note.
                const uint32_t micros = (uint32_t{data[0]} << 16) | (uint32_t{data[1]} << 8) | data[2];
                if (micros == 0) Invalid("a tempo of zero");
                tempos.push_back({tick, micros});
            }
            // Meta and system exclusive events cancel running status, so a bare data byte right
            // after them is an error.
            runningStatus = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            track.Take(track.VariableLength());
            runningStatus = 0;
        } else if (status >= 0xF0) {
            Invalid("a system message inside a track");
        } else {
            for (int i = 0; i < DataBytesOf(status); ++i)
                if (track.Byte() & 0x80) Invalid("a status byte where a data byte belongs");
            runningStatus = status;
        }
    }
    if (!ended) Invalid("a track has no end mark");
    return tick;
}

double SecondsAt(uint64_t endTick, std::vector<TempoChange> tempos, int ticksPerQuarter) {
    // A stable sort keeps changes at the same tick in the order their tracks were read, so the one
    // read last sets the tempo from that tick on.
    std::stable_sort(tempos.begin(), tempos.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
    double seconds = 0.0;
    uint64_t tick = 0;
    uint32_t tempo = kDefaultTempo;
    for (const TempoChange& change : tempos) {
        if (change.tick >= endTick) break;
        seconds += static_cast<double>(change.tick - tick) * tempo / 1e6 / ticksPerQuarter;
        tick = change.tick;
        tempo = change.microsPerQuarter;
    }
    // At the default 500000 and 480 ticks per quarter, an end tick of 960 gives 960 * 500000 / 1e6
    // / 480 = 1 second.
    return seconds + static_cast<double>(endTick - tick) * tempo / 1e6 / ticksPerQuarter;
}

}  // namespace

MidiFileInfo ReadMidiFile(std::span<const uint8_t> bytes) {
    Reader file(bytes);
    const auto id = file.Take(4);
    if (!std::equal(id.begin(), id.end(), "MThd")) Invalid("no MThd header");
    if (file.BigEndian(4) < 6) Invalid("the header is too short");
    MidiFileInfo info;
    info.format = static_cast<int>(file.BigEndian(2));
    const int declaredTracks = static_cast<int>(file.BigEndian(2));
    const uint32_t division = file.BigEndian(2);
    if (info.format > 2) Invalid("unknown format");
    if (declaredTracks == 0) Invalid("no tracks");
    // Frame-based timing is for film, not for a play list.
    if (division == 0 || (division & 0x8000)) Invalid("unsupported time division");

    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
    // Fewer than eight remaining bytes cannot hold a chunk header, so such trailing bytes are
    // ignored.
    while (file.Left() >= 8) {
        const auto chunkId = file.Take(4);
        const auto chunk = file.Take(file.BigEndian(4));
        if (!std::equal(chunkId.begin(), chunkId.end(), "MTrk")) continue;  // unknown chunks are skipped
        endTick = std::max(endTick, ReadTrack(chunk, tempos));
        ++info.trackCount;
    }
    if (info.trackCount != declaredTracks) Invalid("the header counts other tracks than the file holds");
    info.seconds = SecondsAt(endTick, std::move(tempos), static_cast<int>(division));
    return info;
}

MidiFileInfo ReadMidiFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) Invalid("cannot open " + fileName);
    std::vector<uint8_t> bytes;
    char buffer[65536];
    // The second test lets in the last, partial read, where read fails but gcount still counts the
    // bytes it got.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        // The size is checked after each 64 KiB append, so reading stops soon after the data
        // passes 16 MiB.
        if (bytes.size() > kMaxFileSize) Invalid("the file is too large");
    }
    return ReadMidiFile(std::span<const uint8_t>(bytes));
}

}  // namespace mv
