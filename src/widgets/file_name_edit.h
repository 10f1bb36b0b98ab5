#pragma once
// Edit boxes for a file name: the folder button opens a file dialog whose
// choice goes into the box, and files dropped on the box are taken as chosen.
// A name with a blank is shown in double quotes; FileName gives it back bare.
#include <QString>
#include <QStringList>
#include <functional>

#include "widgets/combo_edit.h"
#include "widgets/file_dialog.h"

namespace mv {

// Before the dialog: the name it starts from; after it: the chosen name and
// whether it goes into the box. Either handler may change both.
using TExecOpenDialogEvent = std::function<void(QObject* sender, QString& name, bool& action)>;

class TFileDirEdit : public TCustomComboEdit {
    Q_OBJECT
public:
    explicit TFileDirEdit(QWidget* parent = nullptr);

    // Files dropped on the box are taken only while this is on.
    bool AcceptFiles() const { return acceptFiles_; }
    void SetAcceptFiles(bool accept) { acceptFiles_ = accept; }

    TNotifyEvent OnDropFiles;
    TExecOpenDialogEvent OnBeforeDialog;
    TExecOpenDialogEvent OnAfterDialog;

protected:
    QImage DefaultPicture() const override;
    // One dropped or chosen name.
    virtual void ReceptFileDir(const QString& name) = 0;
    virtual void ClearFileList() {}
    virtual void DoBeforeDialog(QString& name, bool& action);
    virtual void DoAfterDialog(QString& name, bool& action);

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    bool multipleFiles_ = false;

private:
    bool acceptFiles_ = false;
};

class TFilenameEdit : public TFileDirEdit {
    Q_OBJECT
public:
    explicit TFilenameEdit(QWidget* parent = nullptr);

    // The dialog's settings, with the choices of its last run.
    const TFileDialog& Dialog() const { return dialog_; }

    // The text as a name: unchanged when such a file exists, else its first
    // item read as a command line (quotes removed).
    QString FileName() const;
    // Throws EComboEditError for a name no file dialog would take; an empty
    // name clears the box.
    void SetFileName(const QString& name);

    TFileDialogKind DialogKind() const { return dialog_.Kind; }
    void SetDialogKind(TFileDialogKind kind) { dialog_.Kind = kind; }
    TOpenOptions DialogOptions() const { return dialog_.Options; }
    void SetDialogOptions(TOpenOptions options);
    QString DefaultExt() const { return dialog_.DefaultExt; }
    void SetDefaultExt(const QString& ext) { dialog_.DefaultExt = ext; }
    TFileEditStyle FileEditStyle() const { return dialog_.FileEditStyle; }
    void SetFileEditStyle(TFileEditStyle style) { dialog_.FileEditStyle = style; }
    QString Filter() const { return dialog_.Filter; }
    void SetFilter(const QString& filter) { dialog_.Filter = filter; }
    int FilterIndex() const { return dialog_.FilterIndex; }
    void SetFilterIndex(int index) { dialog_.FilterIndex = index; }
    QString InitialDir() const { return dialog_.InitialDir; }
    void SetInitialDir(const QString& folder) { dialog_.InitialDir = folder; }
    QStringList HistoryList() const { return dialog_.HistoryList; }
    void SetHistoryList(const QStringList& names) { dialog_.HistoryList = names; }
    QString DialogTitle() const { return dialog_.Title; }
    void SetDialogTitle(const QString& title) { dialog_.Title = title; }

protected:
    void ButtonClick() override;
    void ReceptFileDir(const QString& name) override;
    void ClearFileList() override { dialog_.Files.clear(); }

private:
    TFileDialog dialog_;
};

// A name with a blank that does not already start with a double quote, in
// double quotes; any other unchanged.
QString QuotedFileName(const QString& name);
// The name as the box reads it (see TFilenameEdit::FileName).
QString ClipFileName(const QString& text);

}  // namespace mv
