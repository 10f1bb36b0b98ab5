/*
 * Builds and runs the borders page of the main window: a small map with its menu, the countries
 * grid, the grid of the current state's commanders with its order menu, and a front slider for an
 * attacking commander. The constructor creates every control, so ApplyLanguage and AssignGlyphs
 * can be called after it. PrepareMove fixes the map style, the country row order and the commander
 * list that the draw handlers index, so it must run before those grids are drawn for a move. Row
 * clicks, orders and slider moves all end in ArmyInfoClick, which shows the free soldiers and, for
 * an attack, the slider.
 */
#include "ui/main/borders_tab.h"

#include <QMessageBox>
#include <QPainter>
#include <algorithm>
#include <numeric>

#include "engine/battles.h"
#include "engine/commander_orders.h"
#include "engine/consistency_check.h"
#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/move_start.h"
#include "engine/state_helpers.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "ui/main/main_form.h"
#include "ui/map_painting.h"
#include "ui/named_controls.h"
#include "ui/program_info.h"
#include "widgets/colors.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"
#include "widgets/qt_rect.h"

namespace mv {

namespace {

// The order column takes the longest "attack" order with the longest state name.
constexpr int kMarvoltColumnWidths[8] = {70, 40, 40, 40, 40, 40, 120, 44};
// Countries grid columns: name, size, population, and colour with the attitude icon.
constexpr int kCountryColumnWidths[4] = {66, 30, 35, 25};
constexpr TColor kSelectedOldAge = 0x6C6CFF;  // light red on the highlight
constexpr TColor kOlive = 0x008080;

// Icons of the rest button, the map's frame and the countries' attitude come from the icon sheet.
constexpr int kRestGlyph = 26;

// With no map loaded, no state counts as a neighbour.
bool IsNeighbourOf(int cur, int s) { return Map && Map->IsNeighbour(cur, s); }

QString Number(int64_t n) { return QString::number(n); }

// Cell texts are written on the brush, so it becomes the cell's background too.
void Fill(QPainter& canvas, const TRect& rect, TColor color) {
    canvas.setBrush(ToQColor(color));
    canvas.fillRect(ToQRect(rect), ToQColor(color));
}

}  // namespace

// Maps the two menu checks to a style number: plain alone 1, neither 2, whole world alone 3, both
// 4.
int MapStyleOf(bool plain, bool world) {
    if (plain) return world ? 4 : 1;
    return world ? 3 : 2;
}

TBordersTab::TBordersTab(QWidget* page) : QObject(page) {
    // The default question is a modal Yes/No box on the page; only Yes counts as agreement, so
    // closing the box declines.
    AskQuestion = [page](const std::string& question) {
        QMessageBox box(QMessageBox::Question, QString::fromStdString(ProgramTitle()), QString::fromStdString(question),
                        QMessageBox::Yes | QMessageBox::No, page);
        return box.exec() == QMessageBox::Yes;
    };
    // CreateFrontGroup ends by hiding the front controls until a commander with a front is chosen.
    CreateMap(page);
    CreateCountries(page);
    CreateMarvolts(page);
    CreateFrontGroup(page);
}

void TBordersTab::CreateMap(QWidget* page) {
    SmallMap = new TImage(page);
    SmallMap->setObjectName("Image6");
    SmallMap->setGeometry(4, 4, 302, 302);
    mnuMap = new QMenu(page);
    mnuMap->setObjectName("mnuMap");
    // Each item is checkable and calls a member through a pointer to member, so one helper serves
    // all three items.
    const auto addItem = [this](const char* name, bool checked, void (TBordersTab::*click)()) {
        QAction* item = mnuMap->addAction(QString());
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(checked);
        connect(item, &QAction::triggered, this, [this, click] { (this->*click)(); });
        return item;
    };
    // The menu inverts the check mark itself before the handler redraws.
    PlainMapItem = addItem("N1", false, &TBordersTab::RedrawMap);
    WholeWorldItem = addItem("N2", false, &TBordersTab::RedrawMap);
    StateNamesItem = addItem("N3", true, &TBordersTab::StateNamesItemClick);
    // Kept in step with the N3 item's initial check.
    ShowStateNamesOnMap = true;
    SmallMap->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, mapped from the map's coordinates to the screen.
    connect(SmallMap, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuMap->exec(SmallMap->mapToGlobal(at)); });
}

