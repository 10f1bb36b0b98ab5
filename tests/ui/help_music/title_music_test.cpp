#include "ui/help_music/title_music.h"

#include <fluidsynth.h>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "support/app_paths.h"
#include "support/midi_file.h"
#include "support/text/language_file.h"
#include "ui/windows/title_form.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

// Plays nothing; remembers what was opened and closed, and refuses the files
// it is told to.
struct SequencerLog {
    std::vector<std::string> opened;
    int closes = 0;
    int open = 0;  // tracks open now
    int mostOpen = 0;
};

class FakeSequencer : public ISequencer {
public:
    FakeSequencer(SequencerLog& log, std::set<std::string> refused = {}, bool hasDevice = true)
        : log_(log), refused_(std::move(refused)), hasDevice_(hasDevice) {}
    bool HasOutputDevice() override { return hasDevice_; }
    int OpenAndPlay(const std::string& fileName) override {
        if (refused_.count(fileName)) return 0;
        log_.opened.push_back(fileName);
        log_.mostOpen = std::max(log_.mostOpen, ++log_.open);
        return nextId_++;
    }
    void Close(int) override {
        ++log_.closes;
        --log_.open;
    }

private:
    SequencerLog& log_;
    std::set<std::string> refused_;
    bool hasDevice_;
    int nextId_ = 7;
};

class TitleMusicTest : public UiTest {
protected:
    // A play list of the given names, each an existing file of the folder.
    TTitleMusic& Music(const std::vector<std::string>& names, std::set<std::string> refused = {},
                       bool hasDevice = true) {
        std::string ini = "[Music]\nCount=" + std::to_string(names.size()) + "\n";
        for (std::size_t i = 0; i < names.size(); ++i) {
            ini += std::to_string(i) + "=" + names[i] + "\n";
            folder_.Write(names[i], "track");
        }
        std::set<std::string> refusedPaths;
        for (const std::string& name : refused) refusedPaths.insert(Path(name));
        ini_ = std::make_unique<TIniFile>(folder_.Write("music.INI", ini));
        music_ = std::make_unique<TTitleMusic>(std::make_unique<FakeSequencer>(log_, refusedPaths, hasDevice));
        music_->LoadMusicList(ini_.get(), folder_.Path().string());
        return *music_;
    }
    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }
    // The track's end, as the sequencer reports it.
    void TrackEnds() { music_->MMMciNotify(music_->MciDeviceId); }

    TempFolder folder_;
    SequencerLog log_;
    std::unique_ptr<TIniFile> ini_;
    std::unique_ptr<TTitleMusic> music_;
};

TEST_F(TitleMusicTest, TracksPlayInListOrderRoundRobinOneAtATime) {
    TTitleMusic& music = Music({"a.mid", "b.mid", "c.mid"});
    EXPECT_TRUE(music.MusicOn);  // the preference's default
    music.PlayNextTrack();
    for (int i = 0; i < 4; ++i) TrackEnds();
    EXPECT_EQ(log_.opened,
              (std::vector<std::string>{Path("a.mid"), Path("b.mid"), Path("c.mid"), Path("a.mid"), Path("b.mid")}));
    EXPECT_EQ(log_.mostOpen, 1);
    // A notice of a track already closed changes nothing.
    music.MMMciNotify(1);
    EXPECT_EQ(log_.opened.size(), 5u);

    TTitleMusic& single = Music({"only.mid"});
    log_ = {};
    single.PlayNextTrack();
    TrackEnds();
    TrackEnds();
    EXPECT_EQ(log_.opened, (std::vector<std::string>(3, Path("only.mid"))));
}

