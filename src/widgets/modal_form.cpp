#include "widgets/modal_form.h"

#include <QEventLoop>
#include <QTimer>

namespace mv {

TModalForm::TModalForm(QWidget* parent) : QDialog(parent) {}

void TModalForm::SetModalResult(int result) {
    modalResult_ = result;
    if (result == mrNone || !inModalLoop_ || endPending_) return;
    // Ending inside the handler that set the result would leave the rest of that
    // handler running on a closed form, and ending before exec() runs hangs it.
    endPending_ = true;
    QTimer::singleShot(0, this, [this] {
        endPending_ = false;
        if (inModalLoop_ && modalResult_ != mrNone) done(modalResult_);
    });
}

int TModalForm::ShowModal() {
    modalResult_ = mrNone;
    inModalLoop_ = true;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    loop_ = &loop;
    const int result = loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
    inModalLoop_ = false;
    modalResult_ = result;
    return result;
}

void TModalForm::done(int result) {
    QDialog::done(result);
    if (loop_) loop_->exit(result);
}

void TModalForm::reject() {
    if (inModalLoop_) {
        modalResult_ = closeResult_;
        done(closeResult_);
    } else {
        QDialog::reject();
    }
}

void SetParentFormModalResult(QWidget* control, int result) {
    if (auto* form = control ? qobject_cast<TModalForm*>(control->window()) : nullptr) form->SetModalResult(result);
}

}  // namespace mv
