#include "ui/network/league_wait.h"

#include <QGuiApplication>

#include "widgets/language_texts.h"

namespace mv {

void ShowLeagueWaits(TLeagueRequest& request, QLabel& line) {
    // Each step is told once, in pairs: the cursor stack stays balanced.
    request.OnWaiting = [&line](bool waiting) {
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QGuiApplication::restoreOverrideCursor();
        line.setText(LanguageText(3265, "Жду ответа сервера лиги..."));
        line.setVisible(waiting);
    };
}

}  // namespace mv