TEST_F(TitleMusicTest, ThePlayListComesFromTheSettingsFile) {
    folder_.Write("here.mid", "track");
    std::filesystem::create_directories(folder_.Path() / "sub");
    folder_.Write("sub/deep.mid", "track");
    const struct {
        const char* section;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {}},
        {"[Music]\nCount=0\n0=here.mid\n", {}},
        {"[Music]\nCount=-3\n0=here.mid\n", {}},
        {"[Music]\nCount=4\n0=gone.mid\n1=here.mid\n2=\n3=sub\\deep.mid\n", {Path("here.mid"), Path("sub/deep.mid")}},
        {"[Music]\nCount=1\n0=here.mid\n[Preferences]\nMusic=0\n", {Path("here.mid")}},
        // A damaged count: no endless read.
        {"[Music]\nCount=2147483647\n0=here.mid\n[Preferences]\nMusic=0\n", {Path("here.mid")}},
    };
    for (const auto& c : cases) {
        TIniFile ini(folder_.Write("list.INI", c.section));
        TTitleMusic music(std::make_unique<FakeSequencer>(log_));
        music.LoadMusicList(&ini, folder_.Path().string());
        EXPECT_EQ(music.Playlist, c.expected) << c.section;
        music.PlayNextTrack();
    }
    // Only the list with music switched on and a track in it played.
    EXPECT_EQ(log_.opened, (std::vector<std::string>{Path("here.mid")}));
}

TEST_F(TitleMusicTest, ATrackThatCannotBeOpenedSilencesUntilSwitchedOffAndOn) {
    TTitleMusic& music = Music({"a.mid", "bad.mid", "c.mid"}, {"bad.mid"});
    music.PlayNextTrack();
    TrackEnds();
    EXPECT_EQ(music.MciDeviceId, 0);
    music.MMMciNotify(0);  // no track, no notice
    EXPECT_EQ(log_.opened.size(), 1u);
    // Switching off and on, as the preferences do, tries the following track.
    for (const bool on : {false, true}) {
        music.MusicOn = on;
        music.StopMusic();
        music.PlayNextTrack();
    }
    EXPECT_EQ(log_.opened, (std::vector<std::string>{Path("a.mid"), Path("c.mid")}));
}

TEST_F(TitleMusicTest, SwitchingOffStopsAndTheClosingNoticeStartsNothing) {
    TTitleMusic& music = Music({"a.mid", "b.mid"});
    music.PlayNextTrack();
    const int playing = music.MciDeviceId;
    music.MusicOn = false;
    music.StopMusic();
    music.PlayNextTrack();
    music.MMMciNotify(playing);
    EXPECT_EQ(log_.open, 0);
    EXPECT_EQ(log_.opened.size(), 1u);
    // Switched on again, the list goes on where it was.
    music.MusicOn = true;
    music.PlayNextTrack();
    EXPECT_EQ(log_.opened.back(), Path("b.mid"));
}

TEST_F(TitleMusicTest, WithoutASoundDeviceNothingIsOpened) {
    Music({"a.mid"}, {}, false).PlayNextTrack();
    EXPECT_TRUE(log_.opened.empty());
}

TEST_F(TitleMusicTest, ClosingTheTitleScreenSilencesTheMusicFirst) {
    SequencerLog log;
    {
        TTitleForm title(ProgramFolder() + "/marvolt.INI", std::make_unique<FakeSequencer>(log));
        ASSERT_EQ(title.Music->Playlist.size(), 3u);  // the program's own pieces
        title.PlayNextTrack();
        EXPECT_EQ(log.open, 1);
        title.close();
        EXPECT_FALSE(title.Music->MusicOn);
        EXPECT_EQ(log.open, 0);
    }
    // Closing the title screen asks the application to quit, and every later
    // modal loop in this process would return at once: one run of the
    // application's loop spends the request.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    FreeLanguage();
    IconList.reset();
    ResetGameData();
}

// --- The real sequencer --------------------------------------------------------

