/*
 * Opens help with the F1 key. An application-wide event filter catches bare F1 presses and walks
 * from the pressed widget up through its parents for a help context. It opens the help at that
 * page, or at the contents when none is found. A context comes from a widget property set by
 * SetHelpContext or from a table of registered forms. InstallHelpKey does nothing until the
 * application object exists.
 */
#include "ui/help_music/help_key.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include "ui/form_registry.h"
#include "ui/help_music/help_viewer.h"

namespace mv {
namespace {

struct WindowContext {
    FormId form;
    int context;
};
// Several forms share a page: SelectPlayer and SelectMan both open kPlayerScreen, and the three
// internet forms all open kLeague.
constexpr WindowContext kWindowContexts[] = {
    {FormId::TitleForm, HelpContext::kTitle},
    {FormId::Start, HelpContext::kNewGame},
    {FormId::SelectGos, HelpContext::kTerritoryChoice},
    {FormId::SelectPlayer, HelpContext::kPlayerScreen},
    {FormId::Graph, HelpContext::kCharts},
    {FormId::RecordTable, HelpContext::kHallOfFame},
    {FormId::SelectMan, HelpContext::kPlayerScreen},
    {FormId::Preference, HelpContext::kPreferences},
    {FormId::Connect, HelpContext::kLobby},
    {FormId::MultiPlayer, HelpContext::kWaitingScreen},
    {FormId::Proc, HelpContext::kResult},
    {FormId::InternetGames, HelpContext::kLeague},
    {FormId::InternetCreateGame, HelpContext::kLeague},
    {FormId::InternetGameInfo, HelpContext::kLeague},
};

constexpr const char* kContextProperty = "helpContext";

class THelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift+F1 or Ctrl+F1 passes through to the widget untouched.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        // The help window itself answers F1 with nothing new.
        if (!widget || qobject_cast<const THelpViewer*>(widget->window())) return false;
        const int context = HelpContextOf(widget);
        if (context != 0)
            ShowHelpContext(context);
        else
            ShowHelpContents();
        // F1 is consumed either way, so the focused widget never receives it.
        return true;
    }
};

}  // namespace

void SetHelpContext(QWidget* widget, int context) { widget->setProperty(kContextProperty, context); }

int HelpContextOf(const QWidget* widget) {
    // A message box or dialog of a window answers with the window's page.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // A widget without the property yields 0, so 0 means none and can never be a context.
        const int own = w->property(kContextProperty).toInt();
        if (own != 0) return own;
        // The property is checked first at each level, so SetHelpContext overrides a form's table
        // entry.
        for (const WindowContext& entry : kWindowContexts)
            if (Form(entry.form) == w) return entry.context;
    }
    return 0;
}

void InstallHelpKey() {
    // QPointer clears itself if the filter is destroyed, so a later call installs it again.
    static QPointer<QObject> installed;
    if (installed || !QCoreApplication::instance()) return;
    installed = new THelpKey(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

}  // namespace mv