void TBordersTab::CreateCountries(QWidget* page) {
    // PrepareMove sets the row count from countryRows_, and DrawGrid2DrawCell draws every cell.
    dgrCountries = new TMvDrawGrid(page);
    dgrCountries->setObjectName("dgrCountries");
    dgrCountries->setGeometry(312, 120, 168, 188);
    dgrCountries->SetColCount(4);
    dgrCountries->SetFixedCols(0);
    dgrCountries->SetFixedRows(0);
    dgrCountries->SetDefaultRowHeight(14);
    for (int col = 0; col < 4; ++col) dgrCountries->SetColWidths(col, kCountryColumnWidths[col]);
    dgrCountries->SetScrollBars(TScrollStyle::ssVertical);
    dgrCountries->setFocusPolicy(Qt::NoFocus);
    dgrCountries->SetDefaultDrawing(false);
    dgrCountries->OnDrawCell = [this](QObject*, int col, int row, const TRect& rect, TGridDrawState state) {
        DrawGrid2DrawCell(col, row, rect, state);
    };
    // The countries grid only displays; every attempt to select a cell is refused.
    dgrCountries->OnSelectCell = [](QObject*, int, int, bool& canSelect) { canSelect = false; };
}

void TBordersTab::CreateMarvolts(QWidget* page) {
    dgrMarvolts = new TMvDrawGrid(page);
    dgrMarvolts->setObjectName("dgrMarvolts");
    dgrMarvolts->setGeometry(4, 310, 446, 86);
    dgrMarvolts->SetColCount(8);
    dgrMarvolts->SetFixedCols(0);
    dgrMarvolts->SetRowCount(2);
    dgrMarvolts->SetFixedRows(1);
    dgrMarvolts->SetDefaultRowHeight(15);
    for (int col = 0; col < 8; ++col) dgrMarvolts->SetColWidths(col, kMarvoltColumnWidths[col]);
    // Whole rows are selected, because the selected row names the commander that SelectedMarvolt
    // and the order menu use.
    dgrMarvolts->SetOptions(dgrMarvolts->Options() | goRowSelect);
    dgrMarvolts->SetScrollBars(TScrollStyle::ssVertical);
    dgrMarvolts->SetDefaultDrawing(false);
    dgrMarvolts->OnDrawCell = [this](QObject*, int col, int row, const TRect& rect, TGridDrawState state) {
        StringGrid2DrawCell(col, row, rect, state);
    };
    dgrMarvolts->OnClick = [this](QObject*) { ArmyInfoClick(); };
    // A right press first selects the row under the mouse, so the context menu acts on that
    // commander.
    dgrMarvolts->OnMouseDown = [this](QObject*, const QMouseEvent& event) { dgrMarvoltsMouseDown(event); };
    // The wheel scrolls the grid under the mouse without a click first.
    dgrMarvolts->OnMouseMove = [this](QObject*, const QMouseEvent&) {
        if (dgrMarvolts->isActiveWindow()) dgrMarvolts->setFocus();
    };
    mnuMvtOrder = new QMenu(page);
    mnuMvtOrder->setObjectName("mnuMvtOrder");
    dgrMarvolts->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dgrMarvolts, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu is rebuilt for the selected commander on each request and stays closed when no
        // commander is selected.
        mnuMvtOrderPopup();
        if (!mnuMvtOrder->isEmpty()) mnuMvtOrder->exec(dgrMarvolts->mapToGlobal(at));
    });

    InDefenceTitle = new TMvLabel(page);
    InDefenceTitle->setObjectName("MvLabel4");
    InDefenceTitle->setGeometry(456, 312, 80, 17);
    FreeSoldiersLabel = new TMvLabel(page);
    FreeSoldiersLabel->setObjectName("MvLabel5");
    FreeSoldiersLabel->setGeometry(456, 332, 80, 17);
    RestAllButton = MakeButton(page, "SpeedButton6", {540, 310, 88, 40});
    RestAllButton->OnClick = [this](QObject*) { RestAllButtonClick(); };
}

