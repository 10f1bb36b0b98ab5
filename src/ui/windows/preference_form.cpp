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
#include "ui/windows/title_form.h"
#include "ui/window_placement.h"
#include "widgets/picture_fragments.h"
#include "widgets/language_texts.h"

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
    {&TPreference::CheckBox4, 4003, "Музыка"},
    {&TPreference::CheckBox1, 4004, "Не показывать окно выбора игрока. Работает только для 1 человека."},
    {&TPreference::CheckBox2, 4005, "Спрятать графические элементы. Для медленных компьютеров."},
    {&TPreference::CheckBox3, 4006, "Показать всплывающие подсказки. Для начинающих."},
    {&TPreference::CheckBoxScroll, 4007, "Показывать скроллинг текста с помощью"},
    {&TPreference::CheckBox5, 4009, ""},
    {&TPreference::CheckBox6, 4010, ""},
    {&TPreference::CheckBox8, 4015, ""},
    {&TPreference::CheckBox9, 4016, ""},
    {&TPreference::CheckBox10, 4018, ""},
    {&TPreference::CheckBox11, 4019, ""},
    {&TPreference::CheckBox7, 4023, ""},
};

struct ButtonText {
    ButtonField button;
    int textId;
    const char* defaultText;
    int glyph;  // fragment of the icon sheet
};
const ButtonText kButtons[] = {
    {&TPreference::SpeedButton2, 4001, "Применить", 30},
    {&TPreference::SpeedButton1, 4002, "Закрыть", 13},
    {&TPreference::ButtonAdd, 4020, "", 33},
    {&TPreference::ButtonDelete, 4021, "", 34},
};

// The background pictures that hiding the graphics hides, by window.
struct NamedControl {
    FormId form;
    const char* name;
};
const NamedControl kPictures[] = {
    {FormId::Main, "Image1"},    {FormId::Main, "Image2"},    {FormId::Main, "Image3"},
    {FormId::Main, "Image4"},    {FormId::Main, "Image5"},    {FormId::Main, "Image7"},
    {FormId::Connect, "Image2"}, {FormId::Start, "Image3"},   {FormId::SelectGos, "Image2"},
};
// The main window's controls whose pop-up hints the hint box switches.
const char* const kHintedControls[] = {
    "Panel14", "Panel15", "Panel16", "Panel17", "Panel18", "Panel19", "Panel20",
    "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "SpeedButton4", "ShowGraph", "SpeedButton6",
};

QWidget* FindControl(FormId form, const char* name) {
    QWidget* window = Form(form);
    return window ? window->findChild<QWidget*>(name) : nullptr;
}

