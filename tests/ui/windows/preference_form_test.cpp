/*
 * Tests for the preferences window. Each test writes a settings file through Settings, which makes
 * the global language object read it, then builds a TPreference and checks its boxes, its league
 * server list, its chat log field and the engine globals it sets (Options, RememberPage,
 * LeagueURL). kBoxSettings pairs each settings key with the check box that shows it and the value
 * the box takes when the key is absent. The same table therefore drives the reading, default,
 * writing and rereading checks. TearDown resets every global the form touches, so no test sees
 * another's state.
 */
#include "ui/windows/preference_form.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../ui_test_app.h"
#include "engine/game_host.h"
#include "engine/tactics.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "support/wire/league_address.h"
#include "ui/form_registry.h"
#include "ui/game_flags.h"
#include "ui/window_placement.h"
#include "ui/windows/title_form.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

// Every settings file starts with this, so CreateLanguage finds one language named Test; each
// test's own sections are appended after it.
constexpr const char* kLanguageOnly = "[Languages]\nCount=1\n0=Test\n";

// One check box setting: the section and key in the settings file, the box's object name, and the
// value the box shows when the file exists but lacks the key.
struct BoxSetting {
    const char* section;
    const char* key;
    const char* box;
    bool fallback;
};
// Only ReduceCost lives in the Debug section, and only Music and AdvancedAI fall back to checked.
const BoxSetting kBoxSettings[] = {
    {"Preferences", "Music", "CheckBox4", true},
    {"Preferences", "SinglePlayer", "CheckBox1", false},
    {"Preferences", "HideGraphics", "CheckBox2", false},
    {"Preferences", "ShowHint", "CheckBox3", false},
    {"Preferences", "ShowScrollHelp", "CheckBoxScroll", false},
    {"Preferences", "ConfirmSaveGame", "CheckBox5", false},
    {"Preferences", "DeadAfterMove", "CheckBox6", false},
    {"Preferences", "RememberPage", "CheckBox8", false},
    {"Preferences", "SaveChat", "CheckBox9", false},
    {"Debug", "ReduceCost", "CheckBox10", false},
    {"Preferences", "GivePopOnDestroy", "CheckBox11", false},
    {"Preferences", "AdvancedAI", "CheckBox7", true},
};

// A missing box records a failure naming it but still returns null, so the caller's dereference
// stops the test instead of letting it pass.
QCheckBox* Box(TPreference& form, const char* name) {
    auto* box = form.findChild<QCheckBox*>(name);
    EXPECT_NE(box, nullptr) << name;
    return box;
}

// Tells whether a pop-up hint request reaches the control.
class HintProbe : public QWidget {
public:
    using QWidget::QWidget;
    // Clears the flag, delivers a tooltip request synchronously through sendEvent and reports
    // whether event() saw it. Anything that swallows the request before it reaches the control,
    // such as an event filter, leaves the flag false.
    bool HintReached() {
        reached_ = false;
        QHelpEvent request(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QCoreApplication::sendEvent(this, &request);
        return reached_;
    }

protected:
    // Only notes the request; passing it on to QWidget::event keeps the normal tooltip handling.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) reached_ = true;
        return QWidget::event(event);
    }

private:
    bool reached_ = false;
};

// Reads the raw bytes so that before-and-after comparisons see every change; a file that cannot be
// opened gives an empty string.
std::string ReadWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class PreferenceTest : public UiTest {
protected:
    // Puts back the forms, language, icon list, engine options, RememberPage, league address and
    // form alignment, so the next test starts from the defaults.
    void TearDown() override {
        DestroyForms();
        FreeLanguage();
        IconList.reset();
        Options = GameOptions{};
        RememberPage = false;
        LeagueURL.clear();
        AlignFormsTo(nullptr);
    }

    // Makes the language object on a settings file with the given sections.
    std::string Settings(const std::string& content) {
        // Always the same file name in the test's folder, so a second call overwrites the first;
        // the path is returned so that tests can read or delete the file.
        const std::string file = folder_.Write("marvolt.INI", kLanguageOnly + content);
        CreateLanguage(file);
        return file;
    }

    TempFolder folder_;
};

