#include "ui/help_music/title_music.h"

#include <algorithm>
#include <filesystem>

#include "support/text/settings_access.h"

namespace mv {

namespace {

// Longer than any play list: a damaged Count must not keep the title screen
// reading billions of empty entries.
constexpr int kMaxTracks = 256;

}  // namespace

std::string FindSoundFont(const TIniFile* ini) {
    const std::string chosen = IniReadString(ini, "Music", "SoundFont", "");
    if (!chosen.empty()) return chosen;
    constexpr const char* kSystemFonts[] = {"/usr/share/sounds/sf2/default-GM.sf2",
                                            "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                            "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
    std::error_code ignored;
    for (const char* font : kSystemFonts)
        if (std::filesystem::is_regular_file(font, ignored)) return font;
    return kSystemFonts[1];
}

TTitleMusic::TTitleMusic(std::unique_ptr<ISequencer> sequencer) : sequencer_(std::move(sequencer)) {}

TTitleMusic::~TTitleMusic() {
    MusicOn = false;
    StopMusic();
}

void TTitleMusic::LoadMusicList(const TIniFile* ini, const std::string& programFolder) {
    Playlist.clear();
    TrackIndex = 0;
    MciDeviceId = 0;
    MusicOn = IniReadInteger(ini, "Preferences", "Music", 1) != 0;
    const int count = std::min(IniReadInteger(ini, "Music", "Count", -1), kMaxTracks);
    for (int i = 0; i < count; ++i) {
        std::string name = IniReadString(ini, "Music", std::to_string(i), "");
        if (name.empty()) continue;
        std::replace(name.begin(), name.end(), '\\', '/');
        const std::string path = programFolder + "/" + name;
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) Playlist.push_back(path);
    }
}

void TTitleMusic::PlayNextTrack() {
    // One track is open at a time; a call while one plays changes nothing.
    if (!MusicOn || MciDeviceId != 0 || Playlist.empty() || !sequencer_->HasOutputDevice()) return;
    const std::string& track = Playlist[TrackIndex];
    TrackIndex = (TrackIndex + 1) % Playlist.size();
    // A track that cannot be opened leaves the music silent until the next call.
    MciDeviceId = sequencer_->OpenAndPlay(track);
}

void TTitleMusic::StopMusic() {
    if (MciDeviceId == 0) return;
    sequencer_->Close(MciDeviceId);
    MciDeviceId = 0;
}

void TTitleMusic::MMMciNotify(int deviceId) {
    if (deviceId == 0 || deviceId != MciDeviceId) return;
    StopMusic();
    PlayNextTrack();
}

}  // namespace mv
