// Writes the title music: three pieces of our own as Standard MIDI files
// (format 1, a track per instrument). A piece is a list of sections; each
// section has a tune and its harmony, and an arrangement says which
// instruments play the tune and its second voice, hold the chords, walk the
// bass and keep time, in which key a repeat goes, and how the drums vary.
// The last bars slow down into a held chord; every track has its volume,
// place between the speakers and reverb.
//
// Usage: make_title_music <march.mid> <steppe.mid> <council.mid>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
    static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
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
        Add(tick, 1,
            {static_cast<uint8_t>(0x90 | channel_), static_cast<uint8_t>(pitch), static_cast<uint8_t>(velocity)});
        Add(tick + length, 0, {static_cast<uint8_t>(0x80 | channel_), static_cast<uint8_t>(pitch), 0});
    }
    // A change of instrument, when it is one.
    void Program(int64_t tick, int program) {
        if (program == program_) return;
        program_ = program;
        Add(tick, 0, {static_cast<uint8_t>(0xC0 | channel_), static_cast<uint8_t>(program)});
    }
    void Controller(int64_t tick, int controller, int value) {
        Add(tick, 0,
            {static_cast<uint8_t>(0xB0 | channel_), static_cast<uint8_t>(controller), static_cast<uint8_t>(value)});
    }
    std::vector<uint8_t> Chunk() const;

private:
    void Add(int64_t tick, int order, std::vector<uint8_t> bytes) {
        events_.push_back({tick, order, std::move(bytes)});
    }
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
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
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

// How the rhythm section plays: marching drums, a soft harp, or held notes only.
enum class Beat { None, March, Soft };

struct Part {
    const Section* section;
    int leadProgram;  // General MIDI instruments
    int padProgram;
    int transpose;  // semitones, for a repeat in another key
    int velocity;
    Beat beat;
    bool counter;  // a second voice under the tune
};

struct Piece {
    const char* title;
    int beatsPerMinute;
    int unitsPerBar;  // 16: four quarters, 12: three
    int volume;       // every channel's, so that the pieces play equally loud
    int bassProgram;
    std::vector<Part> parts;
};

constexpr int kTrumpet = 56, kFrenchHorn = 60, kBrass = 61, kStrings = 48, kSlowStrings = 49, kChoir = 52, kFlute = 73,
              kOboe = 68, kClarinet = 71, kCello = 42, kContrabass = 43, kHarp = 46, kTimpani = 47;
constexpr int kBassDrum = 36, kSnare = 38, kLowTom = 45, kHighTom = 50, kCrash = 49, kRide = 51;

Chord Transposed(Chord chord, int semitones) {
    chord.root = ((chord.root + semitones) % 12 + 12) % 12;
    return chord;
}

// The chord's tones between `low` and `high`, in rising order.
std::vector<int> ChordTones(const Chord& chord, int low, int high) {
    std::vector<int> tones;
    for (int pitch = low; pitch <= high; ++pitch)
        for (int interval : chord.intervals)
            if (((pitch - chord.root - interval) % 12 + 12) % 12 == 0) tones.push_back(pitch);
    return tones;
}

// Of the chord's close positions around `centre`, the one nearest the last
// voicing: the inner voices move by steps instead of jumping together.
std::vector<int> LedVoicing(const Chord& chord, const std::vector<int>& last, int centre) {
    std::vector<int> best;
    int bestMove = 1 << 30;
    for (int lowest = centre - 6; lowest <= centre + 6; ++lowest) {
        const std::vector<int> candidate = Voicing(chord, lowest);
        if (candidate.front() != lowest && !last.empty()) continue;
        int move = 0;
        for (std::size_t i = 0; i < candidate.size(); ++i)
            move += last.empty() ? std::abs(candidate[i] - centre - 4) : std::abs(candidate[i] - last[i % last.size()]);
        if (move < bestMove) {
            bestMove = move;
            best = candidate;
        }
    }
    return best;
}

class Score {
public:
    explicit Score(const Piece& piece) : piece_(piece), barTicks_(piece.unitsPerBar * kTicksPerUnit) {}

