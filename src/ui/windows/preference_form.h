#pragma once
// The preferences dialog. Its check boxes are the live settings: other windows
// read them while the program runs, and the engine's copies in `Options` follow
// them as they change. The settings come from the program's settings file when
// the dialog is made; Apply writes them back and puts the rest into effect.
// Picking another language switches every window to it at once.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "ui/hint_switch.h"
#include "widgets/file_name_edit.h"
#include "widgets/modal_form.h"
#include "widgets/speed_button.h"

namespace mv {

class TPreference : public TModalForm {
    Q_OBJECT
public:
    // Reads the settings through the language object (the settings file) and
    // applies them; without a settings file the boxes stay unchecked and
    // nothing is applied.
    explicit TPreference(QWidget* parent = nullptr);

    // Each control's objectName is its original name (CheckBox4, ComboBox1, ...).
    QCheckBox* MusicCheck;
    QCheckBox* SkipYourMoveCheck;  // one human: no your-move screen
    QCheckBox* HidePicturesCheck;  // hide the background pictures
    QCheckBox* HintsCheck;         // pop-up hints of the main window
    QCheckBox* ScrollingHelpCheck;
    QCheckBox* ConfirmSaveCheck;          // confirm saving a game
    QCheckBox* RetireOldCommandersCheck;  // commanders past their lifespan leave after the battles
    QCheckBox* RememberPageCheck;         // reopen the last tab
    QCheckBox* ChatLogCheck;
    TFilenameEdit* ChatLogFileEdit;
    QCheckBox* ReduceCostCheck;           // hidden, only stored
    QCheckBox* PeasantsToConquerorCheck;  // a conqueror takes the destroyed state's peasants
    QCheckBox* AdvancedComputerCheck;     // advanced computer players
    QLabel* LanguageTitle;
    QComboBox* LanguageBox;
    QFrame* LeaguePanel;  // the league servers
    QLabel* LeagueServerTitle;
    QComboBox* LeagueServerBox;
    QLineEdit* NewServerEdit;
    TMvSpeedButton* ButtonAdd;
    TMvSpeedButton* ButtonDelete;
    TMvSpeedButton* ApplyButton;
    TMvSpeedButton* CloseButton;

    void ApplyLanguage();
    void PreferenceGlyphs();
    // The options that must not change during a game: the game rules, the
    // language and the server list.
    void EnableGameOptions(bool enabled);

    void SaveToFile();
    void ApplyAll();

    void ApplyButtonClick(QObject* sender);
    void CloseButtonClick(QObject* sender);
    void LanguageBoxChange(QObject* sender);
    void ChatLogCheckClick(QObject* sender);
    void PeasantsToConquerorCheckClick(QObject* sender);
    void AdvancedComputerCheckClick(QObject* sender);
    void ButtonAddClick(QObject* sender);
    void ButtonDeleteClick(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    QCheckBox* AddCheckBox(const char* name, int top);
    void ConnectHandlers();
    void LoadFromFile();
    void LoadServers();
    void SaveServers();
    void LoadChatFileName();
    void CopyLiveOptions();
    void ApplyPictures();
    void ApplyHints();
    void CloseDialog();

    THintSwitch* hintSwitch_;
};

// The preferences' live check box for the scrolling help texts; off without the dialog.
bool ScrollingHelpChecked();

}  // namespace mv
