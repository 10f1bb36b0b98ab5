#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/qt_host.h"
#include "ui/windows/title_form.h"
#include "ui_test_app.h"

namespace mv::test {
namespace {

// The title screen is the program's first window: it explains in a box which
// file lacks what, in both languages, then the program ends with exit code 7.
TEST_F(UiTest, ProgramExplainsThenEndsWithExitCode7WhenItsSettingsFileListsNoLanguage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* content;
        const char* what;
    };
    for (const Case& c : {Case{"[Languages]\nCount=0\n0=Russian\n", "gives no number of languages"},
                          Case{"", "has no \\[Languages\\] section"}}) {
        TempFolder folder;
        const std::string ini = folder.Write("marvolt.INI", c.content);
        EXPECT_EXIT(
            {
                QTimer::singleShot(0, [] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    std::fprintf(stderr, "box: %s\n", box ? box->text().toStdString().c_str() : "none");
                    std::exit(0);
                });
                TTitleForm title(ini);
            },
            ::testing::ExitedWithCode(0), std::string("box: .*marvolt\\.INI.*\n\n.*marvolt\\.INI ") + c.what)
            << c.what;
        EXPECT_EXIT(
            {
                AnswerNextMessageBox(QMessageBox::Ok);
                TTitleForm title(ini);
            },
            ::testing::ExitedWithCode(kExitNoLanguages), "")
            << c.what;
    }
}

// A second copy asks before any language is loaded: its text comes in both
// languages, and its buttons must too (the README tells the player to answer "Нет").
TEST_F(UiTest, AQuestionAskedBeforeTheLanguageIsLoadedAnswersInBothLanguages) {
    FreeLanguage();
    QStringList buttons;
    QTimer::singleShot(0, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        buttons << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(AskYesNo("Выйти?\n\nQuit?"));
    EXPECT_EQ(buttons, QStringList({"Да / Yes", "Нет / No"}));
}

}  // namespace
}  // namespace mv::test