void TBordersTab::CreateFrontGroup(QWidget* page) {
    AttackingTitle = new QLabel(page);
    AttackingTitle->setObjectName("Label49");
    AttackingTitle->setGeometry(486, 120, 142, 17);
    FrontSlider = new QSlider(Qt::Vertical, page);
    FrontSlider->setObjectName("TrackBar1");
    FrontSlider->setGeometry(496, 140, 30, 166);
    // Windows' vertical track bars count downwards: the front's soldiers grow towards the bottom.
    FrontSlider->setInvertedAppearance(true);
    FrontSlider->setInvertedControls(true);
    // ArmyInfoClick blocks these signals while it sets the range, so only user moves reach
    // FrontSliderChange.
    connect(FrontSlider, &QSlider::valueChanged, this, [this] { FrontSliderChange(); });
    OnFrontLabel = new QLabel(page);
    OnFrontLabel->setObjectName("Label1");
    OnFrontLabel->setGeometry(534, 200, 90, 17);
    Label_km = new QLabel(page);
    Label_km->setObjectName("Label_km");
    Label_km->setGeometry(534, 220, 90, 17);
    ShowFrontControls(false);
}

void TBordersTab::ApplyLanguage() {
    PlainMapItem->setText(LanguageText(1591, ""));
    WholeWorldItem->setText(LanguageText(1592, ""));
    StateNamesItem->setText(LanguageText(1594, "Названия государств"));
    InDefenceTitle->SetCaption(LanguageText(1568, ""));
    RestAllButton->SetCaption(LanguageText(1570, ""));
    RestAllButton->setToolTip(LanguageText(1571, ""));
    AttackingTitle->setText(LanguageText(1596, ""));
}

void TBordersTab::AssignGlyphs() {
    // Skipped while IconList is not loaded.
    if (IconList) IconList->LoadBitmap(RestAllButton->Glyph(), kRestGlyph);
}

void TBordersTab::PrepareMove() {
    const int cur = CurrentState;
    // The whole world is a training aid, and never in a league game.
    const bool worldView = DifficultyLevel == kTraining && !InternetGame;
    WholeWorldItem->setEnabled(worldView);
    WholeWorldItem->setVisible(worldView);
    // Outside training the whole-world check is also cleared, so the style computed next cannot
    // keep it.
    if (DifficultyLevel != kTraining) WholeWorldItem->setChecked(false);
    MapStyle = MapStyleOf(PlainMapItem->isChecked(), WholeWorldItem->isChecked());
    // CountryRowOrder gets the neighbour test for the current state; DrawGrid2DrawCell reads
    // countryRows_ by row.
    countryRows_ = CountryRowOrder(cur, [cur](int s) { return IsNeighbourOf(cur, s); });
    // At least one row is kept, even when there are no countries.
    dgrCountries->SetRowCount(std::max<int>(1, static_cast<int>(countryRows_.size())));
    dgrCountries->update();
    FillMarvoltList();
}

int TBordersTab::SelectedMarvolt() const {
    const int row = dgrMarvolts->Row();
    // Row 0 holds the titles, so grid row r shows MarvoltIds[r-1]; 0 means no commander.
    if (row < 1 || row > static_cast<int>(MarvoltIds.size())) return 0;
    return MarvoltIds[row - 1];
}

void TBordersTab::ShowFrontControls(bool visible) {
    for (QWidget* control : std::initializer_list<QWidget*>{FrontSlider, OnFrontLabel, Label_km, AttackingTitle})
        control->setVisible(visible);
}

