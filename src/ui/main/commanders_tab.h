#pragma once
// The commanders tab of the main window: four sliders choose a commander's
// age, skill, mark and speed, the price follows them, and the buy button hires
// him into the mover's first free slot. The purchase rules are the engine's.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <functional>
#include <string>

#include "widgets/shadow_label.h"
#include "widgets/speed_button.h"

namespace mv {

class TCommandersTab : public QObject {
    Q_OBJECT
public:
    // Builds the tab's controls on `page`; the name field belongs to the window.
    TCommandersTab(QWidget* page, QLineEdit* editName);

    // Each control's objectName is its original name (TrackBar2, Label10, ...).
    QSlider* AgeSlider;
    QSlider* SkillSlider;
    QSlider* MarkSlider;
    QSlider* SpeedSlider;
    QLabel *AgeMin, *AgeMax, *AgeValue;
    QLabel *SkillMin, *SkillMax, *SkillValue;
    QLabel *MarkMin, *MarkMax, *MarkValue;
    QLabel *SpeedMin, *SpeedMax, *SpeedValue;
    TMvLabel *PurchaseTitle, *NameTitle, *PriceTitle, *AgeTitle, *SkillTitle, *MarkTitle, *SpeedTitle;
    QLabel* Price;
    TMvSpeedButton* BuyButton;
    QLineEdit* EditName;

    // A refusal's text; a message box unless replaced (tests read it instead).
    std::function<void(const std::string& text)> ShowMessage;
    // After a purchase: the window opens the borders tab with the new commander.
    std::function<void()> OnBought;

    // What the window calls when the tab opens: the purchase panel.
    void Refresh() { BuyMarvoltClick(); }
    void ApplyLanguage();
    void AssignGlyphs();

    void BuyMarvoltClick();
    void BuyButtonClick();

private:
    QSlider* AddSlider(QWidget* page, const char* name, int top, int minimum, int maximum, int tick, QLabel*& minLabel,
                       const char* minName, QLabel*& maxLabel, const char* maxName, QLabel*& valueLabel,
                       const char* valueName, TMvLabel*& caption, const char* captionName);
};

}  // namespace mv