TEST(MidiSequencer, DamagedTracksAndAMissingSoundFontOpenNothing) {
    TempFolder folder;
    const std::string damaged = folder.Write("damaged.mid", "MThd\0\0\0\6 not music");
    const std::string good = ProgramFolder() + "/march.mid";
    int ends = 0;
    const auto withFont = MakeMidiSequencer(FindSoundFont(nullptr), [&](int) { ++ends; });
    EXPECT_EQ(withFont->OpenAndPlay(damaged), 0);
    EXPECT_EQ(withFont->OpenAndPlay(folder.Path().string() + "/missing.mid"), 0);
    const auto noFont = MakeMidiSequencer(folder.Path().string() + "/none.sf2", [&](int) { ++ends; });
    EXPECT_EQ(noFont->OpenAndPlay(good), 0);
    EXPECT_EQ(ends, 0);
}

// A machine without sound: the program stays quiet on the terminal (its sound
// library would print a page of complaints by itself).
TEST(TitleMusicDevice, WithoutASoundDeviceTheSequencerSaysNothing) {
    ::testing::internal::CaptureStderr();
    auto sequencer = MakeMidiSequencer(FindSoundFont(nullptr), [](int) {});
    const bool device = sequencer->HasOutputDevice();
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (device) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(said, "");
}

// --- The program's own music, rendered for real ----------------------------

struct Rendering {
    double seconds = 0;
    double rmsDb = 0;  // of the samples scaled to -1..1, in dB below full scale
    double peakDb = 0;
};

// Renders a piece in memory as the program plays it (its gain, its sound
// font), the player timed by samples: fast, and nothing is written.
Rendering Render(const std::string& soundFont, const std::string& midi) {
    constexpr int kBlock = 1024;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setnum(settings, "synth.gain", kMusicGain);
    double rate = 0;
    fluid_settings_getnum(settings, "synth.sample-rate", &rate);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = new_fluid_player(synth);
    Rendering result;
    if (fluid_synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED &&
        fluid_player_add(player, midi.c_str()) == FLUID_OK && fluid_player_play(player) == FLUID_OK) {
        std::vector<float> left(kBlock), right(kBlock);
        double sum = 0, peak = 0;
        std::size_t frames = 0;
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING) {
            fluid_synth_write_float(synth, kBlock, left.data(), 0, 1, right.data(), 0, 1);
            for (int i = 0; i < kBlock; ++i)
                for (const double v : {left[std::size_t(i)], right[std::size_t(i)]}) {
                    sum += v * v;
                    peak = std::max(peak, std::fabs(v));
                }
            frames += kBlock;
        }
        result.seconds = static_cast<double>(frames) / rate;
        result.rmsDb = frames ? 10 * std::log10(sum / (2.0 * static_cast<double>(frames)) + 1e-20) : -400;
        result.peakDb = 20 * std::log10(peak + 1e-20);
    }
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return result;
}

TEST(TitleMusicRender, ThePiecesPlayTheirWholeLengthEquallyLoudWithoutClipping) {
    const std::string soundFont = FindSoundFont(nullptr);
    if (!std::filesystem::is_regular_file(soundFont)) GTEST_SKIP() << "no General MIDI sound font at " << soundFont;
    std::map<std::string, Rendering> pieces;
    double meanDb = 0;
    for (const char* name : {"march.mid", "steppe.mid", "council.mid"}) {
        const std::string midi = ProgramFolder() + "/" + name;
        const double expected = ReadMidiFile(midi).seconds;
        const Rendering piece = Render(soundFont, midi);
        // A title theme a player keeps on: two to three minutes.
        EXPECT_GE(expected, 120.0) << name;
        EXPECT_LE(expected, 180.0) << name;
        // The player lets the last notes ring out after the last event: a few
        // seconds for the harp's and the strings' long release.
        EXPECT_GE(piece.seconds, expected - 0.1) << name;
        EXPECT_LE(piece.seconds, expected + 8.0) << name;
        EXPECT_LT(piece.peakDb, -0.5) << name << " clips";
        pieces[name] = piece;
        meanDb += piece.rmsDb / 3;
    }
    // Loud enough beside other programs, and no piece jumps out of the play list.
    EXPECT_GT(meanDb, -26.0);
    for (const auto& [name, piece] : pieces) EXPECT_NEAR(piece.rmsDb, meanDb, 2.0) << name;
}

}  // namespace
}  // namespace mv::test