bool AskYesNo(const QString& question, QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(ProgramTitle()), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

TPreference::TPreference(QWidget* parent) : TModalForm(parent), hintSwitch_(new THintSwitch(this)) {
    setObjectName("Preference");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(415, 421);
    CreateControls();
    ConnectHandlers();
    ApplyLanguage();
    PreferenceGlyphs();
    if (Language) {
        for (const std::string& title : Language->Titles()) ComboBox1->addItem(QString::fromStdString(title));
        ComboBox1->setCurrentIndex(Language->CurrentIndex());
    }
    LoadFromFile();
}

QCheckBox* TPreference::AddCheckBox(const char* name, int top) {
    auto* box = new QCheckBox(this);
    box->setObjectName(name);
    box->setGeometry(16, top, 393, 17);
    return box;
}

void TPreference::CreateControls() {
    // A small dialog font, as the standard dialogs have.
    QFont dialogFont = font();
    dialogFont.setPixelSize(11);
    setFont(dialogFont);

    CheckBox4 = AddCheckBox("CheckBox4", 6);
    CheckBox1 = AddCheckBox("CheckBox1", 24);
    CheckBox2 = AddCheckBox("CheckBox2", 42);
    CheckBox3 = AddCheckBox("CheckBox3", 59);
    CheckBoxScroll = AddCheckBox("CheckBoxScroll", 76);
    CheckBox5 = AddCheckBox("CheckBox5", 96);
    CheckBox6 = AddCheckBox("CheckBox6", 116);
    CheckBox8 = AddCheckBox("CheckBox8", 136);
    CheckBox9 = AddCheckBox("CheckBox9", 156);

    FilenameEdit1 = new TFilenameEdit(this);
    FilenameEdit1->setObjectName("FilenameEdit1");
    FilenameEdit1->setGeometry(16, 180, 389, 21);
    FilenameEdit1->SetGlyphKind(TGlyphKind::gkDefault);
    FilenameEdit1->SetFilterIndex(2);
    FilenameEdit1->setEnabled(false);

    CheckBox10 = AddCheckBox("CheckBox10", 0);
    CheckBox10->hide();
    CheckBox11 = AddCheckBox("CheckBox11", 208);
    CheckBox7 = AddCheckBox("CheckBox7", 228);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->move(18, 250);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setGeometry(16, 266, 185, 21);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(16, 293, 389, 86);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setEnabled(false);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName("Label2");
    Label2->move(8, 6);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setGeometry(8, 22, 373, 21);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(8, 54, 181, 21);
    ButtonAdd = MakeButton(Panel1, "ButtonAdd", QRect(195, 52, 90, 25));
    ButtonDelete = MakeButton(Panel1, "ButtonDelete", QRect(291, 52, 90, 25));

    SpeedButton2 = MakeButton(this, "SpeedButton2", QRect(168, 392, 119, 25));
    SpeedButton1 = MakeButton(this, "SpeedButton1", QRect(292, 392, 119, 25));
}

void TPreference::ConnectHandlers() {
    SpeedButton2->OnClick = [this](QObject* sender) { SpeedButton2Click(sender); };
    SpeedButton1->OnClick = [this](QObject* sender) { SpeedButton1Click(sender); };
    ButtonAdd->OnClick = [this](QObject* sender) { ButtonAddClick(sender); };
    ButtonDelete->OnClick = [this](QObject* sender) { ButtonDeleteClick(sender); };
    // A box changed by code counts as clicked, as a loaded setting must take effect.
    connect(CheckBox9, &QCheckBox::toggled, this, [this] { CheckBox9Click(CheckBox9); });
    connect(CheckBox11, &QCheckBox::toggled, this, [this] { CheckBox11Click(CheckBox11); });
    connect(CheckBox7, &QCheckBox::toggled, this, [this] { CheckBox7Click(CheckBox7); });
    // The rules read these two boxes live; their copies follow at once.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CopyLiveOptions(); });
    connect(CheckBox6, &QCheckBox::toggled, this, [this] { CopyLiveOptions(); });
    CopyLiveOptions();
    // Only a pick by the player switches the language, not filling the list.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(ComboBox1); });
}

void TPreference::ApplyLanguage() {
    setWindowTitle(LanguageText(4000, "Настройка"));
    for (const BoxText& entry : kBoxTexts) (this->*entry.box)->setText(LanguageText(entry.textId, entry.defaultText));
    for (const ButtonText& entry : kButtons)
        (this->*entry.button)->SetCaption(LanguageText(entry.textId, entry.defaultText));
    FilenameEdit1->SetDialogTitle(LanguageText(4017, ""));
    // Raw: its bars part the filters and must not become line breaks.
    FilenameEdit1->SetFilter(
        QString::fromStdString(GetTextRaw(4024, "Все файлы (*.*)|*.*|Обычный текст (*.txt)|*.txt")));
    Label1->setText(LanguageText(4008, "Язык"));
    Label1->adjustSize();
    Label2->setText(LanguageText(4011, ""));
    Label2->adjustSize();
    ApplyLanguageFont(this);
}

void TPreference::PreferenceGlyphs() {
    if (!IconList) return;
    for (const ButtonText& entry : kButtons) IconList->LoadBitmap((this->*entry.button)->Glyph(), entry.glyph);
}

void TPreference::EnableGameOptions(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(CheckBox10), static_cast<QWidget*>(CheckBox11),
                             static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(CheckBox7),
                             static_cast<QWidget*>(Panel1)})
        control->setEnabled(enabled);
}

