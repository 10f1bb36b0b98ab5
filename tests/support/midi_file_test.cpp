/*
 * Builds small standard MIDI files byte by byte and checks that the reader reports format, track
 * count and playing time. The tempo map of one track times the notes of another. Damaged files and
 * a missing path must throw EMidiFileInvalid.
 */
#include "support/midi_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace mv {
namespace {

using Bytes = std::vector<uint8_t>;

// An MThd chunk of length 6, then format, track count and ticks per quarter as big-endian 16-bit
// values; format and count fill only their low byte.
Bytes Header(int format, int tracks, int division) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            6,
            0,
            static_cast<uint8_t>(format),
            0,
            static_cast<uint8_t>(tracks),
            static_cast<uint8_t>(division >> 8),
            static_cast<uint8_t>(division)};
}

// A four-byte id, the body length as a big-endian 32-bit value, then the body.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes chunk(id, id + 4);
    const auto size = static_cast<uint32_t>(body.size());
    for (int shift : {24, 16, 8, 0}) chunk.push_back(static_cast<uint8_t>(size >> shift));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Delta 0 and the end-of-track meta event FF 2F with no data.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// Two quarters at 96 ticks a quarter, a note and a second note by running
// status: one second at the default tempo.
const Bytes kOneSecondTrack = Join({{0x00, 0x90, 60, 100, 0x60, 64, 90, 0x60, 0x80, 60, 0, 0x00, 64, 0}, kEnd});

TEST(MidiFile, LengthFollowsTheTempoMapAcrossTracks) {
    // 192 ticks at 96 a quarter is two quarters, and at the default 500000 microseconds a quarter
    // that is one second.
    EXPECT_DOUBLE_EQ(ReadMidiFile(Join({Header(0, 1, 96), Chunk("MTrk", kOneSecondTrack)})).seconds, 1.0);

    // A second a quarter, then a quarter of a second from tick 96: 1 + 0.25.
    const Bytes tempoTrack =
        Join({{0x00, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40, 0x60, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90}, kEnd});
    // The unknown XYZW chunk is skipped and not counted as a track.
    const auto info = ReadMidiFile(
        Join({Header(1, 2, 96), Chunk("MTrk", tempoTrack), Chunk("XYZW", {1, 2, 3}), Chunk("MTrk", kOneSecondTrack)}));
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(info.trackCount, 2);
    EXPECT_DOUBLE_EQ(info.seconds, 1.25);
}

TEST(MidiFile, DamagedFilesAreRefused) {
    const Bytes goodHeader = Header(0, 1, 96);
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"no header", Chunk("MTrk", kOneSecondTrack)},
        {"empty", {}},
        {"two tracks counted, one held", Join({Header(1, 2, 96), Chunk("MTrk", kOneSecondTrack)})},
        {"frame-based timing", Join({Header(0, 1, 0xE728), Chunk("MTrk", kOneSecondTrack)})},
        {"chunk longer than the file", Join({goodHeader, {'M', 'T', 'r', 'k', 0, 0, 1, 0}, kOneSecondTrack})},
        {"no end mark", Join({goodHeader, Chunk("MTrk", {0x00, 0x90, 60, 100})})},
        {"data byte before any status", Join({goodHeader, Chunk("MTrk", Join({{0x00, 60, 100}, kEnd}))})},
        {"status byte as data", Join({goodHeader, Chunk("MTrk", Join({{0x00, 0x90, 0x90, 100}, kEnd}))})},
        {"five-byte delta",
         Join({goodHeader, Chunk("MTrk", Join({{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}, kEnd}))})},
        {"tempo of zero", Join({goodHeader, Chunk("MTrk", Join({{0x00, 0xFF, 0x51, 3, 0, 0, 0}, kEnd}))})},
        {"meta longer than its track", Join({goodHeader, Chunk("MTrk", {0x00, 0xFF, 0x01, 0x7F, 'a'})})},
        {"note cut off", Join({goodHeader, Chunk("MTrk", {0x00, 0x90, 60})})},
    };
    // Division 0xE728 has its top bit set, which marks frame-based timing. The five-byte delta has
    // four continuation bytes, where a delta may take at most four bytes in all.
    for (const auto& c : cases) EXPECT_THROW(ReadMidiFile(c.file), EMidiFileInvalid) << c.what;
    EXPECT_THROW(ReadMidiFile(std::string("/nonexistent/track.mid")), EMidiFileInvalid);
}

}  // namespace
}  // namespace mv
