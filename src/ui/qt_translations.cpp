#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "support/text/language_file.h"
#include "support/text/settings_access.h"

namespace mv {

namespace {
// Owned by the application, so it goes with it.
QPointer<QTranslator> installed;
}  // namespace

void ApplyQtTranslations() {
    if (installed) delete installed.data();
    const std::string section = Language ? Language->CurrentSection() : std::string();
    const QLocale locale(QString::fromStdString(IniReadString(Language.get(), section, "Locale", "C")));
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Only the base module: the windows use no other module's dialogs.
    if (translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        installed = translator;
    } else {
        delete translator;
    }
}

}  // namespace mv
