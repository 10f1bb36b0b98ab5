#pragma once
// The title music: a play list from the settings file, played round robin one
// track at a time. The sequencer behind it is an interface so that the list's
// rules run without a sound device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/text/profile_file.h"

namespace mv {

class ISequencer {
public:
    virtual ~ISequencer() = default;
    // Whether any audio output can be opened at all.
    virtual bool HasOutputDevice() = 0;
    // Opens a track and starts it; its device id (above 0), or 0 when it cannot
    // be opened. The end of a track that plays out reaches the end handler with
    // its device id, on whatever thread the sequencer plays on.
    virtual int OpenAndPlay(const std::string& fileName) = 0;
    // Stops and closes a track at once; its end is not reported.
    virtual void Close(int deviceId) = 0;
};

// The synthesizer's gain: FluidSynth's own (0.2) plays a General MIDI font
// far below other programs' sound; this leaves the loudest piece room below
// full scale.
inline constexpr double kMusicGain = 0.5;

// Called once per track that plays out, on the sequencer's own thread.
using TrackEndHandler = std::function<void(int deviceId)>;

// The sequencer of the program: FluidSynth with a General MIDI sound font.
std::unique_ptr<ISequencer> MakeMidiSequencer(const std::string& soundFont, TrackEndHandler onEnd);

// The sound font: [Music] "SoundFont" when set, otherwise the system's chosen
// General MIDI font, otherwise the small one the program installs.
std::string FindSoundFont(const TIniFile* ini);

class TTitleMusic {
public:
    explicit TTitleMusic(std::unique_ptr<ISequencer> sequencer);
    ~TTitleMusic();

    // The preference and the play list from the settings file; listed files
    // that do not exist are skipped.
    void LoadMusicList(const TIniFile* ini, const std::string& programFolder);
    void PlayNextTrack();
    void StopMusic();
    // The sequencer's end notice; a notice of a track already closed is stale.
    void MMMciNotify(int deviceId);

    std::vector<std::string> Playlist;
    std::size_t TrackIndex = 0;
    int MciDeviceId = 0;
    bool MusicOn = false;

private:
    std::unique_ptr<ISequencer> sequencer_;
};

}  // namespace mv
