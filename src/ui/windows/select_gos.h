#pragma once
// The territory choice: the new map, on which the choosing human clicks a
// state, names himself and confirms, or rejects the whole map. It only shows
// and answers; the engine writes the choice into the game data.
#include <QLabel>
#include <QLineEdit>
#include <cstdint>
#include <string>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "support/one_based_array.h"
#include "widgets/bevel_control.h"
#include "widgets/image_control.h"
#include "widgets/modal_form.h"
#include "widgets/shadow_label.h"
#include "widgets/shape_control.h"
#include "widgets/speed_button.h"

namespace mv {

// The longest player name a state record holds, in Windows-1251 characters.
inline constexpr int kPlayerNameLength = 13;
inline constexpr int kDefaultPlayerNameCount = 10;

class TSelectGos : public TModalForm {
    Q_OBJECT
public:
    explicit TSelectGos(QWidget* parent = nullptr);

    // Each control's objectName is its original name (Image2, MvLabel1, ...).
    TImage* Background;
    TBevel* MapBevel;
    TShape* MapFrame;
    TImage* MapPicture;
    TShape* ColourBarAbove;
    TShape* ColourBarBelow;
    TMvLabel* StateName;
    TMvLabel* StateSize;
    TMvLabel* Prompt;
    QLabel* NameTitle;
    TShape* NameFrame;
    QLineEdit* NameEdit;
    TMvSpeedButton* ConfirmButton;
    TMvSpeedButton* RejectButton;

    // The state last clicked (0 before any click).
    uint8_t SelectedState = 0;
    // 1: the state was found taken when this human tried to confirm it.
    OneBasedArray<uint8_t, kMaxStates> TakenMarks{};
    // The names proposed to the choosing human, from the language.
    OneBasedArray<std::string, kDefaultPlayerNameCount> DefaultPlayerNames;

    // Caption, texts and proposed names of the current language; again after every language change.
    void ApplyLanguage();
    // Draws the current map; pressed before the dialog is shown.
    void Button1Click();
    // Before each human's choice: nothing picked, proposed name number `suggestedName` (1..10).
    void PrepareChoice(int suggestedName);
    // The dialog's answer once it has closed: the confirmed state and name, or
    // a rejection when the map was refused or the dialog closed without a pick.
    const TerritoryChoice& Answer() const { return answer_; }

    void MapPictureMouseUp(QObject* sender, const QMouseEvent& event);
    void ConfirmButtonClick(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    TerritoryChoice answer_;
    // A press began on the map since the choice opened. A release alone, or the
    // second click of a double click on the window shown before (the hot-seat
    // player screen's button lies over the map's foot), picks nothing: it would
    // show a state the choosing human never clicked.
    bool mapPressed_ = false;
};

}  // namespace mv
