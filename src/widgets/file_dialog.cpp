/*
 * Shows file dialogs through a runner held in a single function-local static. The default runner,
 * RunQtDialog, copies the TFileDialog settings into a QFileDialog, runs it modally and copies the
 * choice back. QtNameFilters turns the pipe-separated filter into Qt's name filters, and the
 * 1-based FilterIndex indexes that list in both directions.
 */
#include "widgets/file_dialog.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeView>

namespace mv {
namespace {

bool IsSave(TFileDialogKind kind) { return kind == TFileDialogKind::dkSave || kind == TFileDialogKind::dkSavePicture; }

bool RunQtDialog(TFileDialog& dialog, QWidget* owner) {
    QFileDialog window(owner, dialog.Title, dialog.InitialDir);
    const bool save = IsSave(dialog.Kind);
    window.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save dialogs take any name. Open dialogs take several existing files with multi-select, one
    // existing file with ofFileMustExist, and otherwise any name.
    window.setFileMode(save                                          ? QFileDialog::AnyFile
                       : dialog.Options.testFlag(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                       : dialog.Options.testFlag(ofFileMustExist)    ? QFileDialog::ExistingFile
                                                                     : QFileDialog::AnyFile);
    window.setOption(QFileDialog::DontConfirmOverwrite, !dialog.Options.testFlag(ofOverwritePrompt));
    window.setOption(QFileDialog::DontResolveSymlinks, dialog.Options.testFlag(ofNoDereferenceLinks));
    if (dialog.Options.testFlag(ofForceShowHidden)) window.setFilter(window.filter() | QDir::Hidden);
    const QStringList filters = QtNameFilters(dialog.Filter);
    window.setNameFilters(filters);
    // An index outside 1 to the filter count leaves Qt's default filter selected.
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
        window.selectNameFilter(filters[dialog.FilterIndex - 1]);
    window.setDefaultSuffix(dialog.DefaultExt);
    window.setHistory(dialog.HistoryList);
    if (!dialog.FileName.isEmpty()) window.selectFile(dialog.FileName);
    ShowWholeColumns(window);
    // On cancel, or on confirmation with no file, the fields of dialog are not written to.
    if (window.exec() != QDialog::Accepted || window.selectedFiles().isEmpty()) return false;
    dialog.Files = window.selectedFiles();
    dialog.FileName = dialog.Files.first();
    // If the selected filter is not in the list, FilterIndex keeps its old value.
    if (const qsizetype chosen = filters.indexOf(window.selectedNameFilter()); chosen >= 0)
        dialog.FilterIndex = static_cast<int>(chosen) + 1;
    return true;
}

}  // namespace

void ShowWholeColumns(QFileDialog& window) {
    auto* list = window.findChild<QTreeView*>();
    if (!list) return;  // the system's own dialog lays itself out
    // The sizes, types and dates as wide as they need; the names take the rest.
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

namespace {

TFileDialogRunner& Runner() {
    static TFileDialogRunner runner = RunQtDialog;
    return runner;
}

}  // namespace

TFileDialogRunner SetFileDialogRunner(TFileDialogRunner runner) {
    TFileDialogRunner previous = std::move(Runner());
    // An empty runner puts RunQtDialog back, so the static never holds an empty function.
    Runner() = runner ? std::move(runner) : TFileDialogRunner(RunQtDialog);
    return previous;
}

bool ExecuteFileDialog(TFileDialog& dialog, QWidget* owner) { return Runner()(dialog, owner); }

QStringList QtNameFilters(const QString& filter) {
    static const QRegularExpression trailingMasks(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs of description and masks, and an odd last part with no masks is
    // dropped. Example: "Text (*.txt)|*.txt;*.*" gives "Text (*.txt *)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        // Empty items between semicolons are skipped, and a part with no masks at all matches
        // every file.
        for (const QString& mask : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            masks << (mask.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : mask.trimmed());
        if (masks.isEmpty()) masks << QStringLiteral("*");
        QString description = parts[i];
        // The description's own trailing parenthesised masks are removed, so the masks appear only
        // once, built from the mask part.
        description.remove(trailingMasks);
        filters << description + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

}  // namespace mv
