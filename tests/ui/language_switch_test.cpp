/*
 * Checks the language switch from the windows' side. ApplyLanguageToForms asks the installed
 * windows to set their texts again, in an order of its own. Picking a language in the preference
 * window changes window captions, the engine's tactic and kind names, and Qt's own dialog texts,
 * and it writes the choice into the settings file. The title's settings button opens that window
 * modally with every game option enabled. Each test installs windows into the shared form
 * registry, and TearDown empties it again together with the loaded language, the Qt translators,
 * the icon list and the window alignment.
 */
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/tactics.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/qt_translations.h"
#include "ui/window_placement.h"
#include "ui/windows/preference_form.h"
#include "ui/windows/start_form.h"
#include "ui/windows/title_form.h"
#include "ui_test_app.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

class LanguageSwitchTest : public UiTest {
protected:
    void TearDown() override {
        // Each piece of global state a test may leave behind is cleared here, so the next test
        // starts with no windows and no language.
        DestroyForms();
        FreeLanguage();
        ApplyQtTranslations();  // back to Qt's own texts for the next test
        IconList.reset();
        AlignFormsTo(nullptr);
    }

    // The program's own settings file, copied: the switch stores the chosen language.
    std::string ProgramSettingsCopy() {
        // The file is read in binary, so the copy matches the program's file byte for byte. The
        // switch then writes only into the copy in the temporary folder, and the returned path is
        // what the windows and TIniFile open.
        std::ifstream in(ProgramFolder() + "/marvolt.INI", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return folder_.Write("marvolt.INI", content.str());
    }

    // The temporary folder that holds the settings copy for the test's lifetime.
    TempFolder folder_;
};

// A window that notes when its texts are set again.
class LocalisedStandIn : public QWidget {
public:
    // Keeps a reference to the test's vector rather than a copy, so calls made through the
    // registry land in the log the test checks.
    LocalisedStandIn(std::vector<FormId>& log, FormId id) : log_(log), id_(id) {}
    // Each call appends this window's id, so the log records the order in which the windows were
    // asked.
    void ApplyLanguage() { log_.push_back(id_); }

private:
    std::vector<FormId>& log_;
    FormId id_;
};

TEST_F(LanguageSwitchTest, WindowsSetTheirTextsAgainInTheirFixedOrder) {
    std::vector<FormId> log;
    // The windows are installed in an order unlike the expected one. If the log matches the
    // expected order, that order comes from ApplyLanguageToForms and not from installation.
    const FormId installed[] = {FormId::DopInfo, FormId::Connect,   FormId::MultiPlayer, FormId::InternetGames,
                                FormId::Main,    FormId::TitleForm, FormId::Preference,  FormId::Start};
    for (const FormId id : installed) InstallForm(id, std::make_unique<LocalisedStandIn>(log, id));
    InstallForm(FormId::Graph, std::make_unique<QWidget>());  // no texts of its own

    // InternetGames is installed with the routine yet stays out of the log, and Graph, a plain
    // QWidget, has no routine, so the log ends up with seven of the nine installed windows.
    ApplyLanguageToForms();
    // The league dialogs set theirs whenever they are shown.
    const std::vector<FormId> expected = {FormId::TitleForm,   FormId::Start,   FormId::Main,   FormId::Preference,
                                          FormId::MultiPlayer, FormId::Connect, FormId::DopInfo};
    EXPECT_EQ(log, expected);

    // A replaced window brings its own routine; a removed one has none.
    log.clear();
    // Main becomes a plain QWidget and Start is removed. Both drop out, and the other five keep
    // their relative order.
    InstallForm(FormId::Main, std::make_unique<QWidget>());
    InstallForm(FormId::Start, nullptr);
    ApplyLanguageToForms();
    EXPECT_EQ(log, (std::vector<FormId>{FormId::TitleForm, FormId::Preference, FormId::MultiPlayer, FormId::Connect,
                                        FormId::DopInfo}));
}

TEST_F(LanguageSwitchTest, PickingALanguageSwitchesTheWindowsAndTacticsAtOnceAndStoresIt) {
    const std::string settings = ProgramSettingsCopy();
    InstallForm(FormId::TitleForm, std::make_unique<TTitleForm>(settings));
    InstallForm(FormId::Start, std::make_unique<TStart>());
    InstallForm(FormId::Preference, std::make_unique<TPreference>());
    TTitleForm& title = *TitleForm();
    TPreference& preference = *Preference();
    // The copied settings list two languages: Russian first and current, English second.
    ASSERT_EQ(preference.LanguageBox->count(), 2);
    EXPECT_EQ(preference.LanguageBox->itemText(0).toStdString(), "Русский");
    EXPECT_EQ(preference.LanguageBox->currentIndex(), 0);
    EXPECT_EQ(title.NewGameButton->Caption().toStdString(), "Новая игра");

    preference.LanguageBox->setCurrentIndex(1);
    // The handler takes the box as its sender and reads the new index from it. The test calls it
    // right after moving the index.
    preference.LanguageBoxChange(preference.LanguageBox);
    EXPECT_EQ(title.NewGameButton->Caption().toStdString(), "New game");
    EXPECT_EQ(title.windowTitle().toStdString(), "Marvolt");
    EXPECT_EQ(preference.windowTitle().toStdString(), "Preferences");
    EXPECT_EQ(preference.ApplyButton->Caption().toStdString(), "Apply");
    // The filter holds description|pattern pairs separated by '|', and the descriptions are
    // translated too.
    EXPECT_EQ(preference.ChatLogFileEdit->Filter().toStdString(), "All files (*.*)|*.*|Plain text (*.txt)|*.txt");
    EXPECT_EQ(Form(FormId::Start)->windowTitle().toStdString(), "New game");
    // The engine's tables are switched together with the windows: KindNames and the loaded tactics
    // read in English at once.
    EXPECT_EQ(KindNames[1].utf8(), "Infantry");
    EXPECT_EQ(Tactics[1].Name.utf8(), "Closed ranks");
    // Stored at once, whether or not Apply follows.
    EXPECT_EQ(TIniFile(settings).ReadInteger("Languages", "Default", -1), 1);

    preference.LanguageBox->setCurrentIndex(0);
    // Switching back restores the Russian captions and tactic names, so the switch works in both
    // directions.
    preference.LanguageBoxChange(preference.LanguageBox);
    EXPECT_EQ(title.NewGameButton->Caption().toStdString(), "Новая игра");
    EXPECT_EQ(Tactics[1].Name.utf8(), "Сомкнутый строй");
}

QString YesButtonText() {
    // A fresh message box is built on every call and never shown. Its Yes text therefore reflects
    // the translators installed at that moment.
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

// Qt's own dialogs speak the game's language from the start, and an open one
// changes with the switch.
TEST_F(LanguageSwitchTest, QtsOwnDialogsFollowTheGamesLanguage) {
    InstallForm(FormId::TitleForm, std::make_unique<TTitleForm>(ProgramSettingsCopy()));
    InstallForm(FormId::Preference, std::make_unique<TPreference>());
    TPreference& preference = *Preference();
    // The '&' marks the keyboard mnemonic in Qt's button text.
    EXPECT_EQ(YesButtonText().toStdString(), "&Да");
    QFileDialog dialog;
    // Without this option Qt may use a platform dialog, and then the fileNameLabel child this test
    // reads would not exist.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QLabel* fileName = dialog.findChild<QLabel*>("fileNameLabel");
    ASSERT_NE(fileName, nullptr);
    // The Russian label is kept and compared after switching back, rather than spelled out here.
    const QString russianFileName = fileName->text();

    preference.LanguageBox->setCurrentIndex(1);
    preference.LanguageBoxChange(preference.LanguageBox);
    QCoreApplication::processEvents();  // the change reaches the windows as a posted event
    EXPECT_EQ(YesButtonText().toStdString(), "&Yes");
    EXPECT_EQ(fileName->text().toStdString(), "File &name:");
    // Guards against the label simply staying unchanged while the English text happens to match.
    EXPECT_NE(russianFileName, fileName->text());

    preference.LanguageBox->setCurrentIndex(0);
    preference.LanguageBoxChange(preference.LanguageBox);
    QCoreApplication::processEvents();
    EXPECT_EQ(YesButtonText().toStdString(), "&Да");
    EXPECT_EQ(fileName->text(), russianFileName);
}

TEST_F(LanguageSwitchTest, TheTitlesPreferencesButtonOpensTheDialogWithEveryOptionOpen) {
    InstallForm(FormId::TitleForm, std::make_unique<TTitleForm>(ProgramSettingsCopy()));
    InstallForm(FormId::Preference, std::make_unique<TPreference>());
    TPreference& preference = *Preference();
    // The options are disabled first, so the checks below show that the title's button enables
    // them again.
    preference.EnableGameOptions(false);
    QWidget* const gameOptions[] = {preference.ReduceCostCheck, preference.PeasantsToConquerorCheck,
                                    preference.LanguageBox, preference.AdvancedComputerCheck, preference.LeaguePanel};

    bool shownModal = false;
    // The settings button opens the window modally and Click does not return until it closes. A
    // zero-delay timer therefore runs inside that modal loop, where it checks the state and
    // presses Close.
    QTimer::singleShot(0, &preference, [&] {
        shownModal = preference.InModalLoop() && preference.isVisible();
        for (QWidget* control : gameOptions) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        preference.CloseButton->Click();
    });
    TitleForm()->SettingsButton->Click();
    EXPECT_TRUE(shownModal);
    // After Close the modal loop has ended and the window is hidden again.
    EXPECT_FALSE(preference.isVisible());
}

}  // namespace
}  // namespace mv::test
