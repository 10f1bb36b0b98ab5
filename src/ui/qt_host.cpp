/*
 * Serves the engine's IGameUi requests with Qt windows, plus free helpers for message boxes,
 * yes/no questions and settings-write failures. Each request looks up its form through the form
 * registry and forwards to it, returning early or with a default result when the lookup gives
 * nothing. The modal screens are shown with ShowModal, and afterwards the other forms are moved or
 * aligned to the screen just closed, so the next window opens where the player left the last one.
 */
#include "ui/qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/game_data.h"
#include "support/text/language_file.h"
#include "support/text/profile_file.h"
#include "ui/file_filter.h"
#include "ui/form_registry.h"
#include "ui/help_music/help_key.h"
#include "ui/main/main_form.h"
#include "ui/network/chat.h"
#include "ui/program_info.h"
#include "ui/window_placement.h"
#include "ui/windows/graph_form.h"
#include "ui/windows/record_table_form.h"
#include "ui/windows/result_form.h"
#include "ui/windows/select_gos.h"
#include "ui/windows/select_man.h"
#include "ui/windows/select_player.h"
#include "ui/windows/start_form.h"
#include "widgets/file_dialog.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {}  // namespace

void ShowMessageBox(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(ProgramTitle()), WithQtLineBreaks(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool AskYesNo(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(ProgramTitle()), WithQtLineBreaks(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Before the settings file is read (a second copy of the game is asked
    // first) the question comes in both languages, and so do its answers.
    if (!Language) {
        // These buttons are fetched only after the box was built with Yes and No, so both exist.
        box.button(QMessageBox::Yes)->setText("Да / Yes");
        box.button(QMessageBox::No)->setText("Нет / No");
    }
    return box.exec() == QMessageBox::Yes;
}

void TellWhenSettingsCannotBeKept() {
    // The reporter gets the failing file's name, which replaces %s in the text; the text is
    // captured by value so the queued call still has it.
    SetWriteFailureReporter([](const std::string& file) {
        const std::string text =
            FileFaultText(3244,
                          "Настройки не сохраняются: файл %s нельзя записать (возможно, папка игры открыта только "
                          "для чтения). Изменения действуют до выхода из игры.",
                          "Settings are not kept: the file %s cannot be written (the game's folder may be read-only). "
                          "Changes last until you leave the game.",
                          {file});
        // A write made off the window thread shows its box there.
        QMetaObject::invokeMethod(
            qApp, [text] { ShowMessageBox(text); },
            QThread::currentThread() == qApp->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
    });
}

void TQtHost::ShowMessage(const std::string& text) { ShowMessageBox(text); }

void TQtHost::ShowDiagnostic(const std::string& text) { ShowMessageBox(text); }

void TQtHost::StopProgram() {
    // At once: the windows are left as they are (the settings file is only ever
    // replaced whole, so nothing is left half written).
    std::fflush(nullptr);
    std::_Exit(kExitStoppedByCheck);
}

void TQtHost::BeginGameLoop() {
    if (TStart* start = StartForm()) start->BeginGameLoop();
    // Each game loop starts the main window on page 0 and the charts with reset visibility.
    if (TMain* main = MainForm()) main->SavedPageIndex = 0;
    if (TGraph* graph = Graph()) graph->ResetVisibility();
}

void TQtHost::ShowWaitYear(int year) {
    if (TStart* start = StartForm()) start->ShowWaitYear(year);
}

void TQtHost::SetProgress(ProgressBar bar, int position, int maximum) {
    if (TStart* start = StartForm()) start->SetProgress(bar, position, maximum);
    // The windows repaint while the player cannot act.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TQtHost::EndGameLoop() {
    if (TStart* start = StartForm()) start->EndGameLoop();
}

void TQtHost::Pause(int milliseconds) {
    // A local loop keeps all events, user input included, flowing during the wait; the single-shot
    // timer ends it.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void TQtHost::ShowCharts() {
    TGraph* graph = Graph();
    if (!graph) return;
    // The charts open aligned with the your-move window when that window exists.
    if (QWidget* yourMove = Form(FormId::SelectMan)) AlignFormsTo(yourMove);
    graph->PrepareActivation();
    graph->ShowModal();
}

void TQtHost::EnterHallOfFame() {
    if (TRecordTable* table = RecordTable()) table->EnterLastGameButton->Click();
}

// The territory choice opens on the new-game window's place and hides it; with
// several humans the player screen comes first, over the new-game window.
void TQtHost::ShowPlayerScreen(int) {
    auto* screen = qobject_cast<TSelectPlayer*>(Form(FormId::SelectPlayer));
    if (!screen) return;
    // The forms take the new-game window's place before showing, then the screen's place, wherever
    // the player moved it.
    MoveFormsTo(Form(FormId::Start));
    screen->PrepareShow();
    screen->ShowModal();
    MoveFormsTo(screen);
}

TerritoryChoice TQtHost::ChooseTerritory(int, int suggestedName) {
    auto* dialog = qobject_cast<TSelectGos*>(Form(FormId::SelectGos));
    if (!dialog) {
        TerritoryChoice refused;
        refused.rejected = true;
        return refused;
    }
    // With several humans the forms already stand where ShowPlayerScreen left them.
    if (HumanCount <= 1) MoveFormsTo(Form(FormId::Start));
    dialog->Button1Click();
    dialog->PrepareChoice(suggestedName);
    dialog->ShowModal();
    MoveFormsTo(dialog);
    // Read after the modal loop has returned, so it reflects the player's last action.
    return dialog->Answer();
}

void TQtHost::ShowYourMoveScreen() {
    auto* screen = qobject_cast<TSelectMan*>(Form(FormId::SelectMan));
    if (!screen) return;
    screen->PrepareShow();
    screen->ShowModal();
    AlignFormsTo(screen);
}

double TQtHost::MoveClock() {
    using Days = std::chrono::duration<double, std::ratio<86400>>;
    // Steady-clock time in days, e.g. 43200 s gives 0.5; the epoch is unspecified, so only
    // differences mean anything.
    return std::chrono::duration_cast<Days>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

MoveResult PlayMoveInMainWindow() {
    TMain* main = MainForm();
    if (!main) return MoveResult::Leave;
    // mrOk gives EndMove, mrCancel gives Pass, and any other result, such as closing the window,
    // gives Leave.
    const int result = main->PlayMove();
    AlignFormsTo(main);
    if (result == mrOk) return MoveResult::EndMove;
    return result == mrCancel ? MoveResult::Pass : MoveResult::Leave;
}

MoveResult TQtHost::PlayHumanMove(int, int) {
    // Checked here too, so that without a main window the wait screen is neither moved nor
    // reshown.
    if (!MainForm()) return MoveResult::Leave;
    // The wait screen gives the main window its place and hides behind it until the move ends.
    QWidget* waitScreen = Form(FormId::Start);
    // Visibility is taken before the move, so a wait screen that was hidden stays hidden.
    const bool waiting = waitScreen && waitScreen->isVisible();
    if (waiting) MoveFormsTo(waitScreen);
    const MoveResult result = PlayMoveInMainWindow();
    if (waiting) waitScreen->show();
    return result;
}

// Qualified with mv::, because an unqualified name would resolve to this member and call itself.
void TQtHost::ShowLoseScreen(int state) { mv::ShowLoseScreen(state); }

void TQtHost::ShowWinScreen(int state) { mv::ShowWinScreen(state); }

std::optional<std::string> TQtHost::AskSavedGameFile(const std::string& folder) {
    QFileDialog dialog(QApplication::activeWindow(), LanguageText(2020, ""), QString::fromStdString(folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("mvt");
    SetHelpContext(&dialog, HelpContext::kLoadGame);
    const QStringList filters = NameFilters(GetTextRaw(1174, ""));
    // Only when the language text yields filters; otherwise the dialog keeps its own.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    ShowWholeColumns(dialog);
    // Cancelling or an empty selection gives nullopt; otherwise the first selected path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

void TQtHost::SendChatToAll(const std::string& text, uint32_t colour) { Chat().SendAllMessage(text, colour); }

}  // namespace mv