void TBordersTab::ArmyInfoClick() {
    const int cur = CurrentState;
    TGos& g = mGos[cur];
    // Runs before FreeSoldiers is read, so the label shows the count after it.
    BringSoldiersHome(cur);
    FreeSoldiersLabel->SetCaption(Number(g.FreeSoldiers));
    const int c = SelectedMarvolt();
    // The slider shows only for an attacking commander whose front is 1 or above.
    if (c != 0 && mMarvolt[c].Mode == kModeAttack && mMarvolt[c].Front >= 1) {
        const int t = mMarvolt[c].Front;
        const auto onFront = static_cast<int>(SoldiersAt(cur, t));
        {
            // Setting the range and position shows the records; it moves no soldiers.
            const QSignalBlocker quiet(FrontSlider);
            // The slider spans the front's soldiers plus the free ones: 300 on the front and 200
            // free give 0..500 with the knob at 300.
            FrontSlider->setRange(0, onFront + g.FreeSoldiers);
            FrontSlider->setValue(onFront);
        }
        OnFrontLabel->setText(Number(onFront));
        Label_km->setText(
            QString::fromStdString(Format(GetText(1597, "%d"), {int64_t{ConquestSize(mMarvolt[c].Speed, onFront)}})));
        ShowFrontControls(true);
    } else {
        ShowFrontControls(false);
    }
    CheckGameData("После прорисовки войск:");
}

void TBordersTab::FrontSliderChange() {
    const int c = SelectedMarvolt();
    if (c == 0) return;
    // The front, the slider's maximum and its value go to SplitFrontSoldiers; the grid and labels
    // are then redrawn from the new numbers.
    SplitFrontSoldiers(CurrentState, mMarvolt[c].Front, FrontSlider->maximum(), FrontSlider->value());
    dgrMarvolts->update();
    // ArmyInfoClick blocks the slider's signals, so calling it here does not call this handler
    // again.
    ArmyInfoClick();
}

void TBordersTab::FillMarvoltList() {
    MarvoltIds = CommanderSlotsOf(CurrentState);
    // One title row plus one per commander, at least two so that a data row exists even with none.
    const int rows = std::max(2, static_cast<int>(MarvoltIds.size()) + 1);
    dgrMarvolts->SetRowCount(rows);
    dgrMarvolts->SetFixedRows(1);
    // Keeps the selection off the title row.
    if (dgrMarvolts->Row() < 1) dgrMarvolts->SetRow(1);
    const int othersWidth = std::accumulate(kMarvoltColumnWidths, kMarvoltColumnWidths + 7, 0);
    // The first seven columns take 390 pixels, so the last fills the rest less 11: a grid 446 wide
    // gives 45. From seven rows on it is fixed at 42.
    dgrMarvolts->SetColWidths(7, rows > 6 ? 42 : dgrMarvolts->width() - othersWidth - 8 - 3);
    dgrMarvolts->update();
}

QString TBordersTab::MarvoltModeText(int c) {
    const TMarvolt& m = mMarvolt[c];
    switch (m.Mode) {
        case kModeDefend:
            // ModeNames holds the defend, attack, rest and train texts at 0..3; the attack text
            // takes the target's name, empty when Front is outside 1..kMaxStates.
            return QString::fromStdString(ModeNames[0]);
        case kModeAttack: {
            const std::string target = m.Front >= 1 && m.Front <= kMaxStates ? mGos[m.Front].Name.utf8() : "";
            return QString::fromStdString(Format(ModeNames[1], {target}));
        }
        case kModeRest:
            return QString::fromStdString(ModeNames[2]);
        case kModeTrain:
            return QString::fromStdString(ModeNames[3]);
        default:
            return {};
    }
}

