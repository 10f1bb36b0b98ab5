// The sequencer behind the title music: FluidSynth plays a MIDI file through
// the system's audio output with a General MIDI sound font. Each track gets a
// synthesizer, a player, an audio driver and a thread that waits for its end;
// closing a track stops and frees all four before it returns.
#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <atomic>
#include <map>
#include <thread>

#include "support/midi_file.h"
#include "ui/help_music/title_music.h"

namespace mv {
namespace {

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// FluidSynth's own messages, and those of the sound library under it, would
// go to the terminal; a missing sound card is no news for a player.
void QuietFluidSynth() {
    static const bool quiet = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        snd_lib_error_set_handler(IgnoreAlsaError);
        return true;
    }();
    (void)quiet;
}

struct Track {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    std::thread watcher;
    std::atomic<bool> closing{false};

    ~Track() {
        closing = true;
        if (player) fluid_player_stop(player);
        if (watcher.joinable()) watcher.join();
        if (driver) delete_fluid_audio_driver(driver);
        if (player) delete_fluid_player(player);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

class FluidSequencer : public ISequencer {
public:
    FluidSequencer(std::string soundFont, TrackEndHandler onEnd)
        : soundFont_(std::move(soundFont)), onEnd_(std::move(onEnd)) {
        QuietFluidSynth();
    }

    bool HasOutputDevice() override {
        if (hasDevice_ < 0) hasDevice_ = ProbeOutput() ? 1 : 0;
        return hasDevice_ == 1;
    }

    int OpenAndPlay(const std::string& fileName) override {
        try {
            ReadMidiFile(fileName);
        } catch (const EMidiFileInvalid&) {
            return 0;
        }
        auto track = std::make_unique<Track>();
        track->settings = new_fluid_settings();
        if (!track->settings) return 0;
        fluid_settings_setnum(track->settings, "synth.gain", kMusicGain);
        track->synth = new_fluid_synth(track->settings);
        if (!track->synth || fluid_synth_sfload(track->synth, soundFont_.c_str(), 1) == FLUID_FAILED) return 0;
        track->player = new_fluid_player(track->synth);
        if (!track->player || fluid_player_add(track->player, fileName.c_str()) != FLUID_OK) return 0;
        track->driver = new_fluid_audio_driver(track->settings, track->synth);
        if (!track->driver || fluid_player_play(track->player) != FLUID_OK) return 0;

        const int id = nextId_++;
        Track* playing = track.get();
        playing->watcher = std::thread([this, playing, id] {
            fluid_player_join(playing->player);
            if (!playing->closing) onEnd_(id);
        });
        tracks_[id] = std::move(track);
        return id;
    }

    void Close(int deviceId) override { tracks_.erase(deviceId); }

private:
    static bool ProbeOutput() {
        fluid_settings_t* settings = new_fluid_settings();
        if (!settings) return false;
        fluid_synth_t* synth = new_fluid_synth(settings);
        fluid_audio_driver_t* driver = synth ? new_fluid_audio_driver(settings, synth) : nullptr;
        const bool opened = driver != nullptr;
        if (driver) delete_fluid_audio_driver(driver);
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return opened;
    }

    std::string soundFont_;
    TrackEndHandler onEnd_;
    int hasDevice_ = -1;
    int nextId_ = 1;
    std::map<int, std::unique_ptr<Track>> tracks_;
};

}  // namespace

std::unique_ptr<ISequencer> MakeMidiSequencer(const std::string& soundFont, TrackEndHandler onEnd) {
    return std::make_unique<FluidSequencer>(soundFont, std::move(onEnd));
}

}  // namespace mv
