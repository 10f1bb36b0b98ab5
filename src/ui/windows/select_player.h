#pragma once
// The player screen of a several-human game: before each human picks his
// territory it calls him to the computer by his number and asks the others
// to look away.
#include "widgets/image_control.h"
#include "widgets/modal_form.h"
#include "widgets/shadow_label.h"
#include "widgets/speed_button.h"

namespace mv {

class TSelectPlayer : public TModalForm {
    Q_OBJECT
public:
    explicit TSelectPlayer(QWidget* parent = nullptr);

    // Each control's objectName is its original name (Image1, MvLabel2, ...).
    TImage* Background;
    TMvLabel* CallTitle;
    TMvLabel* PlayerName;
    TMvSpeedButton* OkButton;

    // Caption, texts and background of the current language; again after every language change.
    void ApplyLanguage();
    // Before each showing: the number of the human called (`CurrentPlayerName`).
    void PrepareShow();
};

}  // namespace mv