void TPreference::ApplyAll() {
    if (TTitleForm* title = TitleForm(); title && title->Music->MusicOn != CheckBox4->isChecked()) {
        title->Music->MusicOn = CheckBox4->isChecked();
        title->StopMusic();
        title->PlayNextTrack();
    }
    ApplyPictures();
    ApplyHints();
    LeagueURL = ComboBox2->currentText().toStdString();
    RememberPage = CheckBox8->isChecked();
    Options.GivePopOnDestroy = CheckBox11->isChecked();
    Options.AdvancedAI = CheckBox7->isChecked();
}

void TPreference::ApplyPictures() {
    for (const NamedControl& picture : kPictures)
        if (QWidget* control = FindControl(picture.form, picture.name)) control->setVisible(!CheckBox2->isChecked());
}

void TPreference::ApplyHints() {
    for (const char* name : kHintedControls)
        if (QWidget* control = FindControl(FormId::Main, name))
            hintSwitch_->SetShowHint(control, CheckBox3->isChecked());
}

void TPreference::CopyLiveOptions() {
    Options.SinglePlayer = CheckBox1->isChecked();
    Options.DeadAfterMove = CheckBox6->isChecked();
}

void TPreference::SpeedButton2Click(QObject*) {
    SaveToFile();
    ApplyAll();
    CloseDialog();
}

void TPreference::SpeedButton1Click(QObject*) { CloseDialog(); }

void TPreference::CloseDialog() {
    if (InModalLoop()) SetModalResult(mrCancel);
    else hide();
}

void TPreference::ComboBox1Change(QObject*) {
    if (!Language) return;
    Language->SetLanguage(ComboBox1->currentIndex());
    // The new-game window's texts include reading the tactics data again.
    ApplyLanguageToForms();
}

void TPreference::CheckBox9Click(QObject*) { FilenameEdit1->setEnabled(CheckBox9->isChecked()); }

void TPreference::CheckBox11Click(QObject*) { Options.GivePopOnDestroy = CheckBox11->isChecked(); }

void TPreference::CheckBox7Click(QObject*) { Options.AdvancedAI = CheckBox7->isChecked(); }

void TPreference::ButtonAddClick(QObject*) {
    if (Edit1->text().isEmpty()) return;
    if (!IsUsableHttpUrl(Edit1->text().toStdString()))
        return ShowMessageBox(Format(GetText(3268, "«%s» — не адрес сервера лиги. Адрес начинается с http:// или https:// и называет "
                                                   "компьютер, например https://league.example.org/marvolt.php"),
                                     {Edit1->text().toStdString()}));
    ComboBox2->addItem(Edit1->text());
    ComboBox2->setCurrentIndex(ComboBox2->count() - 1);
}

void TPreference::ButtonDeleteClick(QObject*) {
    // The last server stays; with none selected there is nothing to delete.
    const int selected = ComboBox2->currentIndex();
    if (ComboBox2->count() <= 1 || selected < 0) return;
    const std::string question = Format(GetText(4022, ""), {ComboBox2->currentText().toStdString()});
    if (!AskYesNo(QString::fromStdString(question), this)) return;
    ComboBox2->removeItem(selected);
    ComboBox2->setCurrentIndex(0);
}

void TPreference::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (event->spontaneous()) return;
    // Over the game's window while it is open, else over the title screen (they share one place).
    QWidget* owner = Form(FormId::Main);
    if (!owner || !owner->isVisible()) owner = TitleForm();
    if (!owner) return;
    QRect place = geometry();
    place.moveCenter(owner->geometry().center());
    setGeometry(place);
}

bool ScrollingHelpChecked() { return Preference() && Preference()->CheckBoxScroll->isChecked(); }

}  // namespace mv
