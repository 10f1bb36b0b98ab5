#pragma once
// Forms shown modally and the result that ends them. Setting a non-zero result
// while the form runs modally ends it once the current event has been handled,
// as pressing a button with a modal result does; setting it while the form is
// hidden only stores it (buttons are pressed from code on hidden forms too),
// and the next ShowModal starts from 0. The close box and Esc end the form
// with CloseResult().
#include <QDialog>

class QEventLoop;

namespace mv {

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

class TModalForm : public QDialog {
    Q_OBJECT
public:
    explicit TModalForm(QWidget* parent = nullptr);

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // Runs the form modally and returns its modal result.
    int ShowModal();
    bool InModalLoop() const { return inModalLoop_; }

    int CloseResult() const { return closeResult_; }
    void SetCloseResult(int result) { closeResult_ = result; }

    void reject() override;
    void done(int result) override;

private:
    // Our own loop rather than QDialog::exec(): hiding a form must not end its
    // modal loop, since a form hidden behind the next window (the new-game window
    // behind the territory choice) comes back and goes on.
    QEventLoop* loop_ = nullptr;
    int modalResult_ = mrNone;
    int closeResult_ = mrCancel;
    bool inModalLoop_ = false;
    bool endPending_ = false;
};

// The modal result of the form that holds `control`, when that is a TModalForm.
void SetParentFormModalResult(QWidget* control, int result);

}  // namespace mv