void TBordersTab::StringGrid2DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    QPainter& canvas = *dgrMarvolts->Canvas();
    canvas.save();
    QFont font = dgrMarvolts->font();
    // The title row is drawn in blue on the button face from ColumnTitles.
    if (row == 0) {
        Fill(canvas, rect, clBtnFace);
        canvas.setPen(ToQColor(clBlue));
        dgrMarvolts->DrawStr(rect, QString::fromStdString(ColumnTitles[col]), TAlignment::taCenter);
        canvas.restore();
        return;
    }
    const bool selected = (state & gdSelected) != 0;
    // Unselected data rows alternate: white on odd rows, button face on even ones. Rows past the
    // commanders stay blank.
    Fill(canvas, rect, selected ? clHighlight : (row % 2 == 0 ? clBtnFace : clWhite));
    if (row > static_cast<int>(MarvoltIds.size())) {
        canvas.restore();
        return;
    }
    const int c = MarvoltIds[row - 1];
    const TMarvolt& m = mMarvolt[c];
    // The name is bold for a commander who has soldiers.
    font.setBold(CommanderSoldiers(c) > 0);
    canvas.setFont(font);
    TColor color = selected ? clHighlightText : clBlack;
    // Age from 60 shows red, and skill or morale at 100 shows green, with other shades on the
    // selected row.
    if (col == 1 && m.Age >= 60) color = selected ? kSelectedOldAge : clRed;
    if ((col == 4 && m.Skill == 100) || (col == 5 && m.Morale == 100)) color = selected ? clLime : clGreen;
    canvas.setPen(ToQColor(color));
    // Columns 1 to 5 draw from this table (age, speed, mark, skill, morale); columns 0, 6 and 7
    // are drawn separately.
    const int numbers[8] = {0, m.Age, m.Speed, m.Mark, m.Skill, m.Morale, 0, 0};
    switch (col) {
        case 0:
            dgrMarvolts->DrawStr(rect, QString::fromStdString(m.Name.utf8()), TAlignment::taLeftJustify);
            break;
        case 6:
            dgrMarvolts->DrawStr(rect, MarvoltModeText(c), TAlignment::taLeftJustify);
            break;
        case 7:
            dgrMarvolts->DrawStr(rect, Number(CommanderSoldiers(c)), TAlignment::taRightJustify);
            break;
        default:
            dgrMarvolts->DrawStr(rect, Number(numbers[col]), TAlignment::taRightJustify);
            break;
    }
    canvas.restore();
}

void TBordersTab::DrawGrid2DrawCell(int col, int row, const TRect& rect, TGridDrawState) {
    QPainter& canvas = *dgrCountries->Canvas();
    canvas.save();
    // Odd rows are white and even rows button face, the reverse of the commanders grid, whose row
    // 0 is the title.
    Fill(canvas, rect, row % 2 == 1 ? clWhite : clBtnFace);
    if (row >= static_cast<int>(countryRows_.size())) {
        canvas.restore();
        return;
    }
    const int cur = CurrentState;
    const int s = countryRows_[row];
    // The current state and its neighbours are drawn in black and others in grey; unless the whole
    // world is shown, the others' size and population become dots.
    const bool near = s == cur || IsNeighbourOf(cur, s);
    const bool hidden = !near && !WholeWorldItem->isChecked();
    canvas.setPen(ToQColor(near ? clBlack : clBtnShadow));
    switch (col) {
        case 0:
            dgrCountries->DrawStr(rect, QString::fromStdString(mGos[s].Name.utf8()), TAlignment::taLeftJustify);
            break;
        case 1: {
            const QString size = Map ? Number(Map->RegionSize(s)) : QString();
            dgrCountries->DrawStr(rect, hidden ? "..." : size, TAlignment::taRightJustify);
            break;
        }
        case 2:
            dgrCountries->DrawStr(rect, hidden ? "..." : Number(Population(s)), TAlignment::taRightJustify);
            break;
        default: {
            // The last column is filled with the state's colour.
            Fill(canvas, rect, StateColors[s]);
            // The attitude shows only where no other human's feelings would be given away.
            const bool oneHuman = GameType == kLocalGame || (GameType == kNetServer && AliveHumanStateCount() == 1);
            if (oneHuman && near && s != cur && IconList)
                IconList->DrawFragmentTransparent(rect.Left, rect.Top, canvas,
                                                  AttitudeIcon(mGos[s].Attitude[cur].Trust));
            break;
        }
    }
    canvas.restore();
}

