#include "ui/qt_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/language_file.h"
#include "ui/file_filter.h"
#include "ui/program_info.h"

namespace mv {
namespace {

QString WithLineBreaks(const std::string& text) {
    QString result = QString::fromStdString(text);
    result.replace("\r\n", "\n");
    result.replace('\r', '\n');
    return result;
}

}  // namespace

void ShowMessageBox(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(ProgramTitle()), WithLineBreaks(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void TQtHost::ShowMessage(const std::string& text) { ShowMessageBox(text); }

void TQtHost::ShowDiagnostic(const std::string& text) { ShowMessageBox(text); }

void TQtHost::StopProgram() {
    // At once: the windows are left as they are (the settings file is only ever
    // replaced whole, so nothing is left half written).
    std::fflush(nullptr);
    std::_Exit(kExitStoppedByCheck);
}

void TQtHost::SetProgress(ProgressBar, int, int) {
    // No wait screen to draw on; the windows still repaint.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TQtHost::Pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

TerritoryChoice TQtHost::ChooseTerritory(int, int) {
    TerritoryChoice refused;
    refused.rejected = true;
    return refused;
}

double TQtHost::MoveClock() {
    using Days = std::chrono::duration<double, std::ratio<86400>>;
    return std::chrono::duration_cast<Days>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

MoveResult TQtHost::PlayHumanMove(int, int) { return MoveResult::Leave; }

std::optional<std::string> TQtHost::AskSavedGameFile(const std::string& folder) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(GetText(2020, "")),
                       QString::fromStdString(folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("mvt");
    const QStringList filters = NameFilters(GetTextRaw(1174, ""));
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace mv
