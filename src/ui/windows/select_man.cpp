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

std::string MoveTimeText(double days) {
    if (!std::isfinite(days)) days = 0;
    const Extended dayPart = std::fmod(std::fabs(static_cast<Extended>(days)), 1.0L);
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
    StretchPicture(*Image1, LanguagePicture(kWaitBackgroundKey));
    ApplyLanguage();
}

void TSelectMan::CreateControls() {
    Image1 = new TImage(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 640, 480);

    MvLabel1 = new TMvLabel(this);
    MvLabel1->setObjectName("MvLabel1");
    MvLabel1->SetAutoSize(false);
    MvLabel1->setGeometry(30, 168, 579, 72);
    MvLabel1->SetAlignment(TAlignment::taCenter);
    MvLabel1->SetTransparent(true);
    MvLabel1->setFont(PixelFont(64, false, "Times New Roman"));
    SetTextColour(MvLabel1, clRed);

    MvLabel2 = new TMvLabel(this);
    MvLabel2->setObjectName("MvLabel2");
    MvLabel2->SetAutoSize(false);
    MvLabel2->setGeometry(99, 256, 489, 49);
    MvLabel2->SetAlignment(TAlignment::taCenter);
    MvLabel2->SetColor(clSilver);
    MvLabel2->SetShadowColor(clYellow);
    MvLabel2->setFont(PixelFont(32, true, "Times New Roman"));
    SetTextColour(MvLabel2, clBlue);

    Label97 = MakeYearLabel(this, "Label97", QPoint(31, 353));
    Label98 = MakeYearLabel(this, "Label98", QPoint(87, 354));
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->move(464, 8);
    // It stands on the night sky of the wait picture: light letters with a dark shadow.
    SetTextColour(Label1, clWhite);
    auto* shadow = new QGraphicsDropShadowEffect(Label1);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(0);
    shadow->setColor(Qt::black);
    Label1->setGraphicsEffect(shadow);

    StringGrid1 = new QTableWidget(0, 2, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setGeometry(467, 41, 158, 84);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setMinimumSectionSize(kRowHeight);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->setColumnWidth(0, 92);
    StringGrid1->setColumnWidth(1, 46);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setFont(PixelFont(11, true));
    StringGrid1->setTextElideMode(Qt::ElideNone);
    QPalette palette = StringGrid1->palette();
    palette.setColor(QPalette::Base, ToQColor(clGray));
    palette.setColor(QPalette::Text, ToQColor(clWhite));
    StringGrid1->setPalette(palette);

    MvSpeedButton1 = new TMvSpeedButton(this);
    MvSpeedButton1->setObjectName("MvSpeedButton1");
    MvSpeedButton1->setGeometry(32, 400, 573, 57);
    MvSpeedButton1->setFont(PixelFont(24));
    MvSpeedButton1->ModalResult = mrOk;
}

void TSelectMan::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(1350, "Выбор игрока"));
    MvSpeedButton1->SetCaption(LanguageText(1351, "OK"));
    Label1->setText(LanguageLines(1352, "Время\rпотраченное на игру :"));
    Label1->adjustSize();
    Label97->setText(LanguageText(1353, "Год"));
    Label97->adjustSize();
    MvLabel2->SetCaption(LanguageText(1354, "ВАШ ХОД"));
    ApplyLanguageFont(this);
}

void TSelectMan::PrepareShow() {
    MvLabel1->SetCaption(QString::fromStdString(CurrentPlayerName));
    Label98->setText(QString::number(Year));
    Label98->adjustSize();
    const bool hotSeat = HumanCount > 1 && GameType == kLocalGame;
    if (hotSeat) FillTimeTable();
    StringGrid1->setVisible(hotSeat);
    Label1->setVisible(hotSeat);
}

void TSelectMan::FillTimeTable() {
    StringGrid1->clearSelection();
    StringGrid1->setRowCount(HumanCount);
    for (int row = 0; row < HumanCount; ++row)
        for (int column = 0; column < 2; ++column) StringGrid1->setItem(row, column, new QTableWidgetItem);
    for (int h = 1; h <= HumanCount; ++h) {
        for (int s = 1; s <= StateCount; ++s) {
            const TGos& g = mGos[s];
            if (g.HumanPlayer != static_cast<uint32_t>(h)) continue;
            StringGrid1->item(h - 1, 0)->setText(QString::fromStdString(g.PlayerName.utf8()));
            StringGrid1->item(h - 1, 1)->setText(QString::fromStdString(MoveTimeText(g.TotalMoveTime)));
            if (s == CurrentState) StringGrid1->selectRow(h - 1);
        }
    }
}

void TSelectMan::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (!event->spontaneous()) HidePreviousForm();
}

}  // namespace mv