void TBordersTab::dgrMarvoltsMouseDown(const QMouseEvent& event) {
    if (event.button() != Qt::RightButton) return;
    const TGridCoord cell = dgrMarvolts->MouseCoord(event.position().toPoint().x(), event.position().toPoint().y());
    // A right click on the title row leaves the selection as it is.
    if (cell.Y >= 1) dgrMarvolts->SetRow(cell.Y);
}

void TBordersTab::mnuMvtOrderPopup() {
    mnuMvtOrder->clear();
    const int c = SelectedMarvolt();
    if (c == 0) return;
    const TMarvolt& m = mMarvolt[c];
    const int cur = CurrentState;
    // Each item's tag goes to MenuOnClick, and the commander's present order is drawn bold.
    const auto addItem = [this](const std::string& text, int tag, bool isDefault) {
        QAction* item = mnuMvtOrder->addAction(QString::fromStdString(text));
        QFont font = item->font();
        font.setBold(isDefault);
        item->setFont(font);
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { MenuOnClick(tag); });
    };
    addItem(ModeNames[2], kOrderRest, m.Mode == kModeRest);
    addItem(ModeNames[3], kOrderTrain, m.Mode == kModeTrain);
    addItem(ModeNames[0], kOrderDefend, m.Mode == kModeDefend);
    mnuMvtOrder->addSeparator();
    // Attack entries are offered only for living neighbours, tagged kOrderAttackBase plus the
    // state's number.
    for (int j = 1; j <= StateCount; ++j) {
        if (j == cur || !mGos[j].Alive || !IsNeighbourOf(cur, j)) continue;
        addItem(Format(ModeNames[1], {mGos[j].Name.utf8()}), kOrderAttackBase + j,
                m.Mode == kModeAttack && m.Front == j);
    }
    mnuMvtOrder->addSeparator();
    addItem(DismissText, kOrderDismiss, false);
}

void TBordersTab::MenuOnClick(int tag) {
    const int c = SelectedMarvolt();
    if (c == 0) return;
    if (tag == kOrderDismiss) {
        // Dismissal needs a Yes; the list is refilled either way, since a dismissed commander
        // leaves it.
        if (AskQuestion(GetText(3111, ""))) GiveOrder(c, kOrderDismiss);
        FillMarvoltList();
    } else {
        GiveOrder(c, tag);
    }
    dgrMarvolts->update();
    ArmyInfoClick();
    // Half goes to the front: the other half stays at home with the defender.
    if (tag >= kOrderAttackBase && !FrontSlider->isHidden()) FrontSlider->setValue(FrontSlider->maximum() / 2);
}

void TBordersTab::RestAllButtonClick() {
    // After RestAll, the labels, the grid and the whole page are redrawn from the new orders.
    RestAll(CurrentState);
    ArmyInfoClick();
    dgrMarvolts->update();
    if (auto* page = qobject_cast<QWidget*>(parent())) page->update();
}

void TBordersTab::ShowMapClick() {
    QImage& picture = SmallMap->Canvas();
    {
        // The map is drawn inside a one-pixel border, and the painter ends before Changed, so the
        // control gets finished pixels.
        QPainter canvas(&picture);
        DrawMap(canvas, TRect{1, 1, 300, 300});
    }
    SmallMap->Changed();
}

void TBordersTab::StateNamesItemClick() {
    // The menu has already flipped the check, so the flag copies its new state.
    ShowStateNamesOnMap = StateNamesItem->isChecked();
    RedrawMap();
}

void TBordersTab::RedrawMap() {
    // Both checks feed the style before the map and the countries grid are redrawn; the grid's
    // dots depend on the whole-world check.
    MapStyle = MapStyleOf(PlainMapItem->isChecked(), WholeWorldItem->isChecked());
    ShowMapClick();
    dgrCountries->update();
}

}  // namespace mv