// Each key is written as the opposite of its fallback, so a box showing its fallback would prove
// the key was never read. The server list leaves entry 1 out and selects entry 2.
TEST_F(PreferenceTest, EverySettingIsReadFromTheFileAndTakesEffect) {
    std::string preferences = "[Preferences]\nChatFileName=logs\\chat.log\n";
    std::string debug = "[Debug]\n";
    for (const BoxSetting& s : kBoxSettings)
        (s.section == std::string("Debug") ? debug : preferences) += s.key + std::string(s.fallback ? "=0\n" : "=1\n");
    Settings(preferences + debug +
             "[Connections]\nCount=3\n0=http://one/marvolt.php\n2=http://three/marvolt.php\nDefault=2\n");

    TPreference form;
    for (const BoxSetting& s : kBoxSettings) EXPECT_EQ(Box(form, s.box)->isChecked(), !s.fallback) << s.key;
    EXPECT_TRUE(form.ReduceCostCheck->isHidden());
    ASSERT_EQ(form.LeagueServerBox->count(), 3);
    // Count=3 still gives three items when entry 1 is absent; the gap is filled with the built-in
    // league address.
    EXPECT_EQ(form.LeagueServerBox->itemText(1).toStdString(), kDefaultLeagueURL);  // a missing entry
    EXPECT_EQ(form.LeagueServerBox->currentIndex(), 2);
    EXPECT_EQ(LeagueURL, "http://three/marvolt.php");
    // The stored relative name with a backslash is shown inside the program folder with a forward
    // slash.
    EXPECT_EQ(form.ChatLogFileEdit->text().toStdString(), ProgramFolder() + "/logs/chat.log");
    // SaveChat was written as 1, so the log is kept and its name can be edited.
    EXPECT_TRUE(form.ChatLogFileEdit->isEnabled());
    EXPECT_TRUE(RememberPage);
    // These engine copies follow the boxes as soon as the form is built: three were written as 1
    // and AdvancedAI as 0.
    EXPECT_TRUE(Options.SinglePlayer);
    EXPECT_TRUE(Options.DeadAfterMove);
    EXPECT_TRUE(Options.GivePopOnDestroy);
    EXPECT_FALSE(Options.AdvancedAI);
}

// The globals are preset to the opposite of what the form should give them, so the checks below
// prove the form overwrote them.
TEST_F(PreferenceTest, MissingKeysGiveTheirDefaults) {
    // A chat log name no file dialog takes comes from a damaged file: the usual name instead.
    Settings("[Preferences]\nChatFileName=chat|log.txt\n");
    Options.AdvancedAI = false;
    RememberPage = true;
    TPreference form;
    for (const BoxSetting& s : kBoxSettings) EXPECT_EQ(Box(form, s.box)->isChecked(), s.fallback) << s.key;
    // Without a Connections section the list is empty and no league address is chosen.
    EXPECT_EQ(form.LeagueServerBox->count(), 0);
    EXPECT_EQ(LeagueURL, "");
    EXPECT_EQ(form.ChatLogFileEdit->text().toStdString(), ProgramFolder() + "/marvchat.txt");
    // SaveChat falls back to unchecked, so the name field is disabled.
    EXPECT_FALSE(form.ChatLogFileEdit->isEnabled());
    // A newcomer's every year opens on the year's report.
    EXPECT_FALSE(RememberPage);
    EXPECT_TRUE(Options.AdvancedAI);
}

