/*
 * Builds settings-file text for window tests, copies the program's settings file into a test
 * folder, and answers message boxes from the event loop once one is open.
 */
#include "ui_test_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "support/app_paths.h"

namespace mv::test {

std::string IconsSection(int count) {
    std::string section = "[Icons]\nIcons=icons.png\nCount=" + std::to_string(count) + "\n";
    // For a count of 2 the lines are "0=0, 0, 2, 1" and "1=0, 1, 2, 1".
    for (int i = 0; i < count; ++i) section += std::to_string(i) + "=0, " + std::to_string(i) + ", 2, 1\n";
    return section;
}

std::string CopyProgramSettings(const TempFolder& folder) {
    std::ifstream in(ProgramFolder() + "/marvolt.INI", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return folder.Write("marvolt.INI", content.str());
}

void AnswerNextMessageBox(QMessageBox::StandardButton button, QString* text) {
    QTimer::singleShot(0, [button, text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (text) *text = box->text();
            box->button(button)->click();
        } else {
            // No modal message box yet: the check is queued again, so it repeats on each pass of
            // the event loop until one opens.
            AnswerNextMessageBox(button, text);
        }
    });
}

}  // namespace mv::test
