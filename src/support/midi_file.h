#pragma once
// Standard MIDI files, checked before a synthesizer sees them: a damaged
// track must be refused up front rather than end the music half-way or never.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace mv {

class EMidiFileInvalid : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MidiFileInfo {
    int format = 0;  // 0, 1 or 2
    int trackCount = 0;
    double seconds = 0.0;  // from the start to the last event, through every tempo change
};

// Walks every chunk and event; throws EMidiFileInvalid naming the first fault.
MidiFileInfo ReadMidiFile(std::span<const uint8_t> bytes);

// The same on a named file; a file that cannot be read or is larger than any
// sensible piece of music is invalid too.
MidiFileInfo ReadMidiFile(const std::string& fileName);

}  // namespace mv