// The language object exists, but its file is gone. Every box stays unchecked, even those whose
// fallback is true. The globals keep their preset values, and building the form does not create
// the file again.
TEST_F(PreferenceTest, WithoutASettingsFileTheBoxesStayUncheckedAndNothingIsApplied) {
    const std::string file = Settings("");
    std::filesystem::remove(file);
    RememberPage = true;
    TPreference form;
    for (const BoxSetting& s : kBoxSettings) EXPECT_FALSE(Box(form, s.box)->isChecked()) << s.key;
    EXPECT_TRUE(RememberPage);
    EXPECT_TRUE(Options.AdvancedAI);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The form inverts every box, changes the chat name, removes server c and selects a. Close must
// leave the file untouched, while Apply must write all of it.
TEST_F(PreferenceTest, ApplyWritesEverySettingAndClosingWritesNothing) {
    const std::string file = Settings("[Connections]\nCount=3\n0=a\n1=b\n2=c\nDefault=1\n");
    TPreference form;
    for (const BoxSetting& s : kBoxSettings) Box(form, s.box)->setChecked(!s.fallback);
    form.ChatLogFileEdit->SetFileName("/tmp/my chat.txt");
    form.LeagueServerBox->removeItem(2);
    form.LeagueServerBox->setCurrentIndex(0);

    // A byte-for-byte snapshot, so any write done by Close would show.
    const std::string before = ReadWhole(file);
    form.CloseButton->Click();
    EXPECT_EQ(ReadWhole(file), before);

    form.ApplyButton->Click();
    const TIniFile written(file);
    for (const BoxSetting& s : kBoxSettings)
        EXPECT_EQ(written.ReadString(s.section, s.key, "?"), s.fallback ? "0" : "1") << s.key;
    // A name with a blank is shown quoted and stored bare.
    EXPECT_EQ(written.ReadString("Preferences", "ChatFileName", ""), "/tmp/my chat.txt");
    // With c removed two servers remain, and Default follows the new selection, index 0, which
    // also becomes LeagueURL.
    EXPECT_EQ(written.ReadInteger("Connections", "Count", -1), 2);
    EXPECT_EQ(written.ReadInteger("Connections", "Default", -1), 0);
    EXPECT_EQ(written.ReadString("Connections", "1", ""), "b");
    // The entry past the new count stays, unread.
    EXPECT_EQ(written.ReadString("Connections", "2", ""), "c");
    EXPECT_EQ(LeagueURL, "a");

    // A fresh form reads back what Apply wrote. FileName() returns the blank-containing name
    // unquoted.
    TPreference reread;
    EXPECT_EQ(reread.ChatLogFileEdit->FileName(), "/tmp/my chat.txt");
    for (const BoxSetting& s : kBoxSettings) EXPECT_EQ(Box(reread, s.box)->isChecked(), !s.fallback) << s.key;
}

// The engine options change on each click, not on Apply. Each row pairs a box with a pointer to
// the GameOptions member it drives.
TEST_F(PreferenceTest, TheEngineCopiesFollowTheirBoxesAtOnce) {
    Settings("");
    TPreference form;
    const struct {
        QCheckBox* box;
        bool GameOptions::*option;
    } copies[] = {
        {form.SkipYourMoveCheck, &GameOptions::SinglePlayer},
        {form.RetireOldCommandersCheck, &GameOptions::DeadAfterMove},
        {form.PeasantsToConquerorCheck, &GameOptions::GivePopOnDestroy},
        {form.AdvancedComputerCheck, &GameOptions::AdvancedAI},
    };
    for (const auto& copy : copies) {
        // Two clicks per box cover both states, whatever the box started at.
        for (int click = 0; click < 2; ++click) {
            copy.box->click();
            EXPECT_EQ(Options.*copy.option, copy.box->isChecked()) << copy.box->objectName().toStdString();
        }
    }
    // Closed without Apply: the boxes, and so the copies, stay as left.
    form.AdvancedComputerCheck->click();
    form.CloseButton->Click();
    EXPECT_FALSE(Options.AdvancedAI);
}

// SaveChat is absent, so the log starts off. Each click on the log box switches whether the name
// field is enabled.
TEST_F(PreferenceTest, TheChatLogNameIsUsableOnlyWhileTheLogIsKept) {
    Settings("");
    TPreference form;
    EXPECT_FALSE(form.ChatLogFileEdit->isEnabled());
    form.ChatLogCheck->click();
    EXPECT_TRUE(form.ChatLogFileEdit->isEnabled());
    // The filter is written as pairs of description and pattern, separated by bars.
    EXPECT_EQ(form.ChatLogFileEdit->Filter(), "Все файлы (*.*)|*.*|Обычный текст (*.txt)|*.txt");
    EXPECT_EQ(form.ChatLogFileEdit->FilterIndex(), 2);
    form.ChatLogCheck->click();
    EXPECT_FALSE(form.ChatLogFileEdit->isEnabled());
}

TEST_F(PreferenceTest, ServersAreAddedAndDeletedAfterAQuestion) {
    // The Test section gives the language's text 4022, the delete question, with %s for the
    // server.
    Settings("[Test]\n4022=Delete %s?\n[Connections]\nCount=1\n0=first\n");
    TPreference form;
    // Deleting the only server is refused without a question.
    bool asked = false;
    // The timer can fire only once events are processed. If Delete opened a modal box, that box's
    // own loop would run the timer, which records the question and closes the box.
    QTimer::singleShot(0, [&] {
        if (auto* box = QApplication::activeModalWidget()) {
            asked = true;
            box->close();
        }
    });
    form.ButtonDelete->Click();
    // Fires the timer here when no box appeared, so it cannot act during later steps.
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_EQ(form.LeagueServerBox->count(), 1);

    form.ButtonAdd->Click();  // an empty entry box adds nothing
    EXPECT_EQ(form.LeagueServerBox->count(), 1);
    form.NewServerEdit->setText("second");
    form.ButtonAdd->Click();
    // A duplicate is accepted: "second" added twice takes the count from 1 to 3. The newest item
    // is selected, and the entry box keeps its text.
    form.ButtonAdd->Click();  // the same again
    EXPECT_EQ(form.LeagueServerBox->count(), 3);
    EXPECT_EQ(form.LeagueServerBox->currentIndex(), 2);
    EXPECT_EQ(form.NewServerEdit->text(), "second");
    // Typed without a scheme, it is listed with the one it is reached by.
    EXPECT_EQ(form.LeagueServerBox->itemText(2), "https://second");

    // An address no league request could go to is refused, and the player is told why.
    for (const char* nonsense : {"ftp://league.example.org/marvolt.php", "http://", "league server", "http://a b/x"}) {
        QString told;
        AnswerNextMessageBox(QMessageBox::Ok, &told);
        form.NewServerEdit->setText(nonsense);
        form.ButtonAdd->Click();
        EXPECT_EQ(form.LeagueServerBox->count(), 3) << nonsense;
        EXPECT_TRUE(told.startsWith(QString("«") + nonsense + "» — не адрес сервера лиги")) << told.toStdString();
    }
    form.NewServerEdit->setText("second");

    QString question;
    // The question names the selected item, index 2. Answering No keeps all three items; answering
    // Yes removes that item, and the selection moves to index 0.
    AnswerNextMessageBox(QMessageBox::No, &question);
    form.ButtonDelete->Click();
    EXPECT_EQ(question, "Delete https://second?");
    EXPECT_EQ(form.LeagueServerBox->count(), 3);

    AnswerNextMessageBox(QMessageBox::Yes, &question);
    form.ButtonDelete->Click();
    EXPECT_EQ(form.LeagueServerBox->count(), 2);
    EXPECT_EQ(form.LeagueServerBox->currentIndex(), 0);
}

// Without a Default key a non-empty list selects its first entry, as the last case shows with "a".
// A Default outside 0..Count-1 selects nothing and leaves LeagueURL empty. A negative Count gives
// an empty list, and a huge Count is cut to 100 items.
TEST_F(PreferenceTest, AServerListFromOutsideStaysWithinBounds) {
    const struct {
        const char* connections;
        int count;
        std::string url;
    } cases[] = {
        {"Count=2\n0=a\n1=b\nDefault=5\n", 2, ""},  // no such entry: nothing selected
        {"Count=2\n0=a\n1=b\nDefault=-1\n", 2, ""},
        {"Count=-4\n", 0, ""},
        {"Count=2000000000\n0=a\n", 100, "a"},  // a damaged count cannot make the list endless
    };
    for (const auto& c : cases) {
        Settings(std::string("[Connections]\n") + c.connections);
        TPreference form;
        EXPECT_EQ(form.LeagueServerBox->count(), c.count) << c.connections;
        EXPECT_EQ(LeagueURL, c.url) << c.connections;
        // Frees the language so that the next round's Settings call builds a fresh one from the
        // new file.
        FreeLanguage();
    }
}

TEST_F(PreferenceTest, ApplyHidesPicturesSwitchesHintsAndMusic) {
    Settings("");
    auto standIn = [](FormId id, std::initializer_list<const char*> names) {
        auto window = std::make_unique<QWidget>();
        for (const char* name : names) {
            auto* control = new HintProbe(window.get());
            control->setObjectName(name);
        }
        InstallForm(id, std::move(window));
    };
    // Image6 on Main and Image2 on Start are included but expected to stay visible, so the test
    // proves that only the named pictures are hidden.
    standIn(FormId::Main, {"Image1", "Image2", "Image3", "Image4", "Image5", "Image6", "Image7", "Panel14", "BitBtn4",
                           "ShowGraph", "SpeedButton6"});
    standIn(FormId::Connect, {"Image2"});
    standIn(FormId::Start, {"Image3", "Image2"});
    standIn(FormId::SelectGos, {"Image2"});
    auto* title =
        new TTitleForm(folder_.Write("title.INI", std::string(kLanguageOnly) + "[Test]\n" + IconsSection(35)));
    InstallForm(FormId::TitleForm, std::unique_ptr<TTitleForm>(title));
    auto* form = new TPreference;
    InstallForm(FormId::Preference, std::unique_ptr<TPreference>(form));

    auto control = [](FormId id, const char* name) { return Form(id)->findChild<HintProbe*>(name); };
    // Each effect is checked in both directions: pictures hidden, hints delivered and music on
    // while checked, and the reverse after unchecking.
    for (const bool checked : {true, false}) {
        form->HidePicturesCheck->setChecked(checked);
        form->HintsCheck->setChecked(checked);
        form->MusicCheck->setChecked(checked);
        form->ApplyAll();
        for (const char* name : {"Image1", "Image2", "Image3", "Image4", "Image5", "Image7"})
            EXPECT_EQ(control(FormId::Main, name)->isHidden(), checked) << name;
        EXPECT_EQ(control(FormId::Connect, "Image2")->isHidden(), checked);
        EXPECT_EQ(control(FormId::Start, "Image3")->isHidden(), checked);
        EXPECT_EQ(control(FormId::SelectGos, "Image2")->isHidden(), checked);
        EXPECT_FALSE(control(FormId::Main, "Image6")->isHidden());
        EXPECT_FALSE(control(FormId::Start, "Image2")->isHidden());
        for (const char* name : {"Panel14", "BitBtn4", "ShowGraph", "SpeedButton6"})
            EXPECT_EQ(control(FormId::Main, name)->HintReached(), checked) << name;
        EXPECT_EQ(title->Music->MusicOn, checked);
    }
}

}  // namespace
}  // namespace mv::test
