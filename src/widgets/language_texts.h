#pragma once
// Language texts as the windows show them.
#include <QString>
#include <string>
#include <string_view>

#include "support/text/format.h"

namespace mv {

// Text `id` of the current language, or the default where the file has none.
QString LanguageText(int id, std::string_view defaultText = "");
// The same text with its one placeholder filled in.
QString LanguageText(int id, std::string_view defaultText, FormatArg argument);
// The same text with the language file's line breaks ("\r", "\r\n") as Qt's.
QString LanguageLines(int id, std::string_view defaultText = "");

// The language file and the engine break lines with "\r" or "\r\n"; Qt with "\n".
QString WithQtLineBreaks(QString text);
QString WithQtLineBreaks(const std::string& text);

}  // namespace mv
