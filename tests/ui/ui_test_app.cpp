#include "ui_test_app.h"

#include <QFont>
#include <QStyleFactory>

#include <atomic>
#include <fstream>
#include <unistd.h>

#include "widgets/application.h"
#include "widgets/colors.h"

namespace mv::test {

QApplication& TestApp() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_ui";
        static char* argv[] = {name, nullptr};
        auto* created = new TApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(SystemColorsPalette());
        QFont font("Liberation Sans");
        font.setPixelSize(13);
        QApplication::setFont(font);
        return created;
    }();
    return *app;
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("marvolt_ui_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& content) const {
    const std::string file = (path_ / name).string();
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

std::string IconsSection(int count) {
    std::string section = "[Icons]\nIcons=icons.png\nCount=" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) section += std::to_string(i) + "=0, " + std::to_string(i) + ", 2, 1\n";
    return section;
}

}  // namespace mv::test

// The system's font library keeps caches for the life of the process that the
// leak checker reports at exit; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
