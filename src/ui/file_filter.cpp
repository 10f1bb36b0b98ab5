/*
 * Splits a "|"-separated filter text into description and pattern pairs and writes each as one Qt
 * name filter.
 */
#include "ui/file_filter.h"

namespace mv {

QStringList NameFilters(std::string_view filter) {
    const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList filters;
    // Parts are read two at a time, so a trailing unpaired part is ignored:
    // "Saves|*.sav;*.*|Extra" gives only "Saves (*.sav *)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].trimmed();
        QString description = parts[i].trimmed();
        // The brackets are chopped so they are not written twice.
        if (description.endsWith("(" + patterns + ")")) description.chop(patterns.size() + 2);
        QStringList qtPatterns;
        for (const QString& pattern : patterns.split(';', Qt::SkipEmptyParts))
            qtPatterns << (pattern.trimmed() == "*.*" ? QString("*") : pattern.trimmed());
        if (qtPatterns.isEmpty()) continue;
        filters << description.trimmed() + " (" + qtPatterns.join(' ') + ")";
    }
    return filters;
}

}  // namespace mv
