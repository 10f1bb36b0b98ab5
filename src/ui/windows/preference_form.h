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

    QCheckBox* CheckBox4;       // music
    QCheckBox* CheckBox1;       // one human: no your-move screen
    QCheckBox* CheckBox2;       // hide the background pictures
    QCheckBox* CheckBox3;       // pop-up hints of the main window
    QCheckBox* CheckBoxScroll;  // scrolling help texts
    QCheckBox* CheckBox5;       // confirm saving a game
    QCheckBox* CheckBox6;       // commanders past their lifespan leave after the battles
    QCheckBox* CheckBox8;       // reopen the last tab
    QCheckBox* CheckBox9;       // keep a chat log
    TFilenameEdit* FilenameEdit1;
    QCheckBox* CheckBox10;      // hidden, only stored
    QCheckBox* CheckBox11;      // a conqueror takes the destroyed state's peasants
    QCheckBox* CheckBox7;       // advanced computer players
    QLabel* Label1;
    QComboBox* ComboBox1;       // the language
    QFrame* Panel1;             // the league servers
    QLabel* Label2;
    QComboBox* ComboBox2;
    QLineEdit* Edit1;
    TMvSpeedButton* ButtonAdd;
    TMvSpeedButton* ButtonDelete;
    TMvSpeedButton* SpeedButton2;  // apply
    TMvSpeedButton* SpeedButton1;  // close

    void ApplyLanguage();
    void PreferenceGlyphs();
    // The options that must not change during a game: the game rules, the
    // language and the server list.
    void EnableGameOptions(bool enabled);

    void SaveToFile();
    void ApplyAll();

    void SpeedButton2Click(QObject* sender);
    void SpeedButton1Click(QObject* sender);
    void ComboBox1Change(QObject* sender);
    void CheckBox9Click(QObject* sender);
    void CheckBox11Click(QObject* sender);
    void CheckBox7Click(QObject* sender);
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
