/*
 * The settings dialog: check boxes, a language list and a league server list at fixed places,
 * reached through tables so texts, glyphs and enabling run in loops. Construction builds the
 * controls, connects handlers, sets texts and glyphs, fills the language list and then loads the
 * saved settings. Some boxes act the moment they change: the live options, peasants, advanced
 * computer, chat log and language. The rest take effect through ApplyAll when Apply is pressed,
 * which also saves to file and closes. showEvent centres the dialog over the game or title window.
 */
#include "ui/windows/preference_form.h"

#include <QApplication>
#include <QMessageBox>
#include <QShowEvent>

#include "engine/game_host.h"
#include "net/http_post.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "support/wire/league_address.h"
#include "ui/form_registry.h"
#include "ui/game_flags.h"
#include "ui/named_controls.h"
#include "ui/program_info.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui/windows/title_form.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"

namespace mv {
namespace {

using BoxField = QCheckBox* TPreference::*;
using ButtonField = TMvSpeedButton* TPreference::*;

struct BoxText {
    BoxField box;
    int textId;
    const char* defaultText;
};
const BoxText kBoxTexts[] = {
    {&TPreference::MusicCheck, 4003, "Музыка"},
    {&TPreference::SkipYourMoveCheck, 4004, "Не показывать окно выбора игрока. Работает только для 1 человека."},
    {&TPreference::HidePicturesCheck, 4005, "Спрятать графические элементы. Для медленных компьютеров."},
    {&TPreference::HintsCheck, 4006, "Показать всплывающие подсказки. Для начинающих."},
    {&TPreference::ScrollingHelpCheck, 4007, "Показывать скроллинг текста с помощью"},
    {&TPreference::ConfirmSaveCheck, 4009, ""},
    {&TPreference::RetireOldCommandersCheck, 4010, ""},
    {&TPreference::RememberPageCheck, 4015, ""},
    {&TPreference::ChatLogCheck, 4016, ""},
    {&TPreference::ReduceCostCheck, 4018, ""},
    {&TPreference::PeasantsToConquerorCheck, 4019, ""},
    {&TPreference::AdvancedComputerCheck, 4023, ""},
};

struct ButtonText {
    ButtonField button;
    int textId;
    const char* defaultText;
    int glyph;  // fragment of the icon sheet
};
// The last number of each row picks the button's picture from the icon sheet in PreferenceGlyphs.
const ButtonText kButtons[] = {
    {&TPreference::ApplyButton, 4001, "Применить", 30},
    {&TPreference::CloseButton, 4002, "Закрыть", 13},
    {&TPreference::ButtonAdd, 4020, "", 33},
    {&TPreference::ButtonDelete, 4021, "", 34},
};

// The background pictures that hiding the graphics hides, by window.
struct NamedControl {
    FormId form;
    const char* name;
};
// Listed by window and object name. A window not created yet, or one without such a child, is
// skipped through FindControl's null.
const NamedControl kPictures[] = {
    {FormId::Main, "Image1"},    {FormId::Main, "Image2"},  {FormId::Main, "Image3"},
    {FormId::Main, "Image4"},    {FormId::Main, "Image5"},  {FormId::Main, "Image7"},
    {FormId::Connect, "Image2"}, {FormId::Start, "Image3"}, {FormId::SelectGos, "Image2"},
};
// The main window's controls whose pop-up hints the hint box switches.
const char* const kHintedControls[] = {
    "Panel14", "Panel15", "Panel16", "Panel17", "Panel18",      "Panel19",   "Panel20",
    "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "SpeedButton4", "ShowGraph", "SpeedButton6",
};

// Null when the window does not exist or has no child of that name; findChild searches at any
// depth.
QWidget* FindControl(FormId form, const char* name) {
    QWidget* window = Form(form);
    return window ? window->findChild<QWidget*>(name) : nullptr;
}

bool AskYesNo(const QString& question, QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(ProgramTitle()), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Only Yes counts: No, or closing the box, gives false.
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

// hintSwitch_ exists before any control, ready for ApplyHints.
TPreference::TPreference(QWidget* parent) : TModalForm(parent), hintSwitch_(new THintSwitch(this)) {
    setObjectName("Preference");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(415, 421);
    CreateControls();
    // Handlers are connected before LoadFromFile runs, so a loaded box state that differs from the
    // initial unchecked state fires its toggled handler.
    ConnectHandlers();
    ApplyLanguage();
    PreferenceGlyphs();
    if (Language) {
        // Filled after the activated connection; activated fires only on the player's pick, so
        // filling the list and setting its index switch no language.
        for (const std::string& title : Language->Titles()) LanguageBox->addItem(QString::fromStdString(title));
        LanguageBox->setCurrentIndex(Language->CurrentIndex());
    }
    LoadFromFile();
}

QCheckBox* TPreference::AddCheckBox(const char* name, int top) {
    auto* box = new QCheckBox(this);
    box->setObjectName(name);
    // Every box is 393 x 17 at x 16; only the top differs.
    box->setGeometry(16, top, 393, 17);
    return box;
}

void TPreference::CreateControls() {
    // A small dialog font, as the standard dialogs have.
    QFont dialogFont = font();
    dialogFont.setPixelSize(11);
    // Set before any child exists, so each control inherits the 11-pixel size.
    setFont(dialogFont);

    MusicCheck = AddCheckBox("CheckBox4", 6);
    SkipYourMoveCheck = AddCheckBox("CheckBox1", 24);
    HidePicturesCheck = AddCheckBox("CheckBox2", 42);
    HintsCheck = AddCheckBox("CheckBox3", 59);
    ScrollingHelpCheck = AddCheckBox("CheckBoxScroll", 76);
    ConfirmSaveCheck = AddCheckBox("CheckBox5", 96);
    RetireOldCommandersCheck = AddCheckBox("CheckBox6", 116);
    RememberPageCheck = AddCheckBox("CheckBox8", 136);
    ChatLogCheck = AddCheckBox("CheckBox9", 156);

    ChatLogFileEdit = new TFilenameEdit(this);
    ChatLogFileEdit->setObjectName("FilenameEdit1");
    ChatLogFileEdit->setGeometry(16, 180, 389, 21);
    ChatLogFileEdit->SetGlyphKind(TGlyphKind::gkDefault);
    ChatLogFileEdit->SetFilterIndex(2);
    // Stays disabled until ChatLogCheck is ticked.
    ChatLogFileEdit->setEnabled(false);

    // Hidden at top 0, but ApplyLanguage still gives it text and EnableGameOptions still switches
    // it.
    ReduceCostCheck = AddCheckBox("CheckBox10", 0);
    ReduceCostCheck->hide();
    PeasantsToConquerorCheck = AddCheckBox("CheckBox11", 208);
    AdvancedComputerCheck = AddCheckBox("CheckBox7", 228);

    LanguageTitle = new QLabel(this);
    LanguageTitle->setObjectName("Label1");
    LanguageTitle->move(18, 250);
    LanguageBox = new QComboBox(this);
    LanguageBox->setObjectName("ComboBox1");
    LanguageBox->setGeometry(16, 266, 185, 21);

    LeaguePanel = new QFrame(this);
    LeaguePanel->setObjectName("Panel1");
    LeaguePanel->setGeometry(16, 293, 389, 86);
    LeaguePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The whole server part stays disabled until EnableGameOptions(true).
    LeaguePanel->setEnabled(false);
    LeagueServerTitle = new QLabel(LeaguePanel);
    LeagueServerTitle->setObjectName("Label2");
    LeagueServerTitle->move(8, 6);
    LeagueServerBox = new QComboBox(LeaguePanel);
    LeagueServerBox->setObjectName("ComboBox2");
    LeagueServerBox->setGeometry(8, 22, 373, 21);
    NewServerEdit = new QLineEdit(LeaguePanel);
    NewServerEdit->setObjectName("Edit1");
    NewServerEdit->setGeometry(8, 54, 181, 21);
    ButtonAdd = MakeButton(LeaguePanel, "ButtonAdd", QRect(195, 52, 90, 25));
    ButtonDelete = MakeButton(LeaguePanel, "ButtonDelete", QRect(291, 52, 90, 25));

    ApplyButton = MakeButton(this, "SpeedButton2", QRect(168, 392, 119, 25));
    CloseButton = MakeButton(this, "SpeedButton1", QRect(292, 392, 119, 25));
}

void TPreference::ConnectHandlers() {
    ApplyButton->OnClick = [this](QObject* sender) { ApplyButtonClick(sender); };
    CloseButton->OnClick = [this](QObject* sender) { CloseButtonClick(sender); };
    ButtonAdd->OnClick = [this](QObject* sender) { ButtonAddClick(sender); };
    ButtonDelete->OnClick = [this](QObject* sender) { ButtonDeleteClick(sender); };
    // A box changed by code counts as clicked, as a loaded setting must take effect.
    connect(ChatLogCheck, &QCheckBox::toggled, this, [this] { ChatLogCheckClick(ChatLogCheck); });
    connect(PeasantsToConquerorCheck, &QCheckBox::toggled, this,
            [this] { PeasantsToConquerorCheckClick(PeasantsToConquerorCheck); });
    connect(AdvancedComputerCheck, &QCheckBox::toggled, this,
            [this] { AdvancedComputerCheckClick(AdvancedComputerCheck); });
    // The rules read these two boxes live; their copies follow at once.
    connect(SkipYourMoveCheck, &QCheckBox::toggled, this, [this] { CopyLiveOptions(); });
    connect(RetireOldCommandersCheck, &QCheckBox::toggled, this, [this] { CopyLiveOptions(); });
    // Runs once while every box is still unchecked, so both live options start false until loading
    // changes the boxes.
    CopyLiveOptions();
    // Only a pick by the player switches the language, not filling the list.
    connect(LanguageBox, &QComboBox::activated, this, [this] { LanguageBoxChange(LanguageBox); });
}

void TPreference::ApplyLanguage() {
    setWindowTitle(LanguageText(4000, "Настройка"));
    // Each table row reaches its field through this->*, so a new box needs only a row here.
    for (const BoxText& entry : kBoxTexts) (this->*entry.box)->setText(LanguageText(entry.textId, entry.defaultText));
    for (const ButtonText& entry : kButtons)
        (this->*entry.button)->SetCaption(LanguageText(entry.textId, entry.defaultText));
    ChatLogFileEdit->SetDialogTitle(LanguageText(4017, ""));
    // Raw: its bars part the filters and must not become line breaks.
    ChatLogFileEdit->SetFilter(
        QString::fromStdString(GetTextRaw(4024, "Все файлы (*.*)|*.*|Обычный текст (*.txt)|*.txt")));
    LanguageTitle->setText(LanguageText(4008, "Язык"));
    // The label is resized to fit the new text, whose length depends on the language.
    LanguageTitle->adjustSize();
    LeagueServerTitle->setText(LanguageText(4011, ""));
    LeagueServerTitle->adjustSize();
    ApplyLanguageFont(this);
}

void TPreference::PreferenceGlyphs() {
    if (!IconList) return;
    // Without the icon sheet the buttons keep whatever glyph they already have.
    for (const ButtonText& entry : kButtons) IconList->LoadBitmap((this->*entry.button)->Glyph(), entry.glyph);
}

void TPreference::EnableGameOptions(bool enabled) {
    // The language list is among these controls, so the player can switch language only while they
    // are enabled.
    for (QWidget* control : {static_cast<QWidget*>(ReduceCostCheck), static_cast<QWidget*>(PeasantsToConquerorCheck),
                             static_cast<QWidget*>(LanguageBox), static_cast<QWidget*>(AdvancedComputerCheck),
                             static_cast<QWidget*>(LeaguePanel)})
        control->setEnabled(enabled);
}

void TPreference::ApplyAll() {
    // Music is touched only when the box differs from the title screen's setting: the track is
    // stopped and the next one started.
    if (TTitleForm* title = TitleForm(); title && title->Music->MusicOn != MusicCheck->isChecked()) {
        title->Music->MusicOn = MusicCheck->isChecked();
        title->StopMusic();
        title->PlayNextTrack();
    }
    ApplyPictures();
    ApplyHints();
    // The selected server becomes LeagueURL; an empty list gives an empty string.
    LeagueURL = LeagueServerBox->currentText().toStdString();
    RememberPage = RememberPageCheck->isChecked();
    // These two repeat what the toggled handlers already copied, so after Apply they match the
    // boxes.
    Options.GivePopOnDestroy = PeasantsToConquerorCheck->isChecked();
    Options.AdvancedAI = AdvancedComputerCheck->isChecked();
}

void TPreference::ApplyPictures() {
    for (const NamedControl& picture : kPictures)
        if (QWidget* control = FindControl(picture.form, picture.name))
            control->setVisible(!HidePicturesCheck->isChecked());
}

void TPreference::ApplyHints() {
    for (const char* name : kHintedControls)
        if (QWidget* control = FindControl(FormId::Main, name))
            hintSwitch_->SetShowHint(control, HintsCheck->isChecked());
}

void TPreference::CopyLiveOptions() {
    Options.SinglePlayer = SkipYourMoveCheck->isChecked();
    Options.DeadAfterMove = RetireOldCommandersCheck->isChecked();
}

void TPreference::ApplyButtonClick(QObject*) {
    // Saved first, then applied, then closed, so the file holds what Apply puts into effect.
    SaveToFile();
    ApplyAll();
    CloseDialog();
}

void TPreference::CloseButtonClick(QObject*) { CloseDialog(); }

void TPreference::CloseDialog() {
    // Inside a modal loop the result ends the loop; shown without one, the dialog is just hidden.
    // Apply and Close both give mrCancel.
    if (InModalLoop())
        SetModalResult(mrCancel);
    else
        hide();
}

void TPreference::LanguageBoxChange(QObject*) {
    if (!Language) return;
    // The switch happens on the pick, not on Apply, and reaches every window at once.
    Language->SetLanguage(LanguageBox->currentIndex());
    // The new-game window's texts include reading the tactics data again.
    ApplyLanguageToForms();
}

void TPreference::ChatLogCheckClick(QObject*) { ChatLogFileEdit->setEnabled(ChatLogCheck->isChecked()); }

void TPreference::PeasantsToConquerorCheckClick(QObject*) {
    // Takes effect at once, without Apply.
    Options.GivePopOnDestroy = PeasantsToConquerorCheck->isChecked();
}

void TPreference::AdvancedComputerCheckClick(QObject*) { Options.AdvancedAI = AdvancedComputerCheck->isChecked(); }

void TPreference::ButtonAddClick(QObject*) {
    // An empty field adds nothing and shows no message.
    if (NewServerEdit->text().isEmpty()) return;
    if (!IsUsableHttpUrl(NewServerEdit->text().toStdString()))
        return ShowMessageBox(
            Format(GetText(3268,
                           "«%s» — не адрес сервера лиги. Адрес начинается с http:// или https:// и называет "
                           "компьютер, например https://league.example.org/marvolt.php"),
                   {NewServerEdit->text().toStdString()}));
    // The list shows the scheme the league is reached by, also where none was typed.
    LeagueServerBox->addItem(QString::fromStdString(UsedHttpUrl(NewServerEdit->text().toStdString())));
    // The new entry is selected, so a following Apply makes it the league address.
    LeagueServerBox->setCurrentIndex(LeagueServerBox->count() - 1);
}

void TPreference::ButtonDeleteClick(QObject*) {
    // The last server stays; with none selected there is nothing to delete.
    const int selected = LeagueServerBox->currentIndex();
    if (LeagueServerBox->count() <= 1 || selected < 0) return;
    // The question is text 4022 with the selected address filled in.
    const std::string question = Format(GetText(4022, ""), {LeagueServerBox->currentText().toStdString()});
    if (!AskYesNo(QString::fromStdString(question), this)) return;
    LeagueServerBox->removeItem(selected);
    // After the deletion the first entry is selected.
    LeagueServerBox->setCurrentIndex(0);
}

void TPreference::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    // Only shows the program asks for are centred; a show from the window system, such as
    // restoring from minimised, leaves the dialog where it is.
    if (event->spontaneous()) return;
    // Over the game's window while it is open, else over the title screen (they share one place).
    QWidget* owner = Form(FormId::Main);
    if (!owner || !owner->isVisible()) owner = TitleForm();
    if (!owner) return;
    QRect place = geometry();
    // Example: an owner at (100, 100) sized 640 x 480 has its centre at (419, 339), so the 415 x
    // 421 dialog's top-left corner lands at (212, 129).
    place.moveCenter(owner->geometry().center());
    setGeometry(place);
}

// False when the settings dialog does not exist.
bool ScrollingHelpChecked() { return Preference() && Preference()->ScrollingHelpCheck->isChecked(); }

}  // namespace mv
