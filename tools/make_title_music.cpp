// Writes the title music: three pieces of our own as Standard MIDI files
// (format 1, a track per instrument). A piece is a list of sections; each
// section has a tune and its harmony, and an arrangement says which
// instruments play the tune, hold the chords, walk the bass and keep time.
//
// Usage: make_title_music <march.mid> <steppe.mid> <council.mid>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kTicksPerQuarter = 480;
constexpr int kTicksPerUnit = kTicksPerQuarter / 4;  // scores count in sixteenths
constexpr int kDrumChannel = 9;

// --- Notes -----------------------------------------------------------------

int PitchOf(const std::string& name) {
    static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                               {'G', 7}, {'A', 9}, {'B', 11}};
    std::size_t i = 0;
    int pitch = kSteps.at(name.at(i++));
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) pitch += name[i++] == '#' ? 1 : -1;
    const int octave = std::stoi(name.substr(i));
    return 12 * (octave + 1) + pitch;
}

struct Note {
    int pitch;  // -1: a rest
    int units;
};

// "D4:4 F#4:2 r:2": pitch and length in sixteenths.
std::vector<Note> ParseTune(const std::string& tune) {
    std::vector<Note> notes;
    std::istringstream in(tune);
    std::string token;
    while (in >> token) {
        const auto colon = token.find(':');
        const std::string name = token.substr(0, colon);
        notes.push_back({name == "r" ? -1 : PitchOf(name), std::stoi(token.substr(colon + 1))});
    }
    return notes;
}

// "Dm", "Bb", "A7", "E": the root and the chord's tones above it.
struct Chord {
    int root;  // 0..11
    std::vector<int> intervals;
};

Chord ParseChord(const std::string& name) {
    Chord chord{(PitchOf(name.substr(0, name[1] == 'b' || name[1] == '#' ? 2 : 1) + "0") % 12), {0, 4, 7}};
    const std::string quality = name.substr(name[1] == 'b' || name[1] == '#' ? 2 : 1);
    if (quality == "m") chord.intervals = {0, 3, 7};
    if (quality == "7") chord.intervals = {0, 4, 7, 10};
    return chord;
}

std::vector<Chord> ParseHarmony(const std::string& harmony) {
    std::vector<Chord> chords;
    std::istringstream in(harmony);
    std::string token;
    while (in >> token) chords.push_back(ParseChord(token));
    return chords;
}

// The chord's tones in close position from the lowest pitch upward.
std::vector<int> Voicing(const Chord& chord, int lowest) {
    int base = lowest + ((chord.root - lowest) % 12 + 12) % 12;
    std::vector<int> pitches;
    for (int interval : chord.intervals) pitches.push_back(base + interval);
    return pitches;
}

// --- Tracks ----------------------------------------------------------------

struct Event {
    int64_t tick;
    int order;  // note-offs before note-ons at the same tick
    std::vector<uint8_t> bytes;
};

class Track {
public:
    Track(std::string name, int channel) : name_(std::move(name)), channel_(channel) {}
    void NoteAt(int64_t tick, int64_t length, int pitch, int velocity) {
        if (pitch < 0 || length <= 0) return;
        Add(tick, 1, {static_cast<uint8_t>(0x90 | channel_), static_cast<uint8_t>(pitch), static_cast<uint8_t>(velocity)});
        Add(tick + length, 0, {static_cast<uint8_t>(0x80 | channel_), static_cast<uint8_t>(pitch), 0});
    }
    // A change of instrument, when it is one.
    void Program(int64_t tick, int program) {
        if (program == program_) return;
        program_ = program;
        Add(tick, 0, {static_cast<uint8_t>(0xC0 | channel_), static_cast<uint8_t>(program)});
    }
    void Controller(int64_t tick, int controller, int value) {
        Add(tick, 0, {static_cast<uint8_t>(0xB0 | channel_), static_cast<uint8_t>(controller), static_cast<uint8_t>(value)});
    }
    std::vector<uint8_t> Chunk() const;

private:
    void Add(int64_t tick, int order, std::vector<uint8_t> bytes) { events_.push_back({tick, order, std::move(bytes)}); }
    std::string name_;
    int channel_;
    int program_ = -1;
    std::vector<Event> events_;
};

