// The ways a move in the main window ends (Next, Pass, leaving the game, the
// close box, the network's stop), the autosave they make, and the two windows
// a move may open: the settings and the charts.
#include <QGuiApplication>

#include "engine/autosave.h"
#include "engine/game_data.h"
#include "engine/saved_game.h"
#include "support/text/language_file.h"
#include "support/text/settings_access.h"
#include "ui/form_registry.h"
#include "ui/game_flags.h"
#include "ui/main/main_form.h"
#include "ui/window_placement.h"
#include "ui/windows/graph_form.h"
#include "ui/windows/preference_form.h"
#include "widgets/file_dialog.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

// Read from the settings file each time: the preferences dialog need not have applied it.
bool ConfirmSaveGame() { return IniReadInteger(Language.get(), "Preferences", "ConfirmSaveGame", 0) != 0; }

}  // namespace

void TMain::NextButtonClick(QObject*) {
    Autosave();
    MoveEndReason = 1;
}

void TMain::PassButtonClick(QObject*) {
    // Only the player's own press with Ctrl and Shift held switches the
    // automatic pass: the modifiers of that press, never the keyboard as it is
    // when the clock passes on its own.
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    if (!autoPassing_ && held.testFlag(Qt::ControlModifier) && held.testFlag(Qt::ShiftModifier)) AutoPass = !AutoPass;
    Autosave();
    MoveEndReason = 2;
}

void TMain::PassButtonKeyPress(QObject*, const QString& key) {
    if (key == "a" || key == "p") PassButton->Click();
}

void TMain::ExtraExitClick(QObject*) { MoveEndReason = 1; }

void TMain::ExitButtonClick(QObject*) {
    if (!AskToLeave(3119, "Вы уверены, что хотите закончить игру?", "Сохранить игру желаете?")) return;
    MoveEndReason = 0;
    SetModalResult(mrAbort);
}

int TMain::FormClose() {
    return AskToLeave(3119, "Вы уверены, что хотите закончить игру?", "Сохранить игру желаете?") ? mrAbort : mrNone;
}

bool TMain::AskToLeave(int questionId, const char* leaveQuestion, const char* saveQuestion) {
    const bool confirmSave = ConfirmSaveGame();
    if (!AskQuestion(GetText(questionId, leaveQuestion))) return false;
    // A league game is saved by nobody; a network client has nothing to save.
    const bool mayBeSaved = !InternetGame && (GameType == kNetServer || GameType == kLocalGame);
    if (confirmSave && mayBeSaved && AskQuestion(GetText(3120, saveQuestion))) SaveButton->Click();
    return true;
}

void TMain::SaveButtonClick(QObject*) {
    if (InternetGame) return;
    PrepareSavesFolder();
    TFileDialog dialog;
    dialog.Kind = TFileDialogKind::dkSave;
    dialog.Title = LanguageText(1585, "");
    dialog.Filter = QString::fromStdString(GetTextRaw(1174, ""));
    dialog.DefaultExt = "mvt";
    dialog.FileName = QString::fromStdString(ProposedSaveName());
    if (!ExecuteFileDialog(dialog, this)) return;
    // A failed save has told the player why; the move goes on either way.
    SaveGame(dialog.FileName.toStdString());
}

void TMain::SettingsButtonClick(QObject*) {
    TPreference* preferences = Preference();
    if (!preferences) return;
    preferences->EnableGameOptions(false);
    preferences->ShowModal();
    SetHelpPanelsActive(ScrollingHelpChecked());
}

void TMain::ShowGraphClick(QObject*) {
    TGraph* charts = Graph();
    if (!charts) return;
    // Over this window, which stays as it is underneath.
    AlignFormsTo(this);
    charts->PrepareActivation();
    charts->ShowModal();
}

}  // namespace mv
