#include "qt_app/test_application.h"

#include <QFont>
#include <QLocale>
#include <QStyleFactory>

#include "widgets/application.h"
#include "widgets/colors.h"

namespace mv::test {

QApplication& TestApp() {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
