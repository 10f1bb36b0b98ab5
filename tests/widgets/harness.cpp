#include "harness.h"

#include <QFont>
#include <QStyleFactory>

#include <map>
#include <sstream>

#include "widgets/application.h"

namespace mv::test {

QApplication& TestApp() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_widgets";
        static char* argv[] = {name, nullptr};
        auto* created = new TApplication(argc, argv);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(SystemColorsPalette());
        QFont font("Liberation Sans");
        font.setPixelSize(13);
        QApplication::setFont(font);
        return created;
    }();
    return *app;
}

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage GrabInParent(QWidget& widget) {
    QWidget* parent = widget.parentWidget();
    if (!parent) return Grab(widget);
    return parent->grab(widget.geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage SolidImage(int width, int height, TColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(color));
    return image;
}

TColor PixelOf(const QImage& image, int x, int y) { return ToTColor(image.pixel(x, y)); }

std::string Picture(const QImage& image, const std::string& legend) {
    std::map<TColor, char> letters;
    std::istringstream in(legend);
    std::string entry;
    while (in >> entry) {
        const auto eq = entry.find('=');
        if (eq != std::string::npos && eq + 1 < entry.size())
            letters[static_cast<TColor>(std::stoul(entry.substr(0, eq), nullptr, 0))] = entry[eq + 1];
    }
    std::string rows = "\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto it = letters.find(PixelOf(image, x, y));
            rows += it == letters.end() ? '.' : it->second;
        }
        rows += '\n';
    }
    return rows;
}

}  // namespace mv::test

// The system's font library keeps caches for the life of the process that the
// leak checker reports at exit; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
