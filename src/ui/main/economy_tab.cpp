/*
 * Builds the economy page as a child widget over the whole page: a column of resource captions and
 * values, and seven order panels created from the name tables in enum order. Refresh writes the
 * mover's record and the engine's forecast into the labels, then gives every slider a new range
 * through SetSlider, which puts it back to 0 and redraws its amounts. Moving a slider runs
 * ShowAmount. Pressing the OK area colours it, and releasing it runs OrderByOkArea, which clicks
 * the hidden button or calls Perform directly. Perform calls the engine and then refreshes the
 * whole tab. The three On… callbacks are optional, but AskQuestion and ShowMessage are called
 * unchecked and must stay set.
 */
#include "ui/main/economy_tab.h"

#include <QMessageBox>
#include <QMouseEvent>

#include "engine/game_data.h"
#include "engine/state_helpers.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/program_info.h"
#include "ui/qt_host.h"
#include "widgets/language_texts.h"

namespace mv {

namespace {

constexpr TColor kOkColour = 0xBBE3F7;
constexpr TColor kOkPressedColour = 0x008000;
constexpr TColor kAffordableColour = 0x008080;
// Panel i sits at 2 + 56·i; with height 52 the panels keep 4-pixel gaps, and the seventh reaches
// 338 + 52 = 390.
constexpr int kPanelLeft = 224;
constexpr int kPanelWidth = 404;
constexpr int kPanelHeight = 52;
constexpr int kPanelPitch = 56;

// A caption and the value beside it; the captions take their texts from the language.
using ValueField = QLabel* TEconomyTab::TResourceValues::*;
// A row with no value field is a heading: its caption is bold and it gets no value label.
struct ResourceRow {
    const char* caption;
    const char* valueName;  // none for a heading
    ValueField value;
    int top;
};
using V = TEconomyTab::TResourceValues;
// ApplyLanguage numbers the captions in this order from 1529, so the sixteen rows take ids 1529 to
// 1544; reordering rows changes which text each caption shows.
constexpr ResourceRow kResourceRows[] = {
    {"Label87", nullptr, nullptr, 4},
    {"Label14", "Label20", &V::Population, 22},
    {"Label15", "Label23", &V::Peasants, 38},
    {"Label16", "Label24", &V::Scientists, 54},
    {"Label17", "Label25", &V::Soldiers, 70},
    {"Label18", "Label21", &V::Territory, 86},
    {"Label19", "Label22", &V::MaxPopulation, 102},
    {"Label39", "Label40", &V::Money, 118},
    {"Label102", "Label103", &V::Grain, 134},
    {"Label88", nullptr, nullptr, 158},
    {"Label85", "Label86", &V::NextGrain, 176},
    {"Label89", "Label90", &V::Growth, 192},
    {"Label117", nullptr, nullptr, 214},
    {"Label118", "Label119", &V::ScienceCost, 232},
    {"Label120", "Label121", &V::ArmyCost, 248},
    {"Label122", "Label123", &V::Balance, 270},
};

// One entry per Order value, in enum order. A null button means OrderByOkArea calls Perform
// directly (the dismissal panels). A null value means the panel has no ValueLabel. A moreButton
// exists only on the two training panels.
struct OrderNames {
    const char *panel, *title, *trackBar, *minLabel, *maxLabel, *amount, *value, *shape, *staticText, *maxButton,
        *button, *moreButton;
};
constexpr OrderNames kOrderNames[TEconomyTab::kOrderCount] = {
    {"Panel14", "Label132", "TrackBar11", "Label104", "Label105", "Label124", "Label106", "Shape28", "StaticText7",
     "MvLabel7", "Button5", nullptr},
    {"Panel15", "Label133", "TrackBar5", "Label26", "Label27", "Label126", "Label28", "Shape26", "StaticText5",
     "MvLabel14", "Button7", nullptr},
    {"Panel16", "Label134", "TrackBar6", "Label29", "Label30", "Label31", "Label33", "Shape24", "StaticText3",
     "MvLabel2", "Button8", "SpeedButton1"},
    {"Panel17", "Label135", "TrackBar7", "Label34", "Label35", "Label36", "Label38", "Shape25", "StaticText4",
     "MvLabel15", "Button9", "SpeedButton2"},
    {"Panel18", "Label136", "TrackBar9", "Label107", "Label108", "Label109", nullptr, "Shape18", "StaticText1",
     "MvLabel16", nullptr, nullptr},
    {"Panel19", "Label137", "TrackBar10", "Label112", "Label113", "Label114", nullptr, "Shape23", "StaticText2",
     "MvLabel17", nullptr, nullptr},
    {"Panel20", "Label138", "TrackBar12", "Label32", "Label37", "Label115", "Label110", "Shape27", "StaticText6",
     "MvLabel18", "Button10", nullptr},
};

QString Number(int64_t value) { return QString::number(value); }
QString Money(int64_t value) { return Number(value) + " $"; }
// The unit comes from the language file, with a built-in fallback.
QString Area(int64_t value) { return Number(value) + " " + LanguageText(1165, "кв.км"); }
QString People(int64_t value) { return Number(value) + " " + LanguageText(1166, "чел."); }

// Every order other than the two scientist orders maps to soldiers. The result only matters for
// training, dismissal and SetAffordable.
TrainedRole RoleOf(TEconomyTab::Order order) {
    return order == TEconomyTab::kTrainScientists || order == TEconomyTab::kDismissScientists ? TrainedRole::Scientists
                                                                                              : TrainedRole::Soldiers;
}

// Read afresh on each call, so it follows CurrentState when the mover changes.
TGos& Mover() { return mGos[CurrentState]; }

}  // namespace

TEconomyTab::TEconomyTab(QWidget* page) : QWidget(page) {
    setObjectName("EconomyTab");
    setGeometry(page->rect());
    CreateResources();
    CreateOrderPanels();
    // Parented to the tab, so the box opens over it; the window may replace it.
    AskQuestion = [this](const std::string& question) {
        QMessageBox box(QMessageBox::Question, QString::fromStdString(ProgramTitle()), QString::fromStdString(question),
                        QMessageBox::Yes | QMessageBox::No, this);
        return box.exec() == QMessageBox::Yes;
    };
    ShowMessage = [](const std::string& text) { ShowMessageBox(text); };
    // Runs last because it writes into the panels and GrainUsedTitle created above.
    ApplyLanguage();
}

QLabel* TEconomyTab::AddLabel(QWidget* parent, const char* name, QRect place, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(PixelFont(11, bold));
    return label;
}

void TEconomyTab::CreateResources() {
    for (const ResourceRow& row : kResourceRows) {
        AddLabel(this, row.caption, QRect(8, row.top, 130, 16), row.value == nullptr);
        if (!row.value) continue;
        QLabel* value = AddLabel(this, row.valueName, QRect(140, row.top, 76, 16));
        value->setAlignment(Qt::AlignRight);
        // The pointer-to-member stores the label into the matching TResourceValues field named by
        // the row.
        values_.*row.value = value;
    }
}

void TEconomyTab::CreateOrderPanels() {
    for (int i = 0; i < kOrderCount; ++i) {
        const OrderNames& names = kOrderNames[i];
        TOrderPanel& p = panels_[i];
        p.Panel = new TCustomPanel(this);
        p.Panel->setObjectName(names.panel);
        p.Panel->setGeometry(kPanelLeft, 2 + i * kPanelPitch, kPanelWidth, kPanelHeight);
        p.Panel->SetBevelOuter(TBevelCut::bvLowered);
        p.Title = AddLabel(p.Panel, names.title, QRect(6, 2, 196, 16), true);
        p.TrackBar = new QSlider(Qt::Horizontal, p.Panel);
        p.TrackBar->setObjectName(names.trackBar);
        p.TrackBar->setGeometry(4, 18, 220, 20);
        p.MinLabel = AddLabel(p.Panel, names.minLabel, QRect(6, 36, 80, 14));
        p.MaxLabel = AddLabel(p.Panel, names.maxLabel, QRect(144, 36, 80, 14));
        p.MaxLabel->setAlignment(Qt::AlignRight);
        p.AmountLabel = AddLabel(p.Panel, names.amount, QRect(230, 4, 100, 16));
        // On the sowing panel the value label drops to 34, because GrainUsedTitle occupies y 20 in
        // that column.
        if (names.value) p.ValueLabel = AddLabel(p.Panel, names.value, QRect(230, i == kSow ? 34 : 26, 100, 16));
        p.Shape = new TShape(p.Panel);
        p.Shape->setObjectName(names.shape);
        p.Shape->setGeometry(326, 8, 36, 36);
        p.Shape->SetBrushColor(kOkColour);
        // The "OK" text covers the shape exactly, so a click lands on either one; both are
        // filtered below.
        p.StaticText = AddLabel(p.Panel, names.staticText, p.Shape->geometry(), true);
        p.StaticText->setText("OK");
        p.StaticText->setAlignment(Qt::AlignCenter);
        p.MaxButton = new TMvLabel(p.Panel);
        p.MaxButton->setObjectName(names.maxButton);
        p.MaxButton->move(368, 18);
        p.MaxButton->SetTransparent(true);
        p.MaxButton->SetCaption("MAX");
        if (names.button) {
            p.Button = new TMvSpeedButton(p.Panel);
            p.Button->setObjectName(names.button);
            // Never shown: OrderByOkArea calls its Click, which reaches Perform through this
            // handler.
            p.Button->hide();
            p.Button->OnClick = [this, i](QObject*) { Perform(static_cast<Order>(i)); };
        }
        if (names.moreButton) {
            p.MoreButton = new TMvSpeedButton(p.Panel);
            p.MoreButton->setObjectName(names.moreButton);
            p.MoreButton->setGeometry(206, 1, 18, 18);
            p.MoreButton->SetCaption(">");
            p.MoreButton->OnClick = [this, i](QObject*) { SetAffordable(static_cast<Order>(i)); };
        }
        connect(p.TrackBar, &QSlider::valueChanged, this, [this, i] { ShowAmount(static_cast<Order>(i)); });
        // Setting the maximum emits valueChanged when the value moves, so the amounts redraw
        // through ShowAmount.
        p.MaxButton->OnClick = [this, i](QObject*) { panels_[i].TrackBar->setValue(panels_[i].TrackBar->maximum()); };
        // The MAX label's click comes before its release, so the release orders
        // the maximum; the purchase panel's MAX only moves the slider.
        if (i != kBuy) {
            p.MaxButton->OnMouseDown = [this, i](QObject*, const QMouseEvent& mouse) {
                if (mouse.button() == Qt::LeftButton) SetOkPressed(static_cast<Order>(i), true);
            };
            p.MaxButton->OnMouseUp = [this, i](QObject*, const QMouseEvent& mouse) {
                if (mouse.button() == Qt::LeftButton) OrderByOkArea(static_cast<Order>(i));
            };
        }
        p.Shape->installEventFilter(this);
        p.StaticText->installEventFilter(this);
    }
    // Created after the loop because it belongs to the sowing panel, which must exist first.
    GrainUsedTitle = AddLabel(panels_[kSow].Panel, "Label125", QRect(230, 20, 100, 14));
}

void TEconomyTab::ApplyLanguage() {
    auto text = [](int id) { return LanguageText(id, ""); };
    GrainUsedTitle->setText(text(1514));
    for (int i = 0; i < kOrderCount; ++i) {
        // Titles use ids 1515–1521 and tooltips 1522–1528, in Order sequence; the resource
        // captions continue from 1529.
        panels_[i].Title->setText(text(1515 + i));
        panels_[i].Panel->setToolTip(text(1522 + i));
    }
    int id = 1529;
    // Finds each caption by objectName, so every caption name must be unique among the tab's
    // children.
    for (const ResourceRow& row : kResourceRows) findChild<QLabel*>(row.caption)->setText(text(id++));
}

void TEconomyTab::Refresh() {
    const int s = CurrentState;
    const TGos& g = Mover();
    const EconomyForecast f = ForecastEconomy(s);
    values_.Population->setText(Number(f.population));
    values_.Peasants->setText(Number(g.Peasants));
    values_.Scientists->setText(Number(g.Scientists));
    values_.Soldiers->setText(Number(g.Soldiers));
    values_.Territory->setText(Number(g.Territory));
    values_.MaxPopulation->setText(Number(f.maxPopulation));
    values_.Money->setText(Money(g.Money));
    values_.Grain->setText(Number(g.Grain));
    values_.NextGrain->setText(Number(f.nextGrain));
    values_.Growth->setText(Number(f.growth));
    values_.ScienceCost->setText(Money(f.scienceCost));
    values_.ArmyCost->setText(Money(f.armyCost));
    values_.Balance->setText(Money(f.balance));
    // A negative balance turns red; zero or more stays black.
    SetTextColour(values_.Balance, f.balance < 0 ? clRed : clBlack);

    const int32_t sowable = SowableFields(s);
    SetSlider(kSow, sowable);
    // With no fields left to sow, the move may end without a sowing order.
    if (sowable == 0 && OnNextAllowed) OnNextAllowed();
    SetSlider(kBuy, PurchaseMaximum(s));
    // The sell title turns red while fields remain sowable, the same case in which Perform asks
    // before selling.
    SetTextColour(panels_[kSell].Title, sowable > 0 ? clRed : clBlack);
    SetSlider(kSell, g.Grain);
    SetSlider(kTrainScientists, TrainingMaximum(s, TrainedRole::Scientists));
    SetSlider(kTrainSoldiers, TrainingMaximum(s, TrainedRole::Soldiers));
    SetSlider(kDismissScientists, g.FreeScientists);
    SetSlider(kDismissSoldiers, g.FreeSoldiers);
    if (OnRefreshed) OnRefreshed();
}

// Zeroes the value before changing the range, and clamps a negative maximum to 0. For example, −5
// gives the range 0..0 and a maximum label of "0".
void TEconomyTab::SetSlider(Order order, int32_t maximum) {
    const TOrderPanel& p = panels_[order];
    p.TrackBar->setValue(0);
    p.TrackBar->setRange(0, std::max(0, maximum));
    p.MinLabel->setText(Number(0));
    p.MaxLabel->setText(Number(p.TrackBar->maximum()));
    // Called explicitly because the slider emits nothing when its value was already 0 and stays 0.
    ShowAmount(order);
}

void TEconomyTab::ShowAmount(Order order) {
    const TOrderPanel& p = panels_[order];
    const int32_t n = p.TrackBar->value();
    const int s = CurrentState;
    switch (order) {
        case kSow:
            p.AmountLabel->setText(Area(n));
            // Sowing, selling and buying rely on their ValueLabel existing; the table gives each
            // of them one.
            p.ValueLabel->setText(Number(SeedGrain(s, n)));
            break;
        case kSell:
            p.AmountLabel->setText(Number(n));
            p.ValueLabel->setText(Money(SaleIncome(s, n)));
            break;
        case kTrainScientists:
        case kTrainSoldiers: {
            const int64_t cost = TrainingCost(n);
            p.AmountLabel->setText(People(n));
            p.ValueLabel->setText(Money(cost));
            // Colour only on the training panels: cost up to the current money in the affordable
            // colour, above it red.
            SetTextColour(p.ValueLabel, cost <= Mover().Money ? kAffordableColour : clRed);
            break;
        }
        case kDismissScientists:
        case kDismissSoldiers:
            // The dismissal panels show only the headcount, since they have no value label.
            p.AmountLabel->setText(People(n));
            break;
        case kBuy:
            p.AmountLabel->setText(Number(n));
            p.ValueLabel->setText(Money(PurchasePrice(s, n)));
            break;
    }
}

void TEconomyTab::Perform(Order order) {
    const int s = CurrentState;
    const int32_t n = panels_[order].TrackBar->value();
    switch (order) {
        case kSow:
            Sow(s, n);
            // Sowing always allows the move to end, whatever amount was sown.
            if (OnNextAllowed) OnNextAllowed();
            break;
        case kSell:
            // The question is asked only while fields remain sowable; answering No cancels the
            // sale without a refresh.
            if (SowableFields(s) > 0 &&
                !AskQuestion(GetText(3112, "Вы уверены, что не хотите сначала обработать землю?")))
                return;
            SellGrain(s, n);
            break;
        case kTrainScientists:
        case kTrainSoldiers:
            // A refused training shows the message and returns early, so the slider keeps its
            // amount.
            if (!Train(s, RoleOf(order), n)) {
                ShowMessage(GetText(3113, "У Вас недостаточно денег!"));
                return;
            }
            if (order == kTrainScientists && OnScientistsChanged) OnScientistsChanged();
            break;
        case kDismissScientists:
        case kDismissSoldiers: {
            // A zero amount asks nothing and skips the refresh.
            if (n <= 0) return;
            const bool scientists = order == kDismissScientists;
            const std::string question = scientists ? GetText(3114, "Вы уверены, что хотите уволить %d учёных?")
                                                    : GetText(3115, "Вы уверены, что хотите уволить %d солдат?");
            // The question text gets the headcount filled in.
            if (!AskQuestion(Format(question, {int64_t{n}}))) return;
            Dismiss(s, RoleOf(order), n);
            if (scientists && OnScientistsChanged) OnScientistsChanged();
            break;
        }
        case kBuy:
            BuyGrain(s, n);
            break;
    }
    // Reached only after a completed order; it zeroes every slider and fires OnRefreshed.
    Refresh();
}

void TEconomyTab::SetAffordable(Order order) {
    QSlider* slider = panels_[order].TrackBar;
    // The slider's maximum caps the engine's answer. No value leaves the slider where it is.
    const auto amount = AffordableTraining(CurrentState, RoleOf(order), slider->maximum());
    if (!amount) return;
    slider->setValue(*amount);
    // Covers the case where the value did not change and so emitted no signal.
    ShowAmount(order);
}

// The shape and its text take the same colour so the OK area looks like one pressed block. The
// text fills its background only while pressed, and otherwise stays see-through over the shape.
void TEconomyTab::SetOkPressed(Order order, bool pressed) {
    const TOrderPanel& p = panels_[order];
    const TColor colour = pressed ? kOkPressedColour : kOkColour;
    p.Shape->SetBrushColor(colour);
    p.StaticText->setAutoFillBackground(pressed);
    QPalette palette = p.StaticText->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    p.StaticText->setPalette(palette);
}

// Returns −1 for any watched object that is not an OK shape or OK text.
int TEconomyTab::OrderOfControl(QObject* control) const {
    for (int i = 0; i < kOrderCount; ++i)
        if (control == panels_[i].Shape || control == panels_[i].StaticText) return i;
    return -1;
}

void TEconomyTab::OrderByOkArea(Order order) {
    // Restores the colours before the order, so a question box opened by Perform shows the area
    // already released.
    SetOkPressed(order, false);
    if (panels_[order].Button)
        panels_[order].Button->Click();
    else
        Perform(order);
}

bool TEconomyTab::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    const int i = OrderOfControl(watched);
    // Only left-button presses and releases on an OK area act; every other event passes through
    // unchanged.
    if ((press || release) && i >= 0 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (press)
            SetOkPressed(static_cast<Order>(i), true);
        else
            OrderByOkArea(static_cast<Order>(i));
    }
    // The base filter does not consume the event, so the shape and text still receive it.
    return QWidget::eventFilter(watched, event);
}

}  // namespace mv
