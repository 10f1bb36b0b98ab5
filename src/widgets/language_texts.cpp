/*
 * Looks up language texts through GetText, optionally fills one placeholder through Format, and
 * converts the file's line breaks to Qt's "\n".
 */
#include "widgets/language_texts.h"

#include <utility>

#include "support/text/language_file.h"

namespace mv {

QString LanguageText(int id, std::string_view defaultText) { return QString::fromStdString(GetText(id, defaultText)); }

QString LanguageText(int id, std::string_view defaultText, FormatArg argument) {
    return QString::fromStdString(Format(GetText(id, defaultText), {std::move(argument)}));
}

QString LanguageLines(int id, std::string_view defaultText) { return WithQtLineBreaks(LanguageText(id, defaultText)); }

QString WithQtLineBreaks(QString text) {
    // Pairs are replaced first, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString WithQtLineBreaks(const std::string& text) { return WithQtLineBreaks(QString::fromStdString(text)); }

}  // namespace mv
