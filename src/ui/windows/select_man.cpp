/*
 * Builds the your-move window and formats play times for its table. The owner calls PrepareShow
 * before each showing. It writes the current player's name and the year, and fills and shows the
 * time table only in a local game with more than one human; otherwise the table and its title are
 * hidden. FillTimeTable rebuilds one row per human from the states' records and highlights the
 * current state's row. OkButton closes with mrOk.
 */
#include "ui/windows/select_man.h"

#include <QGraphicsDropShadowEffect>
#include <QHeaderView>
#include <QShowEvent>
#include <cmath>
#include <cstdio>

#include "engine/game_data.h"
#include "support/numeric.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/language_picture.h"
#include "ui/window_placement.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

// The new-game window's wait background, which this window shares.
constexpr int kWaitBackgroundKey = 4;
// Play times are held in days; this converts a day fraction into milliseconds.
constexpr int kMillisecondsPerDay = 86400000;
constexpr int kRowHeight = 20;

QLabel* MakeYearLabel(QWidget* parent, const char* name, QPoint place) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->move(place);
    label->setFont(PixelFont(24, true));
    SetTextColour(label, clMaroon);
    return label;
}

}  // namespace

// Keeps only the fraction of a day, taken from the absolute value, so a negative time shows its
// magnitude. Example: 1.5 days gives fraction 0.5, then 43 200 000 ms, then 43 200 s, shown as
// "12:00:00". Hours never pass 23, so the 16-byte buffer is enough.
std::string MoveTimeText(double days) {
    if (!std::isfinite(days)) days = 0;
    const Extended dayPart = std::fmod(std::fabs(static_cast<Extended>(days)), 1.0L);
    // Rounding can reach a whole day: 0.999999999 days rounds to 86 400 000 ms, and the % turns
    // that into 0, shown as "0:00:00".
    const int64_t milliseconds = Round(dayPart * kMillisecondsPerDay) % kMillisecondsPerDay;
    const int64_t seconds = milliseconds / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

TSelectMan::TSelectMan(QWidget* parent) : TModalForm(parent) {
    setObjectName("SelectMan");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(640, 480);
    CreateControls();
    StretchPicture(*Background, LanguagePicture(kWaitBackgroundKey));
    ApplyLanguage();
}

void TSelectMan::CreateControls() {
    Background = new TImage(this);
    Background->setObjectName("Image1");
    Background->setGeometry(0, 0, 640, 480);

    PlayerName = new TMvLabel(this);
    PlayerName->setObjectName("MvLabel1");
    PlayerName->SetAutoSize(false);
    PlayerName->setGeometry(30, 168, 579, 72);
    PlayerName->SetAlignment(TAlignment::taCenter);
    PlayerName->SetTransparent(true);
    PlayerName->setFont(PixelFont(64, false, "Times New Roman"));
    SetTextColour(PlayerName, clRed);

    YourMoveTitle = new TMvLabel(this);
    YourMoveTitle->setObjectName("MvLabel2");
    YourMoveTitle->SetAutoSize(false);
    YourMoveTitle->setGeometry(99, 256, 489, 49);
    YourMoveTitle->SetAlignment(TAlignment::taCenter);
    YourMoveTitle->SetColor(clSilver);
    YourMoveTitle->SetShadowColor(clYellow);
    YourMoveTitle->setFont(PixelFont(32, true, "Times New Roman"));
    SetTextColour(YourMoveTitle, clBlue);

    YearTitle = MakeYearLabel(this, "Label97", QPoint(31, 353));
    YearValue = MakeYearLabel(this, "Label98", QPoint(87, 354));
    TimeTitle = new QLabel(this);
    TimeTitle->setObjectName("Label1");
    TimeTitle->move(464, 8);
    // It stands on the night sky of the wait picture: light letters with a dark shadow.
    SetTextColour(TimeTitle, clWhite);
    // A one-pixel offset with zero blur gives a hard shadow. The effect is parented to the label,
    // so it goes away with it.
    auto* shadow = new QGraphicsDropShadowEffect(TimeTitle);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(0);
    shadow->setColor(Qt::black);
    TimeTitle->setGraphicsEffect(shadow);

    // Two columns and no headers. The table only displays: nothing can be edited, and at most one
    // whole row is selected, the current human's. The columns, 92 plus 46 pixels wide, leave room
    // inside the 158-pixel table.
    TimeTable = new QTableWidget(0, 2, this);
    TimeTable->setObjectName("StringGrid1");
    TimeTable->setGeometry(467, 41, 158, 84);
    TimeTable->horizontalHeader()->hide();
    TimeTable->verticalHeader()->hide();
    TimeTable->verticalHeader()->setMinimumSectionSize(kRowHeight);
    TimeTable->verticalHeader()->setDefaultSectionSize(kRowHeight);
    TimeTable->setColumnWidth(0, 92);
    TimeTable->setColumnWidth(1, 46);
    TimeTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TimeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    TimeTable->setSelectionMode(QAbstractItemView::SingleSelection);
    TimeTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TimeTable->setFont(PixelFont(11, true));
    TimeTable->setTextElideMode(Qt::ElideNone);
    QPalette palette = TimeTable->palette();
    palette.setColor(QPalette::Base, ToQColor(clGray));
    palette.setColor(QPalette::Text, ToQColor(clWhite));
    TimeTable->setPalette(palette);

    OkButton = new TMvSpeedButton(this);
    OkButton->setObjectName("MvSpeedButton1");
    OkButton->setGeometry(32, 400, 573, 57);
    OkButton->setFont(PixelFont(24));
    OkButton->ModalResult = mrOk;
}

void TSelectMan::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(1350, "Выбор игрока"));
    OkButton->SetCaption(LanguageText(1351, "OK"));
    TimeTitle->setText(LanguageLines(1352, "Время\rпотраченное на игру :"));
    TimeTitle->adjustSize();
    YearTitle->setText(LanguageText(1353, "Год"));
    YearTitle->adjustSize();
    YourMoveTitle->SetCaption(LanguageText(1354, "ВАШ ХОД"));
    ApplyLanguageFont(this);
}

