/*
 * Builds the commanders page: four sliders, each with a caption, value, minimum and maximum label,
 * plus a bold price label and a buy button. Every slider change runs BuyMarvoltClick, which
 * rewrites the labels and recomputes the price from the four slider values, coloured by whether
 * the mover's money covers it. BuyButtonClick hands the slider values and an optional name to
 * BuyCommander, reports each refusal through ShowMessage and stops there, and on success may reset
 * the sliders before calling OnBought. The name field is passed in and must already exist, since
 * the constructor places it.
 */
#include "ui/main/commanders_tab.h"

#include "engine/commander_orders.h"
#include "engine/computer_purchases.h"
#include "engine/game_data.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "ui/named_controls.h"
#include "ui/qt_host.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"

namespace mv {

namespace {

// Index of the buy button's picture in IconList.
constexpr int kBuyGlyph = 27;

// Text labels are always vertically centred; only the horizontal alignment varies by caller.
QLabel* AddLabel(QWidget* page, const char* name, const QRect& place, Qt::Alignment alignment) {
    auto* label = new QLabel(page);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

TMvLabel* AddCaption(QWidget* page, const char* name, const QRect& place) {
    auto* label = new TMvLabel(page);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

// The name field's default text, from the language file; BuyButtonClick compares the field against
// it.
std::string DefaultName() { return GetText(1164, "По умолчанию"); }

}  // namespace

TCommandersTab::TCommandersTab(QWidget* page, QLineEdit* editName) : QObject(page), EditName(editName) {
    // Set before any refusal can be shown; a test or the window may replace it afterwards.
    ShowMessage = [](const std::string& text) { ShowMessageBox(text); };
    PurchaseTitle = AddCaption(page, "MvLabel8", QRect(8, 4, 300, 20));
    NameTitle = AddCaption(page, "MvLabel12", QRect(8, 30, 120, 17));
    EditName->setGeometry(8, 48, 150, 21);
    // Each slider row is 60 pixels below the previous one, from 80 to 260; the price row follows
    // at 320.
    AgeSlider = AddSlider(page, "TrackBar2", 80, 15, 60, 5, AgeMin, "Label2", AgeMax, "Label3", AgeValue, "Label10",
                          AgeTitle, "MvLabel9");
    SkillSlider = AddSlider(page, "TrackBar3", 140, 1, 30, 3, SkillMin, "Label6", SkillMax, "Label7", SkillValue,
                            "Label11", SkillTitle, "MvLabel10");
    MarkSlider = AddSlider(page, "TrackBar4", 200, 2, 5, 1, MarkMin, "Label8", MarkMax, "Label9", MarkValue, "Label12",
                           MarkTitle, "MvLabel11");
    SpeedSlider = AddSlider(page, "TrackBar8", 260, 1, 100, 1, SpeedMin, "Label94", SpeedMax, "Label95", SpeedValue,
                            "Label96", SpeedTitle, "MvLabel6");
    PriceTitle = AddCaption(page, "MvLabel13", QRect(8, 320, 120, 17));
    Price = AddLabel(page, "Label13", QRect(130, 320, 160, 17), Qt::AlignLeft);
    QFont bold = Price->font();
    bold.setBold(true);
    Price->setFont(bold);
    BuyButton = MakeButton(page, "SpeedButton5", {300, 314, 120, 28});
    BuyButton->OnClick = [this](QObject*) { BuyButtonClick(); };
}

// A row takes two lines: the caption and current value at `top`, then the minimum label, slider
// and maximum label 20 pixels lower. The label pointers are returned through references so the
// constructor fills its members in one call.
QSlider* TCommandersTab::AddSlider(QWidget* page, const char* name, int top, int minimum, int maximum, int tick,
                                   QLabel*& minLabel, const char* minName, QLabel*& maxLabel, const char* maxName,
                                   QLabel*& valueLabel, const char* valueName, TMvLabel*& caption,
                                   const char* captionName) {
    caption = AddCaption(page, captionName, QRect(8, top, 120, 17));
    valueLabel = AddLabel(page, valueName, QRect(130, top, 60, 17), Qt::AlignLeft);
    minLabel = AddLabel(page, minName, QRect(8, top + 20, 30, 24), Qt::AlignRight);
    auto* slider = new QSlider(Qt::Horizontal, page);
    slider->setObjectName(name);
    slider->setGeometry(42, top + 20, 300, 24);
    slider->setRange(minimum, maximum);
    slider->setTickInterval(tick);
    slider->setTickPosition(QSlider::TicksBelow);
    maxLabel = AddLabel(page, maxName, QRect(346, top + 20, 30, 24), Qt::AlignLeft);
    // Connected only after setRange. For the age slider the range 15..60 moves the value from 0 to
    // 15, which emits valueChanged; an earlier connection would run BuyMarvoltClick before the
    // later sliders are assigned.
    connect(slider, &QSlider::valueChanged, this, [this] { BuyMarvoltClick(); });
    return slider;
}

void TCommandersTab::ApplyLanguage() {
    const std::pair<TMvLabel*, int> captions[] = {{PurchaseTitle, 1575}, {NameTitle, 1576},  {PriceTitle, 1577},
                                                  {AgeTitle, 1579},      {SkillTitle, 1580}, {MarkTitle, 1581},
                                                  {SpeedTitle, 1582}};
    // An empty fallback leaves the caption blank when the language has no text for the id.
    for (const auto& [label, id] : captions) label->SetCaption(LanguageText(id, ""));
    BuyButton->SetCaption(LanguageText(1578, ""));
}

void TCommandersTab::AssignGlyphs() {
    // Without an icon list the button keeps no glyph.
    if (IconList) IconList->LoadBitmap(BuyButton->Glyph(), kBuyGlyph);
}

void TCommandersTab::BuyMarvoltClick() {
    const struct {
        QSlider* slider;
        QLabel *min, *max, *value;
    } rows[] = {{AgeSlider, AgeMin, AgeMax, AgeValue},
                {SkillSlider, SkillMin, SkillMax, SkillValue},
                {MarkSlider, MarkMin, MarkMax, MarkValue},
                {SpeedSlider, SpeedMin, SpeedMax, SpeedValue}};
    // The minimum and maximum labels are rewritten on every change, not only at creation.
    for (const auto& row : rows) {
        row.min->setText(QString::number(row.slider->minimum()));
        row.max->setText(QString::number(row.slider->maximum()));
        row.value->setText(QString::number(row.slider->value()));
    }
    // The price comes from the engine from all four values at once, so moving any one slider
    // reprices the whole commander.
    const int64_t price =
        MarvoltPrice(AgeSlider->value(), SkillSlider->value(), MarkSlider->value(), SpeedSlider->value());
    Price->setText(QString::fromStdString(Format("%d $", {price})));
    // Olive when the mover can pay, red when not.
    Price->setStyleSheet(price <= mGos[CurrentState].Money ? "color: #808000" : "color: #ff0000");
}

void TCommandersTab::BuyButtonClick() {
    // The name is left empty unless the player typed something other than the default.
    CommanderPurchase purchase{AgeSlider->value(), SkillSlider->value(), MarkSlider->value(), SpeedSlider->value(), {}};
    const std::string name = EditName->text().toStdString();
    // The field's own placeholder keeps the slot's ready-made name.
    if (name != DefaultName()) purchase.name = name;
    const PurchaseResult result = BuyCommander(CurrentState, purchase);
    // Every refusal returns before the slider reset and before OnBought, so the choice stays on
    // screen for the player to adjust.
    switch (result.refusal) {
        case PurchaseRefusal::TooMany:
            ShowMessage(Format(GetText(3118, "Максимальное количество марволтов: %d"), {int64_t{kMaxCommanders}}));
            return;
        case PurchaseRefusal::TooFewFronts:
            ShowMessage(GetText(3117,
                                "Для малого числа фронтов, Вы хотите иметь много марволтов\r"
                                "Нет уж! Либо увеличивайте число границ, либо обходитесь чем есть!"));
            return;
        case PurchaseRefusal::TooExpensive:
            ShowMessage(GetText(3116, "У Вас недостаточно денег для покупки"));
            return;
        case PurchaseRefusal::NoFreeSlot:
            // Id 0 with its own fallback text, unlike the other refusals.
            ShowMessage(GetText(0, "Все марволты уже забиты, не могу купить"));
            return;
        case PurchaseRefusal::None:
            break;
    }
    // Players sharing the computer should not see each other's choice.
    if (HumanCount > 1 && GameType == kLocalGame && !InternetGame) {
        // setValue emits valueChanged whenever the value moves, so each reset also reprices
        // through BuyMarvoltClick.
        for (QSlider* slider : {AgeSlider, SkillSlider, MarkSlider, SpeedSlider}) slider->setValue(slider->minimum());
    }
    // Optional; the tab works without a listener.
    if (OnBought) OnBought();
}

}  // namespace mv
