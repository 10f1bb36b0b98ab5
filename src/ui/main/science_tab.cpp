/*
 * Builds the six science panels in three columns and two rows, and ties their spins and buttons to
 * the engine's scientist orders on the moving state, mGos[CurrentState]. Refresh fills every
 * control from the record. Each button or spin change issues an engine order; ShowAssigned then
 * puts the record's count back into a spin, and SpinRefresh recomputes ranges, years, gauges and
 * the free count. The showing_ flag keeps those spin updates made by code from returning to
 * SpinChange as new orders.
 */
#include "ui/main/science_tab.h"

#include "engine/science_orders.h"
#include "support/numeric.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"

namespace mv {

namespace {

// Object names for each control of a panel, one row per science index k. The digits in the names
// do not follow k in the last two rows.
struct ScienceNames {
    const char *panel, *name, *spin, *gauge, *levelCaption, *level, *value, *yearsCaption, *years, *needed, *forOneYear,
        *maxButton, *minButton;
    int neededText;  // the needed labels take their captions in the order of their names
};
constexpr ScienceNames kScienceNames[kScienceCount] = {
    {"Panel8", "Label116", "MvSpinEdit1", "Gauge1", "Label43", "Label46", "Label48", "Label45", "Label47", "Label44",
     "MvSpeedButton5", "MvSpeedButton1", "MinButton1", 1553},
    {"Panel9", "Label127", "MvSpinEdit2", "Gauge2", "Label50", "Label53", "Label55", "Label52", "Label54", "Label51",
     "MvSpeedButton6", "MvSpeedButton11", "MinButton2", 1554},
    {"Panel10", "Label131", "MvSpinEdit3", "Gauge3", "Label57", "Label60", "Label62", "Label59", "Label61", "Label58",
     "MvSpeedButton7", "MvSpeedButton14", "MinButton3", 1555},
    {"Panel11", "Label129", "MvSpinEdit4", "Gauge4", "Label64", "Label67", "Label69", "Label66", "Label68", "Label65",
     "MvSpeedButton8", "MvSpeedButton15", "MinButton4", 1556},
    {"Panel12", "Label130", "MvSpinEdit6", "Gauge6", "Label78", "Label81", "Label83", "Label80", "Label82", "Label79",
     "MvSpeedButton10", "MvSpeedButton16", "MinButton5", 1558},
    {"Panel13", "Label128", "MvSpinEdit5", "Gauge5", "Label71", "Label74", "Label76", "Label73", "Label75", "Label72",
     "MvSpeedButton9", "MvSpeedButton17", "MinButton6", 1557},
};

constexpr int kPanelWidth = 204;
constexpr int kPanelHeight = 172;

// Reads CurrentState at each call, with no range check, so a handler acts on whichever state moves
// when it runs.
TGos& Mover() { return mGos[CurrentState]; }

QLabel* AddLabel(QWidget* parent, const char* name, QRect place, bool bold = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(PixelFont(11, bold));
    return label;
}

TMvSpeedButton* AddButton(QWidget* parent, const char* name, QRect place, const QString& caption = {}) {
    auto* button = new TMvSpeedButton(parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->SetCaption(caption);
    return button;
}

}  // namespace

TScienceTab::TScienceTab(QWidget* page) : QWidget(page) {
    setObjectName("ScienceTab");
    setGeometry(page->rect());
    for (int k = 0; k < kScienceCount; ++k) CreatePanel(k);
    FreeScientistsTitle = AddLabel(this, "Label41", QRect(300, 356, 150, 16));
    FreeScientistsLabel = AddLabel(this, "Label84", QRect(452, 356, 60, 16), true);
    TakeAllOffButton = AddButton(this, "SpeedButton4", QRect(300, 374, 160, 28));
    // The arrow beside the caption, not above it, and room for the arrow's height.
    TakeAllOffButton->SetLayout(TButtonLayout::blGlyphLeft);
    // After every scientist is released, each spin is reset from the record, not only one.
    TakeAllOffButton->OnClick = [this](QObject*) {
        ReleaseAllScientists(Mover());
        for (int k = 0; k < kScienceCount; ++k) ShowAssigned(k);
        SpinRefresh();
    };
    // The glyph is loaded only when an icon list exists; ApplyLanguage then sets the captions and
    // tooltip.
    if (IconList) IconList->LoadBitmap(TakeAllOffButton->Glyph(), 24);
    ApplyLanguage();
}

void TScienceTab::CreatePanel(int k) {
    const ScienceNames& names = kScienceNames[k];
    TSciencePanel& p = panels_[k];
    p.Panel = new TCustomPanel(this);
    p.Panel->setObjectName(names.panel);
    // Three panels to a row: k = 4 gives column 1, row 1, so left 4 + 208 = 212 and top 4 + 176 =
    // 180.
    p.Panel->setGeometry(4 + (k % 3) * (kPanelWidth + 4), 4 + (k / 3) * (kPanelHeight + 4), kPanelWidth, kPanelHeight);
    p.Panel->SetBevelOuter(TBevelCut::bvLowered);
    p.Name = AddLabel(p.Panel, names.name, QRect(6, 4, 166, 16), true);
    p.LevelCaption = AddLabel(p.Panel, names.levelCaption, QRect(6, 24, 110, 16));
    p.Level = AddLabel(p.Panel, names.level, QRect(118, 24, 50, 16), true);
    p.Value = AddLabel(p.Panel, names.value, QRect(118, 42, 50, 16));
    p.YearsCaption = AddLabel(p.Panel, names.yearsCaption, QRect(6, 60, 110, 16));
    p.Years = AddLabel(p.Panel, names.years, QRect(118, 60, 50, 16), true);
    p.Needed = AddLabel(p.Panel, names.needed, QRect(6, 78, 166, 16));
    p.Gauge = new TGauge(p.Panel);
    p.Gauge->setObjectName(names.gauge);
    p.Gauge->setGeometry(178, 6, 18, 160);
    p.Gauge->SetVertical(true);
    p.Spin = new TMvSpinEdit(p.Panel);
    p.Spin->setObjectName(names.spin);
    p.Spin->setGeometry(6, 100, 90, 22);
    p.Spin->SetEditorEnabled(false);
    // Every spin change ends in SpinChange, which drops changes made while showing_ is set.
    p.Spin->OnChange = [this, k](QObject*) { SpinChange(k); };
    p.ForOneYear = AddButton(p.Panel, names.forOneYear, QRect(6, 128, 164, 22));
    p.MaxButton = AddButton(p.Panel, names.maxButton, QRect(100, 100, 34, 22), "Max");
    p.MinButton = AddButton(p.Panel, names.minButton, QRect(136, 100, 34, 22), "Min");
    p.ForOneYear->OnClick = [this, k](QObject*) {
        // The spin is reset only when AssignForOneYear reports success, but ranges and gauges are
        // recomputed either way.
        if (AssignForOneYear(Mover(), k)) ShowAssigned(k);
        SpinRefresh();
    };
    p.MaxButton->OnClick = [this, k](QObject*) {
        AssignAllFree(Mover(), k);
        ShowAssigned(k);
        SpinRefresh();
    };
    p.MinButton->OnClick = [this, k](QObject*) {
        ReleaseScientists(Mover(), k);
        ShowAssigned(k);
        SpinRefresh();
    };
}

void TScienceTab::ApplyLanguage() {
    auto text = [](int id) { return LanguageText(id, ""); };
    for (int k = 0; k < kScienceCount; ++k) {
        const TSciencePanel& p = panels_[k];
        // Names take consecutive ids from 1546 in k order. The needed texts come from the table,
        // where the last two rows hold 1558 and 1557.
        p.Name->setText(text(1546 + k));
        p.LevelCaption->setText(text(1552));
        p.Needed->setText(text(kScienceNames[k].neededText));
        p.YearsCaption->setText(text(1559));
        p.ForOneYear->SetCaption(text(1560));
    }
    FreeScientistsTitle->setText(text(1561));
    TakeAllOffButton->SetCaption(text(1562));
    TakeAllOffButton->setToolTip(text(1563));
}

void TScienceTab::ShowAssigned(int k) {
    showing_ = true;
    panels_[k].Spin->SetAsInteger(Mover().Science[k].Scientists);
    showing_ = false;
}

void TScienceTab::Refresh() {
    const TGos& g = Mover();
    FreeScientistsLabel->setText(QString::number(g.FreeScientists));
    const std::string neededFormat = GetText(1593, "");
    for (int k = 0; k < kScienceCount; ++k) {
        const TScience& science = g.Science[k];
        const TSciencePanel& p = panels_[k];
        p.Level->setText(QString::number(science.Level));
        // Military training's value is stored in hundredths, so 250 shows as "2.50". Other values
        // show as stored, with two decimals.
        const double value = k == kMilitaryTraining ? science.Value / 100.0 : science.Value;
        p.Value->setText(QString::number(value, 'f', 2));
        p.Years->setText(QString::number(YearsToLevel(g, k)));
        p.Gauge->SetMaxValue(science.Cost);
        p.Gauge->SetProgress(ExpectedProgress(g, k));
        // A spin may reach what its science holds plus every free scientist. Refresh steps by
        // about a thirtieth of that: 12 free + 47 assigned = 59 gives Trunc(59 / 30 + 1) = 2.
        const Extended maximum = static_cast<Extended>(g.FreeScientists) + science.Scientists;
        p.Spin->SetMaxValue(maximum);
        p.Spin->SetIncrement(static_cast<Extended>(Trunc(maximum / 30 + 1)));
        ShowAssigned(k);
        p.Needed->setText(QString::fromStdString(Format(neededFormat, {int64_t{ScientistsNeeded(g, k)}})));
    }
}

void TScienceTab::SpinRefresh() {
    const TGos& g = Mover();
    for (int k = 0; k < kScienceCount; ++k) {
        const TSciencePanel& p = panels_[k];
        // Here the maximum starts from the spin's shown value, and the step is a fifteenth: 20
        // shown + 10 free = 30 gives Trunc(30 / 15 + 1) = 3.
        const Extended maximum = p.Spin->Value() + g.FreeScientists;
        p.Spin->SetMaxValue(maximum);
        p.Spin->SetIncrement(static_cast<Extended>(Trunc(maximum / 15 + 1)));
        p.Years->setText(QString::number(YearsToLevel(g, k)));
        p.Gauge->SetProgress(ExpectedProgress(g, k));
    }
    FreeScientistsLabel->setText(QString::number(g.FreeScientists));
}

void TScienceTab::SpinChange(int k) {
    // Values set by ShowAssigned arrive here with showing_ set and are not treated as orders.
    if (showing_) return;
    TGos& g = Mover();
    // With none assigned and none free, nothing can move, so the spin is put back to the record's
    // count.
    if (g.Science[k].Scientists < 1 && g.FreeScientists < 1) {
        ShowAssigned(k);
        return;
    }
    // The engine receives the spin's whole count for this science, not the difference.
    AssignScientists(g, k, panels_[k].Spin->AsInteger());
    SpinRefresh();
}

}  // namespace mv
