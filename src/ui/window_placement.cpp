#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "support/text/language_file.h"
#include "support/text/settings_access.h"
#include "ui/form_registry.h"

namespace mv {
namespace {

QPointer<QWidget> previousForm;

// The full-size windows' place: the top-left corner inside the frame, as last
// seen on a window that the window manager had framed (or that has no frame).
// A window's place read at any other moment (just shown, or hidden and let go
// by the window manager) may lack the frame or be none at all, and copied on
// it put the next window a title bar off, year after year.
class TPlaceKeeper : public QObject {
public:
    // Every window of a hand-over is watched, so that its place is seen as it leaves the screen.
    void Watch(QWidget* window) {
        if (window->property(kWatched).toBool()) return;
        window->setProperty(kWatched, true);
        window->installEventFilter(this);
    }
    // Only the source's place is taken: a target still on the screen (the wait
    // screen behind the your-move screen) is where the player's windows were
    // before he moved one, and its place would pull them back there.
    void TakeFrom(const QWidget* source) { Remember(source, source->isVisible()); }
    QPoint PlaceOf(const QWidget* source) const { return known_ ? place_ : source->geometry().topLeft(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Told as it leaves the screen, still where the player may have moved it.
        if (event->type() == QEvent::Hide) Remember(static_cast<QWidget*>(watched), true);
        return false;
    }

private:
    static constexpr const char* kWatched = "mvPlaceWatched";
    void Remember(const QWidget* window, bool onScreen) {
        const bool frameless = window->windowFlags().testFlag(Qt::FramelessWindowHint);
        if (!onScreen || (!frameless && window->frameGeometry() == window->geometry())) return;
        place_ = window->geometry().topLeft();
        known_ = true;
    }
    QPoint place_;
    bool known_ = false;
};

TPlaceKeeper& PlaceKeeper() {
    static TPlaceKeeper keeper;
    return keeper;
}

// Longer than any font's family name. A damaged settings file's longer value
// would send the font matcher searching for minutes before the first window paints.
constexpr std::size_t kMaxFontNameBytes = 100;

std::string BoundedFontName(const TLanguageFile* language, const std::string& section, const char* key,
                            const char* fallback) {
    std::string name = IniReadString(language, section, key, fallback);
    return name.size() <= kMaxFontNameBytes ? name : std::string(fallback);
}

}  // namespace

void CopyFormPosition(QWidget* source, QWidget* target) {
    if (!source || !target || source == target) return;
    PlaceKeeper().Watch(source);
    PlaceKeeper().Watch(target);
    PlaceKeeper().TakeFrom(source);
    target->setGeometry(QRect(PlaceKeeper().PlaceOf(source), target->size()));
}

void MoveFormsTo(QWidget* form) {
    previousForm = form;
    for (const FormId id : kFullSizeForms) CopyFormPosition(form, Form(id));
}

void AlignFormsTo(QWidget* form) {
    MoveFormsTo(form);
    previousForm = nullptr;
}

void HidePreviousForm() {
    if (!previousForm) return;
    QWidget* form = previousForm;
    previousForm = nullptr;
    form->hide();
}

QWidget* PreviousForm() { return previousForm; }

bool IsStandardDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && qRound(screen->logicalDotsPerInchX()) == 96;
}

bool IsSmallScreen(QSize screen) { return screen == QSize(640, 480); }

void ApplySmallScreenRule(QWidget* form, QSize screen) {
    if (!IsSmallScreen(screen)) return;
    // Qt gives a window that asks for a title bar's buttons its frame back, so
    // every title-bar hint goes with the frame.
    constexpr Qt::WindowFlags kTitleBarHints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                               Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint |
                                               Qt::WindowCloseButtonHint | Qt::WindowShadeButtonHint;
    const Qt::WindowFlags frameless = (form->windowFlags() & ~kTitleBarHints) | Qt::FramelessWindowHint;
    if (form->windowFlags() != frameless) {
        const bool shown = form->isVisible();
        form->setWindowFlags(frameless);
        if (shown) form->show();
    }
    form->move(0, 0);
}

void ApplySmallScreenRule(QWidget* form) { ApplySmallScreenRule(form, ScreenSize()); }

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

std::string LanguageFontName(bool standardDpi) {
    const TLanguageFile* language = Language.get();
    const std::string section = language ? language->CurrentSection() : std::string();
    const bool fontDefence = IniReadInteger(language, "Preferences", "FontDefence", 1) != 0;
    // A bitmap font does not scale: off 96 dpi the TrueType face keeps the texts readable.
    if (fontDefence && !standardDpi) return BoundedFontName(language, section, "TTFFontName", "Arial");
    return BoundedFontName(language, section, "FontName", "MS Sans Serif");
}

void SetControlFonts(QWidget* owner, const std::string& fontName) {
    const QString family = QString::fromStdString(fontName);
    for (QObject* child : owner->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow()) continue;
        SetControlFonts(control, fontName);
        QFont font = control->font();
        font.setFamilies({family});
        control->setFont(font);
    }
}

void ApplyLanguageFont(QWidget* form) { SetControlFonts(form, LanguageFontName(IsStandardDpi())); }

}  // namespace mv
