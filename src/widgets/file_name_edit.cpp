/*
 * Implements the file-name boxes. ClipFileName and QuotedFileName convert between the box text and
 * a bare name, and drops and dialog choices arrive through ReceptFileDir. With multiple files
 * allowed, dialog_.Files collects the dropped names, and the first one also becomes the box text.
 * ClearFileList empties the list when a drop starts, a name is set, or multi-select is turned off.
 * ButtonClick runs the dialog in dialog_ between OnBeforeDialog and OnAfterDialog, and either
 * handler can keep the text from changing.
 */
#include "widgets/file_name_edit.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "support/text/command_line.h"
#include "support/text/file_names.h"
#include "widgets/combo_edit_images.h"

namespace mv {
namespace {

bool FileExists(const QString& name) {
    if (name.isEmpty()) return false;
    std::error_code ec;
    const std::filesystem::path path(name.toStdString());
    // A folder does not count as a file, and a filesystem error counts as a missing file, because
    // the error_code overloads report failure as false.
    return std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec);
}

// The folder part keeps its closing "/"; without one there is none.
QString FolderOf(const QString& name) { return name.left(name.lastIndexOf(QLatin1Char('/')) + 1); }
// Example: "/a/b.txt" gives folder "/a/" and file part "b.txt". A name with no "/" gives an empty
// folder and the whole name as the file part.
QString FilePartOf(const QString& name) { return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1); }

bool Valid(const QString& name) { return ValidFileName(name.toStdString()); }

// Only local-file URLs are collected. A drop with none of them is handled by the edit as ordinary
// text.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

}  // namespace

QString QuotedFileName(const QString& name) {
    // Example: my file.txt becomes "my file.txt" in quotes, while a name without a blank, or one
    // that already starts with a quote, is returned as it is.
    if (!name.contains(QLatin1Char(' ')) || name.startsWith(QLatin1Char('"'))) return name;
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString ClipFileName(const QString& text) {
    if (FileExists(text)) return text;
    // Only a quoted name has a rest to cut off; an unquoted one is the name
    // whole, inner blanks and all, whether or not its file exists yet.
    if (!text.trimmed().startsWith(QLatin1Char('"'))) return text.trimmed();
    return QString::fromStdString(SplitCommandLine(text.toStdString()).programName);
}

TFileDirEdit::TFileDirEdit(QWidget* parent) : TCustomComboEdit(parent) { SetGlyphKind(TGlyphKind::gkDefault); }

QImage TFileDirEdit::DefaultPicture() const {
    static const QImage folder = FolderPicture();
    return folder;
}

void TFileDirEdit::DoBeforeDialog(QString& name, bool& action) {
    if (OnBeforeDialog) OnBeforeDialog(this, name, action);
}

void TFileDirEdit::DoAfterDialog(QString& name, bool& action) {
    if (OnAfterDialog) OnAfterDialog(this, name, action);
}

// Dragged files are ours to take or refuse; dragged text is the edit's.
void TFileDirEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty()) return TCustomComboEdit::dragEnterEvent(event);
    // When files are not accepted, the drag is ignored, so the box offers no drop.
    acceptFiles_ ? event->acceptProposedAction() : event->ignore();
}

void TFileDirEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty()) return TCustomComboEdit::dragMoveEvent(event);
    acceptFiles_ ? event->acceptProposedAction() : event->ignore();
}

void TFileDirEdit::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty()) return TCustomComboEdit::dropEvent(event);
    if (!acceptFiles_) return event->ignore();
    event->acceptProposedAction();
    // Each drop replaces the list. Without multiple files only the first dropped name is taken,
    // and OnDropFiles fires after the names are received.
    ClearFileList();
    for (const QString& name : files) {
        ReceptFileDir(name);
        if (!multipleFiles_) break;
    }
    Fire(OnDropFiles, this);
}

TFilenameEdit::TFilenameEdit(QWidget* parent) : TFileDirEdit(parent) {}

QString TFilenameEdit::FileName() const { return ClipFileName(text()); }

void TFilenameEdit::SetFileName(const QString& name) {
    // The check runs on the clipped name, so a quoted name is validated without its quotes. If it
    // throws, the box is left unchanged.
    if (!name.isEmpty() && !Valid(ClipFileName(name)))
        throw EComboEditError("Invalid file name - " + name.toStdString());
    setText(QuotedFileName(name));
    ClearFileList();
}

void TFilenameEdit::SetDialogOptions(TOpenOptions options) {
    if (dialog_.Options == options) return;
    dialog_.Options = options;
    // Turning multi-select off drops names collected by earlier drops.
    multipleFiles_ = options.testFlag(ofAllowMultiSelect);
    if (!multipleFiles_) ClearFileList();
}

void TFilenameEdit::ReceptFileDir(const QString& name) {
    if (!multipleFiles_) return SetFileName(name);
    // SetFileName clears the list before the first name is appended, so the list starts with the
    // name shown in the box.
    if (dialog_.Files.isEmpty()) SetFileName(name);
    dialog_.Files << name;
}

void TFilenameEdit::ButtonClick() {
    TFileDirEdit::ButtonClick();
    QString name = FileName();
    bool action = true;
    DoBeforeDialog(name, action);
    if (!action) return;
    // The dialog opens in the named folder, with the name's file part when it has a usable one.
    if (Valid(name)) {
        const QString folder = FolderOf(name);
        // If the folder does not exist, InitialDir keeps its previous value.
        if (DirExists(folder.toStdString())) dialog_.InitialDir = folder;
        const QString filePart = FilePartOf(name);
        // A name ending in "/" or with an invalid file part opens the dialog with no file
        // preselected.
        if (filePart.isEmpty() || !Valid(filePart)) name.clear();
        dialog_.FileName = name;
    }
    const bool confirmed = ExecuteFileDialog(dialog_, this);
    if (confirmed) name = dialog_.FileName;
    // Focus returns to the box after the modal dialog, but only when the box can take it.
    if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible()) setFocus(Qt::OtherFocusReason);
    // OnAfterDialog starts from whether the dialog was confirmed, so a handler can accept a
    // cancelled dialog or refuse a choice. On cancel, name is still the one passed to the dialog.
    action = confirmed;
    DoAfterDialog(name, action);
    if (!action) return;
    setText(QuotedFileName(name));
    // The next dialog opens in the folder of dialog_.FileName.
    dialog_.InitialDir = FolderOf(dialog_.FileName);
}

}  // namespace mv