    std::vector<uint8_t> Write() {
        bass_.Program(0, piece_.bassProgram);
        timpani_.Program(0, kTimpani);
        harp_.Program(0, kHarp);
        Mix();
        int64_t tick = 0;
        for (const Part& part : piece_.parts) tick = Play(part, tick);
        const Part& last = piece_.parts.back();
        Ending(tick, Transposed(ParseHarmony(last.section->harmony).back(), last.transpose));

        std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
        PutBigEndian(file, 6, 4);
        PutBigEndian(file, 1, 2);
        PutBigEndian(file, 8, 2);
        PutBigEndian(file, kTicksPerQuarter, 2);
        Append(file, TempoTrack());
        for (const Track* track : Tracks()) Append(file, track->Chunk());
        return file;
    }

private:
    std::vector<Track*> Tracks() { return {&lead_, &second_, &pad_, &harp_, &bass_, &timpani_, &drums_}; }
    std::vector<const Track*> Tracks() const { return {&lead_, &second_, &pad_, &harp_, &bass_, &timpani_, &drums_}; }

    // Each instrument its own place between the speakers, and a hall around them all.
    void Mix() {
        constexpr int kVolume = 7, kPan = 10, kReverb = 91, kChorus = 93;
        const int pans[] = {58, 84, 40, 92, 64, 56, 64};
        const int reverbs[] = {70, 60, 80, 70, 40, 60, 45};
        const std::vector<Track*> tracks = Tracks();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            tracks[i]->Controller(0, kVolume, piece_.volume);
            tracks[i]->Controller(0, kPan, pans[i]);
            tracks[i]->Controller(0, kReverb, reverbs[i]);
            tracks[i]->Controller(0, kChorus, i == 2 ? 30 : 0);
        }
    }

    int64_t Play(const Part& part, int64_t start) {
        lead_.Program(start, part.leadProgram);
        second_.Program(start, part.leadProgram == kFlute || part.leadProgram == kOboe ? kClarinet : kCello);
        pad_.Program(start, part.padProgram);
        std::vector<std::pair<int64_t, int>> melody;  // the tune's notes with their start
        int64_t tick = start;
        for (const Note& note : ParseTune(part.section->tune)) {
            const bool strong = (tick - start) % barTicks_ == 0;
            const int pitch = note.pitch < 0 ? -1 : note.pitch + part.transpose;
            const int64_t length = note.units * kTicksPerUnit;
            lead_.NoteAt(tick, length - kTicksPerUnit / 4, pitch, part.velocity + (strong ? 10 : 0));
            melody.push_back({tick, pitch});
            tick += length;
        }
        std::vector<Chord> chords = ParseHarmony(part.section->harmony);
        for (Chord& chord : chords) chord = Transposed(chord, part.transpose);
        const int halfBar = barTicks_ / 2;
        if (tick - start != static_cast<int64_t>(chords.size()) * halfBar)
            throw std::logic_error(std::string("a tune and its harmony differ in length: ") + part.section->tune);
        for (std::size_t i = 0; i < chords.size(); ++i) {
            const int64_t at = start + static_cast<int64_t>(i) * halfBar;
            // A chord is held on while the harmony stays; it moves when the harmony does.
            if (i == 0 || chords[i].root != chords[i - 1].root || chords[i].intervals != chords[i - 1].intervals) {
                std::size_t held = 1;
                while (i + held < chords.size() && chords[i + held].root == chords[i].root &&
                       chords[i + held].intervals == chords[i].intervals)
                    ++held;
                padVoicing_ = LedVoicing(chords[i], padVoicing_, 55);
                for (int pitch : padVoicing_)
                    pad_.NoteAt(at, static_cast<int64_t>(held) * halfBar - 10, pitch, part.velocity - 30);
            }
            if (part.counter) Counter(part, chords[i], at, halfBar, MelodyAt(melody, at), i);
        }
        if (piece_.unitsPerBar == 12 && part.beat == Beat::Soft) {
            for (std::size_t i = 0; i + 1 < chords.size(); i += 2)
                Waltz(part, chords[i], chords[i + 1], start + static_cast<int64_t>(i) * halfBar);
        } else {
            for (std::size_t i = 0; i < chords.size(); ++i)
                Accompany(part, chords[i], start + static_cast<int64_t>(i) * halfBar, halfBar, i);
        }
        return tick;
    }

    static int MelodyAt(const std::vector<std::pair<int64_t, int>>& melody, int64_t at) {
        int pitch = -1;
        for (const auto& [start, p] : melody) {
            if (start > at) break;
            if (p >= 0) pitch = p;
        }
        return pitch;
    }

    // The second voice: chord tones under the tune that move by the nearest
    // step, a half bar each, with a passing pair of quarters every second bar.
    void Counter(const Part& part, const Chord& chord, int64_t at, int halfBar, int melodyPitch, std::size_t half) {
        const int ceiling = melodyPitch > 0 ? melodyPitch - 3 : 72;
        const std::vector<int> tones = ChordTones(chord, 50, std::max(53, ceiling));
        if (tones.empty()) return;
        const int target = counterPitch_ < 0 ? tones[tones.size() / 2] : counterPitch_;
        int chosen = tones.front();
        for (int tone : tones)
            if (std::abs(tone - target) < std::abs(chosen - target) || (tone == target)) chosen = tone;
        const int velocity = part.velocity - 18;
        if (half % 4 == 3) {
            const int quarter = halfBar / 2;
            second_.NoteAt(at, quarter - 10, chosen, velocity);
            const auto next = std::find_if(tones.begin(), tones.end(), [&](int t) { return t > chosen; });
            counterPitch_ = next != tones.end() ? *next : tones.front();
            second_.NoteAt(at + quarter, halfBar - quarter - 10, counterPitch_, velocity - 5);
        } else {
            counterPitch_ = chosen;
            second_.NoteAt(at, halfBar - 10, chosen, velocity);
        }
    }

    // Four-four time: the bass on the beats, the drums in two alternating bars
    // with a fill at the end of every fourth, or the harp rolling up and down.
    void Accompany(const Part& part, const Chord& chord, int64_t at, int halfBar, std::size_t half) {
        const auto low = Voicing(chord, 36);
        const int root = low[0], fifth = low[2] >= 48 ? low[2] - 12 : low[2];
        const int eighth = kTicksPerQuarter / 2, sixteenth = eighth / 2;
        const bool barStart = half % 2 == 0;
        const std::size_t bar = half / 2;
        switch (part.beat) {
            case Beat::March: {
                bass_.NoteAt(at, eighth, root, part.velocity);
                bass_.NoteAt(at + halfBar / 2, eighth, fifth, part.velocity - 10);
                if (barStart) timpani_.NoteAt(at, eighth, Voicing(chord, 40)[0], part.velocity + 5);
                if (barStart && bar % 4 == 0) drums_.NoteAt(at, 4 * eighth, kCrash, part.velocity - 5);
                const bool fill = bar % 4 == 3 && !barStart;
                if (fill) {  // a snare roll rising into the next phrase, toms at its end
                    for (int k = 0; k < 6; ++k)
                        drums_.NoteAt(at + k * sixteenth, sixteenth, kSnare, part.velocity - 40 + 7 * k);
                    drums_.NoteAt(at + 6 * sixteenth, sixteenth, kHighTom, part.velocity);
                    drums_.NoteAt(at + 7 * sixteenth, sixteenth, kLowTom, part.velocity + 5);
                    break;
                }
                drums_.NoteAt(at, eighth, kBassDrum, part.velocity);
                drums_.NoteAt(at, sixteenth, kSnare, part.velocity - 10);
                if (bar % 2 == 0) {  // long-short-short
                    drums_.NoteAt(at + 3 * sixteenth, sixteenth, kSnare, part.velocity - 35);
                    drums_.NoteAt(at + 4 * sixteenth, sixteenth, kSnare, part.velocity - 25);
                    drums_.NoteAt(at + 6 * sixteenth, sixteenth, kSnare, part.velocity - 30);
                } else {  // the answer: off-beats on the ride, the bass drum pushing
                    for (int k = 1; k < 4; k += 2) drums_.NoteAt(at + k * eighth, sixteenth, kRide, part.velocity - 30);
                    drums_.NoteAt(at + 3 * eighth, eighth, kBassDrum, part.velocity - 20);
                    drums_.NoteAt(at + 2 * eighth, sixteenth, kSnare, part.velocity - 20);
                }
                break;
            }
            case Beat::Soft: {
                bass_.NoteAt(at, halfBar - 20, root, part.velocity - 10);
                const auto tones = Voicing(chord, 48);
                const int steps = halfBar / eighth;
                const std::vector<int> up = {tones[0], tones[1], tones[2], tones[0] + 12};
                for (int k = 0; k < steps; ++k) {
                    // Up the chord in one half bar, down it in the next.
                    const std::size_t index = static_cast<std::size_t>(k) % up.size();
                    const int tone = barStart ? up[index] : up[up.size() - 1 - index];
                    harp_.NoteAt(at + k * eighth, eighth * 2, tone, part.velocity - 20);
                }
                break;
            }
            case Beat::None:
                bass_.NoteAt(at, halfBar - 20, root, part.velocity - 15);
                break;
        }
    }

    // Three-four time: the bass on the first beat, the chord on the second and
    // third, the second half bar's chord when the harmony moves inside the bar.
    void Waltz(const Part& part, const Chord& first, const Chord& second, int64_t at) {
        const int quarter = kTicksPerQuarter;
        bass_.NoteAt(at, quarter * 2, Voicing(first, 36)[0], part.velocity - 5);
        const std::vector<int> beat2 = Voicing(first, 55), beat3 = Voicing(second, 55);
        for (int pitch : beat2) harp_.NoteAt(at + quarter, quarter - 20, pitch, part.velocity - 25);
        for (int pitch : beat3) harp_.NoteAt(at + 2 * quarter, quarter - 20, pitch, part.velocity - 30);
        if (++waltzBars_ % 4 == 0)  // every fourth bar the harp runs up into the next phrase
            for (int k = 0; k < 3; ++k)
                harp_.NoteAt(at + 2 * quarter + k * quarter / 3, quarter / 3, beat3[std::size_t(k)] + 12,
                             part.velocity - 20);
    }

    // A last chord held out under a slowing tempo, with a roll of the kettle
    // drum, so that the piece ends rather than stops.
    void Ending(int64_t tick, const Chord& home) {
        const int64_t held = 2 * static_cast<int64_t>(barTicks_);
        for (int pitch : LedVoicing(home, padVoicing_, 55)) pad_.NoteAt(tick, held, pitch, 80);
        for (int pitch : Voicing(home, 65)) lead_.NoteAt(tick, held, pitch, 85);
        bass_.NoteAt(tick, held, Voicing(home, 36)[0], 85);
        const int sixteenth = kTicksPerUnit;
        for (int k = 0; k < 8; ++k) timpani_.NoteAt(tick + k * sixteenth, sixteenth, Voicing(home, 40)[0], 60 + 6 * k);
        // The last two bars before it slow down step by step, to two thirds of the tempo.
        const int64_t from = std::max<int64_t>(0, tick - 2 * barTicks_);
        const int steps = 8;
        for (int k = 0; k <= steps; ++k)
            tempos_.push_back({from + k * (tick - from) / steps, piece_.beatsPerMinute * (30 - k * 10 / steps) / 30});
    }

    std::vector<uint8_t> TempoTrack() const {
        const uint8_t numerator = static_cast<uint8_t>(piece_.unitsPerBar / 4);
        std::vector<std::pair<int64_t, std::vector<uint8_t>>> metas = {
            {0, NameEvent(piece_.title)},
            {0, TempoEvent(piece_.beatsPerMinute)},
            {0, {0xFF, 0x58, 0x04, numerator, 2, 24, 8}},
        };
        for (const auto& [tick, bpm] : tempos_) metas.push_back({tick, TempoEvent(bpm)});
        metas.push_back({metas.back().first, {0xFF, 0x2F, 0x00}});
        return TrackChunk(MetaChunk(metas));
    }

    static std::vector<uint8_t> TempoEvent(int beatsPerMinute) {
        const uint32_t micros = 60000000u / static_cast<uint32_t>(beatsPerMinute);
        return {0xFF,
                0x51,
                0x03,
                static_cast<uint8_t>(micros >> 16),
                static_cast<uint8_t>(micros >> 8),
                static_cast<uint8_t>(micros)};
    }

    static void Append(std::vector<uint8_t>& file, const std::vector<uint8_t>& chunk) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    }

    const Piece& piece_;
    const int barTicks_;
    std::vector<int> padVoicing_;
    int counterPitch_ = -1;
    int waltzBars_ = 0;
    std::vector<std::pair<int64_t, int>> tempos_;
    Track lead_{"Melody", 0}, second_{"Second voice", 1}, pad_{"Chords", 2}, harp_{"Harp", 3}, bass_{"Bass", 4},
        timpani_{"Timpani", 5}, drums_{"Drums", kDrumChannel};
};

