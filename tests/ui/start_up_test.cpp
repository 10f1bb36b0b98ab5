#include <QProcess>

#include <filesystem>

#include "support/app_paths.h"
#include "support/language_file.h"
#include "ui_test_app.h"

namespace mv::test {
namespace {

// The program found beside its settings file, in a folder of its own.
TEST_F(UiTest, ProgramEndsWithExitCode7WhenItsSettingsFileListsNoLanguage) {
    TempFolder folder;
    const auto program = folder.Path() / "marvolt";
    std::filesystem::copy_file(ProgramFolder() + "/marvolt", program);
    for (const char* languages : {"[Languages]\nCount=0\n0=Russian\n", ""}) {
        folder.Write("marvolt.INI", languages);
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        run.setProcessEnvironment(environment);
        run.start(QString::fromStdString(program.string()), {});
        ASSERT_TRUE(run.waitForFinished(60000)) << languages;
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), kExitNoLanguages) << languages;
    }
}

}  // namespace
}  // namespace mv::test
