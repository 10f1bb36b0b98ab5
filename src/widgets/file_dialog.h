#pragma once
// The open and save dialogs of the file-name box: their settings, kept for the
// box's whole life, and the runner that shows them. The runner is Qt's file
// dialog unless replaced (tests answer without opening a window).
#include <QFileDialog>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace mv {

enum class TFileDialogKind { dkOpen, dkSave, dkOpenPicture, dkSavePicture };
enum class TFileEditStyle { fsEdit, fsComboBox };

// The options Qt's dialog can honour; ofHideReadOnly is the default and asks
// for nothing here (there is no read-only check box to hide).
enum TOpenOption : unsigned {
    ofHideReadOnly = 1,
    ofAllowMultiSelect = 2,
    ofOverwritePrompt = 4,
    ofFileMustExist = 8,
    ofNoDereferenceLinks = 16,
    ofForceShowHidden = 32,
};
Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenOptions)

struct TFileDialog {
    TFileDialogKind Kind = TFileDialogKind::dkOpen;
    QString DefaultExt;
    TFileEditStyle FileEditStyle = TFileEditStyle::fsEdit;  // the dialog keeps its own name box
    QString FileName;
    // Pairs of description and masks: "Текст (*.txt)|*.txt;*.log|...".
    QString Filter = QStringLiteral("All files (*.*)|*.*");
    int FilterIndex = 1;  // 1-based
    QString InitialDir;
    QStringList HistoryList;
    QStringList Files;  // every chosen name when several may be chosen
    TOpenOptions Options = ofHideReadOnly;
    QString Title = QStringLiteral("Browse");
};

// Shows the dialog over `owner`; on confirmation stores the chosen names,
// FileName (the first) and FilterIndex, and returns true.
using TFileDialogRunner = std::function<bool(TFileDialog& dialog, QWidget* owner)>;

// Replaces the runner and returns the previous one; an empty runner restores Qt's.
TFileDialogRunner SetFileDialogRunner(TFileDialogRunner runner);
bool ExecuteFileDialog(TFileDialog& dialog, QWidget* owner);

// The filter as Qt's name filters: "description (masks)", with "*.*" read as
// every file (on this system a name need not have a dot).
QStringList QtNameFilters(const QString& filter);

// The file list's columns of Qt's own dialog show their whole texts (sizes,
// types, dates); the names take the room that is left.
void ShowWholeColumns(QFileDialog& window);

}  // namespace mv
