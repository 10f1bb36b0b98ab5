#include "ui/help_music/help_window_size.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "support/text/language_file.h"
#include "support/text/settings_access.h"

namespace mv {
namespace {

constexpr const char* kSection = "Help";
// Wide enough for a window's picture at its own size beside the contents.
constexpr QSize kLargest{1020, 720};
// The search box, its button and a readable line of a page.
constexpr QSize kSmallest{480, 320};
// The game's full-size windows.
constexpr int kGameWidth = 640;
// The window manager's frame and title bar around the window, not yet known
// when it is sized: a border each side and a title bar above.
constexpr int kBorderRoom = 4;
constexpr int kTitleRoom = 28;
constexpr QSize kFrameRoom{2 * kBorderRoom, kTitleRoom + kBorderRoom};

}  // namespace

QSize HelpWindowSize(QSize freeArea, QSize remembered) {
    QSize size = remembered;
    if (!size.isValid() || size.isEmpty()) {
        // Beside the game window, as far as the screen has room for both.
        size = QSize(std::clamp(freeArea.width() - kGameWidth, kSmallest.width(), kLargest.width()), kLargest.height());
    }
    size = size.expandedTo(kSmallest);
    return freeArea.isValid() ? size.boundedTo(freeArea - kFrameRoom) : size;
}

QPoint HelpWindowPlace(const QRect& freeArea, QSize size) {
    return {freeArea.right() + 1 - kBorderRoom - size.width(), freeArea.top() + kTitleRoom};
}

QSize RememberedHelpSize() {
    const TLanguageFile* settings = Language.get();
    return {IniReadInteger(settings, kSection, "Width", 0), IniReadInteger(settings, kSection, "Height", 0)};
}

void RememberHelpSize(QSize size) {
    if (size == RememberedHelpSize()) return;  // each write rewrites the whole file
    IniWriteInteger(Language.get(), kSection, "Width", size.width());
    IniWriteInteger(Language.get(), kSection, "Height", size.height());
}

QRect FreeScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace mv
