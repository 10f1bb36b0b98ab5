/*
 * Keeps the program's title in Qt's application display name and the help file name in a
 * file-local string; both are read back as stored.
 */
#include "ui/program_info.h"

#include <QGuiApplication>

namespace mv {
namespace {
// Empty until SetHelpFile is called; HelpFile hands out a reference to this string.
std::string helpFile;
}

void SetProgramTitle(const std::string& title) {
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(title));
}

std::string ProgramTitle() { return QGuiApplication::applicationDisplayName().toStdString(); }

void SetHelpFile(std::string fileName) { helpFile = std::move(fileName); }

const std::string& HelpFile() { return helpFile; }

}  // namespace mv
