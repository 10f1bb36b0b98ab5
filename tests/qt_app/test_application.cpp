#include "qt_app/test_application.h"

#include <QFont>
#include <QLocale>
#include <QStyleFactory>
#include <string>
#include <utility>

#include "support/temp_folder.h"
#include "widgets/application.h"
#include "widgets/colors.h"

namespace mv::test {

namespace {

// Only the fonts the project installs (fonts-liberation, fonts-dejavu-core),
// whatever else the machine has: the families the windows name get their
// metric twins, so every text is as wide on every machine.
void UseProjectFonts() {
    static const testing::TempFolder folder;
    std::string aliases;
    for (const auto& [family, twin] : {std::pair{"Arial", "Liberation Sans"},
                                       {"MS Sans Serif", "Liberation Sans"},
                                       {"Times New Roman", "Liberation Serif"},
                                       {"Courier New", "Liberation Mono"},
                                       {"sans-serif", "Liberation Sans"},
                                       {"serif", "Liberation Serif"},
                                       {"monospace", "Liberation Mono"}})
        aliases += std::string("<alias binding=\"same\"><family>") + family + "</family><prefer><family>" + twin +
                   "</family></prefer></alias>\n";
    const std::string config =
        folder.Write("fonts.conf",
                     "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                     "<dir>/usr/share/fonts/truetype/liberation</dir>\n<dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                     "<cachedir>" +
                         folder.Path().string() + "</cachedir>\n" + aliases +
                         // Debian's own rendering: slight hinting, grey antialiasing.
                         "<match target=\"pattern\"><edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const>"
                         "</edit><edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit></match>\n"
                         "</fontconfig>\n");
    qputenv("FONTCONFIG_FILE", QByteArray::fromStdString(config));
}

// Qt keeps what its own dialogs remember (a file list's columns, the folders
// visited) in the user's settings: the tests' go to a folder of their own, so
// that no test sees what another run or the developer left there.
void UseOwnQtSettings() {
    static const testing::TempFolder folder;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder.Path().string()));
}

}  // namespace

QApplication& TestApp() {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        UseProjectFonts();
        UseOwnQtSettings();
        static int argc = 1;
        static char name[] = "marvolt_tests";
        static char* argv[] = {name, nullptr};
        auto* created = new TApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(SystemColorsPalette());
        QFont font("Liberation Sans");
        font.setPixelSize(13);
        QApplication::setFont(font);
        QLocale::setDefault(QLocale::c());
        return created;
    }();
    return *app;
}

}  // namespace mv::test

// The system's font library keeps caches for the life of the process that the
// leak checker reports at exit; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
