#pragma once
// Asks for the name of a new league game: modal result 1 with a name the
// league accepts, 2 when cancelled.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "widgets/modal_form.h"

namespace mv {

class TInternetCreateGame : public TModalForm {
    Q_OBJECT
public:
    explicit TInternetCreateGame(QWidget* parent = nullptr);

    QLabel* NameTitle;
    QLineEdit* EditName;
    QPushButton* ButCreate;
    QPushButton* ButCancel;

    void FormShow();
    void ButCreateClick();
    void ButCancelClick();

    std::function<void(const std::string& text)> ShowMessage;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace mv