// "Поход": a march in D minor. A horn call, the march tune on brass and again
// with a second voice, a lyrical turn to F major on the strings, the call
// once more softly as a bridge, and the tune a tone higher with everyone.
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
// the oboe's turn, the strings with the flute's second voice, then both a
// tone higher, and the flute alone again to close.
const Section kSteppeSong = {
    "E5:8 D5:2 C5:2 B4:4 A4:4 G4:4 A4:8 B4:2 C5:2 B4:12 "
    "C5:8 D5:2 E5:2 F5:4 E5:4 D5:4 E5:4 C5:4 B4:4 A4:12",
    "Am Am G G F F E E Am Am Dm Dm E E Am Am"};
const Section kSteppeTurn = {
    "G5:8 F5:2 E5:2 D5:4 E5:4 F5:4 E5:6 D5:2 C5:4 D5:12 "
    "C5:8 B4:2 A4:2 G#4:4 A4:4 B4:4 C5:4 B4:4 G#4:4 A4:12",
    "C C Dm Dm Am Am G G F F E E E E Am Am"};

// "Совет": a broad hymn in C major for horns and choir, its middle in A minor,
// the hymn growing from horns to brass, and at last a tone higher with drums.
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
        {"Поход",
         104,
         16,
         91,
         kContrabass,
         {{&kMarchCall, kFrenchHorn, kStrings, 0, 90, Beat::None, false},
          {&kMarchTune, kBrass, kStrings, 0, 92, Beat::March, false},
          {&kMarchTune, kTrumpet, kBrass, 0, 95, Beat::March, true},
          {&kMarchSong, kStrings, kFrenchHorn, 0, 82, Beat::Soft, false},
          {&kMarchSong, kFrenchHorn, kStrings, 0, 88, Beat::March, true},
          {&kMarchCall, kFrenchHorn, kSlowStrings, 2, 80, Beat::None, false},
          {&kMarchTune, kBrass, kStrings, 2, 98, Beat::March, true},
          {&kMarchTune, kTrumpet, kBrass, 2, 104, Beat::March, true}}},
        {"Степь",
         66,
         12,
         98,
         kCello,
         {{&kSteppeSong, kFlute, kSlowStrings, 0, 80, Beat::Soft, false},
          {&kSteppeTurn, kOboe, kSlowStrings, 0, 82, Beat::Soft, false},
          {&kSteppeSong, kStrings, kSlowStrings, 0, 86, Beat::Soft, true},
          {&kSteppeTurn, kOboe, kStrings, 2, 86, Beat::Soft, true},
          {&kSteppeSong, kStrings, kChoir, 2, 90, Beat::Soft, true},
          {&kSteppeSong, kFlute, kSlowStrings, 0, 78, Beat::Soft, false}}},
        {"Совет",
         84,
         16,
         99,
         kContrabass,
         {{&kCouncilHymn, kFrenchHorn, kChoir, 0, 88, Beat::None, false},
          {&kCouncilHymn, kStrings, kChoir, 0, 86, Beat::Soft, true},
          {&kCouncilMiddle, kOboe, kSlowStrings, 0, 82, Beat::Soft, false},
          {&kCouncilHymn, kBrass, kChoir, 0, 96, Beat::March, true},
          {&kCouncilMiddle, kStrings, kSlowStrings, 2, 86, Beat::Soft, true},
          {&kCouncilHymn, kBrass, kChoir, 2, 100, Beat::March, true}}},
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
