#pragma once
// The title screen: the program's main window (closing it ends the program)
// and the owner of the services every later window uses: the language, the
// icon sheet and the year's message list. Its nine buttons start everything
// else.
#include <QLabel>
#include <QWidget>
#include <memory>
#include <string>

#include "net/net_play.h"
#include "ui/help_music/title_music.h"
#include "widgets/image_control.h"
#include "widgets/speed_button.h"

namespace mv {

class TTitleForm : public QWidget {
    Q_OBJECT
public:
    // Makes the services on the given settings file (empty: the program's own).
    // A file that lists no language ends the program with exit code 7; a
    // missing or damaged icon sheet throws. Without a sequencer the title
    // music plays through the system's synthesizer.
    explicit TTitleForm(const std::string& iniFileName = {}, std::unique_ptr<ISequencer> sequencer = nullptr);

    // Each control's objectName is its original name (Image1, SpeedButton1, ...).
    TImage* Background;
    QLabel* LabelGameVersion;
    TMvSpeedButton* NetworkButton;
    TMvSpeedButton* SettingsButton;
    TMvSpeedButton* NewGameButton;
    TMvSpeedButton* LoadButton;
    TMvSpeedButton* HallOfFameButton;
    TMvSpeedButton* HelpButton;
    TMvSpeedButton* AuthorsButton;
    TMvSpeedButton* ExitButton;
    TMvSpeedButton* LeagueButton;

    // Texts, background, commander name stems and fonts of the current
    // language; again after every language change.
    void ApplyLanguage();
    void AssignGlyphs();
    // The title music, which plays for the whole run.
    std::unique_ptr<TTitleMusic> Music;
    void PlayNextTrack() { Music->PlayNextTrack(); }
    void StopMusic() { Music->StopMusic(); }

    void NewGameButtonClick(QObject* sender);
    void LoadButtonClick(QObject* sender);
    void ExitButtonClick(QObject* sender);
    void HelpButtonClick(QObject* sender);
    void AuthorsButtonClick(QObject* sender);
    void HallOfFameButtonClick(QObject* sender);
    void SettingsButtonClick(QObject* sender);
    void NetworkButtonClick(QObject* sender);
    void LeagueButtonClick(QObject* sender);

    // The game's network session component, made on first use. The lobby
    // window will hold it once it exists; until then a session opened through
    // the wizard stays open here until the next one.
    TNetPlay& NetPlay1();
    // For tests: what opens the session (the connection wizard until replaced).
    std::function<void(TCustomNetPlay&)> OpenSession;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void DrawBackground();
    void FreeServices();

    std::unique_ptr<TNetPlay> netPlay_;
};

}  // namespace mv