void PutVariable(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (count-- > 0) out.push_back(static_cast<uint8_t>(groups[count] | (count ? 0x80 : 0)));
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> MetaChunk(const std::vector<std::pair<int64_t, std::vector<uint8_t>>>& metas) {
    std::vector<uint8_t> body;
    int64_t last = 0;
    for (const auto& [tick, bytes] : metas) {
        PutVariable(body, static_cast<uint32_t>(tick - last));
        body.insert(body.end(), bytes.begin(), bytes.end());
        last = tick;
    }
    return body;
}

std::vector<uint8_t> TrackChunk(std::vector<uint8_t> body) {
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    PutBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<uint8_t> NameEvent(const std::string& name) {
    std::vector<uint8_t> bytes = {0xFF, 0x03};
    PutVariable(bytes, static_cast<uint32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

std::vector<uint8_t> Track::Chunk() const {
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> metas = {{0, NameEvent(name_)}};
    for (const Event& event : sorted) metas.push_back({event.tick, event.bytes});
    metas.push_back({sorted.empty() ? 0 : sorted.back().tick, {0xFF, 0x2F, 0x00}});
    return TrackChunk(MetaChunk(metas));
}

// --- Pieces ----------------------------------------------------------------

struct Section {
    const char* tune;
    const char* harmony;  // one chord per half bar
};

enum class Beat { None, March, Soft };

struct Part {
    const Section* section;
    int leadProgram;  // General MIDI instruments
    int padProgram;
    int octave;       // the tune moved by octaves
    int velocity;
    Beat beat;
    bool doubled;     // the tune an octave lower as well
};

struct Piece {
    const char* title;
    int beatsPerMinute;
    int unitsPerBar;  // 16: four quarters, 12: three
    int volume;       // every channel's, so that the pieces play equally loud
    int bassProgram;
    std::vector<Part> parts;
};

constexpr int kTrumpet = 56, kFrenchHorn = 60, kBrass = 61, kStrings = 48, kSlowStrings = 49, kChoir = 52,
              kFlute = 73, kOboe = 68, kCello = 42, kContrabass = 43, kHarp = 46, kTimpani = 47;

class Score {
public:
    explicit Score(const Piece& piece) : piece_(piece), barTicks_(piece.unitsPerBar * kTicksPerUnit) {}

    std::vector<uint8_t> Write() {
        bass_.Program(0, piece_.bassProgram);
        timpani_.Program(0, kTimpani);
        harp_.Program(0, kHarp);
        constexpr int kChannelVolume = 7;
        for (Track* track : {&lead_, &echo_, &pad_, &harp_, &bass_, &timpani_, &drums_})
            track->Controller(0, kChannelVolume, piece_.volume);
        int64_t tick = 0;
        for (const Part& part : piece_.parts) tick = Play(part, tick);
        Ending(tick, ParseHarmony(piece_.parts.back().section->harmony).back());

        std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
        PutBigEndian(file, 6, 4);
        PutBigEndian(file, 1, 2);
        PutBigEndian(file, 8, 2);
        PutBigEndian(file, kTicksPerQuarter, 2);
        Append(file, TempoTrack());
        for (const Track* track : {&lead_, &echo_, &pad_, &harp_, &bass_, &timpani_, &drums_}) Append(file, track->Chunk());
        return file;
    }

private:
    int64_t Play(const Part& part, int64_t start) {
        lead_.Program(start, part.leadProgram);
        echo_.Program(start, part.padProgram == kChoir ? kCello : kStrings);
        pad_.Program(start, part.padProgram);
        int64_t tick = start;
        for (const Note& note : ParseTune(part.section->tune)) {
            const bool strong = (tick - start) % barTicks_ == 0;
            const int pitch = note.pitch < 0 ? -1 : note.pitch + 12 * part.octave;
            const int64_t length = note.units * kTicksPerUnit;
            lead_.NoteAt(tick, length - kTicksPerUnit / 4, pitch, part.velocity + (strong ? 10 : 0));
            if (part.doubled && pitch >= 0) echo_.NoteAt(tick, length - kTicksPerUnit / 4, pitch - 12, part.velocity - 20);
            tick += length;
        }
        const auto chords = ParseHarmony(part.section->harmony);
        const int halfBar = barTicks_ / 2;
        if (tick - start != static_cast<int64_t>(chords.size()) * halfBar)
            throw std::logic_error(std::string("a tune and its harmony differ in length: ") + part.section->tune);
        for (std::size_t i = 0; i < chords.size(); ++i) {
            const int64_t at = start + static_cast<int64_t>(i) * halfBar;
            for (int pitch : Voicing(chords[i], 53)) pad_.NoteAt(at, halfBar, pitch, part.velocity - 28);
            Accompany(part, chords[i], at, halfBar, i % 2 == 0);
        }
        return tick;
    }

    void Accompany(const Part& part, const Chord& chord, int64_t at, int halfBar, bool barStart) {
        const auto low = Voicing(chord, 36);
        const int root = low[0], fifth = low[2] >= 48 ? low[2] - 12 : low[2];
        const int eighth = kTicksPerQuarter / 2;
        switch (part.beat) {
            case Beat::March: {  // root and fifth on the beats, the side drum's long-short-short
                bass_.NoteAt(at, eighth, root, part.velocity);
                bass_.NoteAt(at + halfBar / 2, eighth, fifth, part.velocity - 10);
                if (barStart) timpani_.NoteAt(at, eighth, Voicing(chord, 40)[0], part.velocity + 5);
                constexpr int kSnare = 38, kBassDrum = 36;
                drums_.NoteAt(at, eighth, kBassDrum, part.velocity);
                drums_.NoteAt(at, eighth / 2, kSnare, part.velocity - 10);
                drums_.NoteAt(at + 3 * eighth / 2, eighth / 2, kSnare, part.velocity - 35);
                drums_.NoteAt(at + 2 * eighth, eighth / 2, kSnare, part.velocity - 25);
                drums_.NoteAt(at + 3 * eighth, eighth / 2, kSnare, part.velocity - 30);
                break;
            }
            case Beat::Soft: {  // a long low root and the harp rolling up the chord
                bass_.NoteAt(at, halfBar - 20, root, part.velocity - 10);
                const auto tones = Voicing(chord, 48);
                const int steps = halfBar / eighth;
                for (int k = 0; k < steps; ++k) {
                    const int tone = tones[static_cast<std::size_t>(k) % tones.size()] + 12 * (k / static_cast<int>(tones.size()));
                    harp_.NoteAt(at + k * eighth, eighth * 2, tone, part.velocity - 20);
                }
                break;
            }
            case Beat::None:
                bass_.NoteAt(at, halfBar - 20, root, part.velocity - 15);
                break;
        }
    }

    // A last chord held out, with a roll of the kettle drum, so that the piece ends rather than stops.
    void Ending(int64_t tick, const Chord& home) {
        const int64_t held = 2 * static_cast<int64_t>(barTicks_);
        for (int pitch : Voicing(home, 53)) pad_.NoteAt(tick, held, pitch, 80);
        for (int pitch : Voicing(home, 65)) lead_.NoteAt(tick, held, pitch, 85);
        bass_.NoteAt(tick, held, Voicing(home, 36)[0], 85);
        const int sixteenth = kTicksPerUnit;
        for (int k = 0; k < 8; ++k) timpani_.NoteAt(tick + k * sixteenth, sixteenth, Voicing(home, 40)[0], 60 + 6 * k);
    }

    std::vector<uint8_t> TempoTrack() const {
        const uint32_t micros = 60000000u / static_cast<uint32_t>(piece_.beatsPerMinute);
        const uint8_t numerator = static_cast<uint8_t>(piece_.unitsPerBar / 4);
        return TrackChunk(MetaChunk({
            {0, NameEvent(piece_.title)},
            {0, {0xFF, 0x51, 0x03, static_cast<uint8_t>(micros >> 16), static_cast<uint8_t>(micros >> 8),
                 static_cast<uint8_t>(micros)}},
            {0, {0xFF, 0x58, 0x04, numerator, 2, 24, 8}},
            {0, {0xFF, 0x2F, 0x00}},
        }));
    }

    static void Append(std::vector<uint8_t>& file, const std::vector<uint8_t>& chunk) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    }

    const Piece& piece_;
    const int barTicks_;
    Track lead_{"Melody", 0}, echo_{"Countermelody", 1}, pad_{"Chords", 2}, harp_{"Harp", 3}, bass_{"Bass", 4},
        timpani_{"Timpani", 5}, drums_{"Drums", kDrumChannel};
};

// "Поход": a march in D minor. A horn call, the march tune on brass, a
// lyrical turn to F major on the strings, the tune again with everyone.
const Section kMarchCall = {"D4:4 A4:4 D5:8 A4:4 F4:4 D4:8", "Dm Dm Dm Dm"};
const Section kMarchTune = {
    "D4:4 D4:2 D4:2 A4:8 G4:4 F4:2 E4:2 F4:4 D4:4 E4:4 E4:2 F4:2 G4:4 A4:4 A4:12 r:4 "
    "D5:4 C5:2 Bb4:2 A4:4 G4:4 F4:4 G4:2 A4:2 Bb4:4 G4:4 A4:4 F4:4 E4:4 C#4:4 D4:12 r:4",
    "Dm Dm Gm Dm C C A A Gm Gm Bb Gm Dm A Dm Dm"};
const Section kMarchSong = {
    "A4:6 Bb4:2 C5:8 Bb4:4 A4:4 G4:8 G4:6 A4:2 Bb4:8 A4:4 G4:4 F4:8 "
    "F4:4 A4:4 D5:8 C5:4 Bb4:4 A4:4 G4:4 A4:6 G4:2 F4:4 E4:4 E4:8 C#4:8",
    "F F C C Gm Gm F F Dm Dm Bb C Dm A A A"};

// "Степь": a slow song in A minor in three, the flute over harp and strings,
// then the oboe a step higher.
const Section kSteppeSong = {
    "E5:8 D5:2 C5:2 B4:4 A4:4 G4:4 A4:8 B4:2 C5:2 B4:12 "
    "C5:8 D5:2 E5:2 F5:4 E5:4 D5:4 E5:4 C5:4 B4:4 A4:12",
    "Am Am G G F F E E Am Am Dm Dm E E Am Am"};
const Section kSteppeTurn = {
    "G5:8 F5:2 E5:2 D5:4 E5:4 F5:4 E5:6 D5:2 C5:4 D5:12 "
    "C5:8 B4:2 A4:2 G#4:4 A4:4 B4:4 C5:4 B4:4 G#4:4 A4:12",
    "C C Dm Dm Am Am G G F F E E E E Am Am"};

// "Совет": a broad hymn in C major for horns and choir, its middle in A minor.
const Section kCouncilHymn = {
    "G3:2 C4:2 E4:4 G4:6 E4:2 F4:4 A4:4 G4:6 F4:2 E4:4 D4:4 C4:4 D4:4 E4:12 r:4 "
    "A4:4 G4:2 F4:2 E4:4 F4:4 G4:4 C5:4 B4:4 A4:4 G4:4 E4:4 D4:4 B3:4 C4:12 r:4",
    "C C F C Am G C C F F C G C G C C"};
const Section kCouncilMiddle = {
    "A4:6 B4:2 C5:4 A4:4 G4:6 A4:2 B4:4 G4:4 F4:6 G4:2 A4:4 F4:4 E4:8 G#4:8 "
    "A4:4 C5:4 E5:8 D5:4 C5:4 B4:4 A4:4 G4:4 C5:4 B4:4 D5:4 C5:12 r:4",
    "Am Am G G F F E E Am Am F G C G C C"};

std::vector<Piece> Pieces() {
    return {
        {"Поход", 104, 16, 80, kContrabass,
         {{&kMarchCall, kFrenchHorn, kStrings, 0, 90, Beat::None, false},
          {&kMarchTune, kBrass, kStrings, 0, 95, Beat::March, true},
          {&kMarchSong, kStrings, kFrenchHorn, 0, 85, Beat::March, false},
          {&kMarchTune, kTrumpet, kBrass, 0, 105, Beat::March, true}}},
        {"Степь", 66, 12, 93, kCello,
         {{&kSteppeSong, kFlute, kSlowStrings, 0, 80, Beat::Soft, false},
          {&kSteppeTurn, kOboe, kSlowStrings, 0, 82, Beat::Soft, false},
          {&kSteppeSong, kStrings, kSlowStrings, 0, 88, Beat::Soft, true}}},
        {"Совет", 84, 16, 122, kContrabass,
         {{&kCouncilHymn, kFrenchHorn, kChoir, 0, 88, Beat::None, false},
          {&kCouncilMiddle, kOboe, kSlowStrings, 0, 82, Beat::Soft, false},
          {&kCouncilHymn, kBrass, kChoir, 0, 100, Beat::March, true}}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    const auto pieces = Pieces();
    if (argc != static_cast<int>(pieces.size()) + 1) {
        std::cerr << "usage: make_title_music <march.mid> <steppe.mid> <council.mid>\n";
        return 2;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::vector<uint8_t> bytes;
        try {
            bytes = Score(pieces[i]).Write();
        } catch (const std::exception& e) {
            std::cerr << "make_title_music: " << e.what() << "\n";
            return 1;
        }
        std::ofstream out(argv[i + 1], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "make_title_music: cannot write " << argv[i + 1] << "\n";
            return 1;
        }
    }
    return 0;
}
