#pragma once
// The your-move screen: before each human's move it names the player and the
// year and, in a hot-seat game, how long each player has played so far.
#include <QLabel>
#include <QTableWidget>
#include <string>

#include "widgets/image_control.h"
#include "widgets/modal_form.h"
#include "widgets/shadow_label.h"
#include "widgets/speed_button.h"

namespace mv {

class TSelectMan : public TModalForm {
    Q_OBJECT
public:
    explicit TSelectMan(QWidget* parent = nullptr);

    // Each control's objectName is its original name (Image1, Label97, ...).
    TImage* Background;
    TMvLabel* PlayerName;
    TMvLabel* YourMoveTitle;
    QLabel* YearTitle;
    QLabel* YearValue;
    QLabel* TimeTitle;
    QTableWidget* TimeTable;
    TMvSpeedButton* OkButton;

    // Caption and texts of the current language; again after every language change.
    void ApplyLanguage();
    // Before each showing: the moving player, the year and the time table.
    void PrepareShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void FillTimeTable();
};

// A play time in days as the table shows it: its time-of-day part, "H:MM:SS".
// Times of a day or more wrap around; a time that is no number shows "0:00:00".
std::string MoveTimeText(double days);

}  // namespace mv