void TSelectMan::PrepareShow() {
    PlayerName->SetCaption(QString::fromStdString(CurrentPlayerName));
    YearValue->setText(QString::number(Year));
    YearValue->adjustSize();
    // The time table only makes sense when several humans share one computer.
    const bool hotSeat = HumanCount > 1 && GameType == kLocalGame;
    if (hotSeat) FillTimeTable();
    TimeTable->setVisible(hotSeat);
    TimeTitle->setVisible(hotSeat);
}

// Human h fills row h-1. Every cell gets a fresh item first, so a human with no matching state
// keeps empty cells instead of item() returning null below. Each state whose HumanPlayer equals h
// writes the name and time; if several states match, the last one's text stays. clearSelection
// drops the previous highlight before the current state's row is selected.
void TSelectMan::FillTimeTable() {
    TimeTable->clearSelection();
    TimeTable->setRowCount(HumanCount);
    for (int row = 0; row < HumanCount; ++row)
        for (int column = 0; column < 2; ++column) TimeTable->setItem(row, column, new QTableWidgetItem);
    for (int h = 1; h <= HumanCount; ++h) {
        for (int s = 1; s <= StateCount; ++s) {
            const TGos& g = mGos[s];
            if (g.HumanPlayer != static_cast<uint32_t>(h)) continue;
            TimeTable->item(h - 1, 0)->setText(QString::fromStdString(g.PlayerName.utf8()));
            TimeTable->item(h - 1, 1)->setText(QString::fromStdString(MoveTimeText(g.TotalMoveTime)));
            if (s == CurrentState) TimeTable->selectRow(h - 1);
        }
    }
}

// Only a show the program asked for, not one the system makes spontaneously, hides the window
// shown before this one.
void TSelectMan::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (!event->spontaneous()) HidePreviousForm();
}

}  // namespace mv
