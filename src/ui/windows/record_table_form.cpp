#include "ui/windows/record_table_form.h"

#include <QDesktopServices>
#include <QShowEvent>
#include <QUrl>
#include <string>

#include "engine/game_data.h"
#include "engine/hall_of_fame.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "widgets/colors.h"
#include "widgets/picture_fragments.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

constexpr TColor kFormColor = 0x1895D1;

// The cells of a row, left to right, in the row's coordinates.
struct Column {
    const char* name;
    int x;
    int width;
    int captionText;  // 0: no caption over the column
};
const Column kColumns[] = {
    {"Rank", 4, 23, 0},
    {"Name", 30, 160, 6004},
    {"Points", 195, 62, 6005},
    {"TotalStates", 262, 41, 6006},
    {"DestroyedStates", 308, 56, 6007},
    {"VictoryYear", 369, 47, 6008},
    {"ScienceSum", 421, 71, 6009},
    {"SaveCount", 497, 60, 6010},
};
constexpr int kRowLeft = 3;
constexpr int kHeaderLeft = 32;
const char* const kRowNames[] = {"Panel1", "Panel2", "Panel3", "Panel4",
                                 "Panel5", "Panel6", "Panel7", "Panel9"};
constexpr int kRankTops[] = {109, 145, 181, 217, 253, 289, 325};
constexpr int kLastGameTop = 394;

QString NumberOrDash(int32_t value) {
    return value == 0 ? QStringLiteral("-") : QString::number(value);
}

QLabel* Cell(QWidget* row, const QString& name) { return row->findChild<QLabel*>(name); }

}  // namespace

TRecordTable::TRecordTable(QWidget* parent) : TModalForm(parent) {
    setObjectName("RecordTable");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    OpenUrl = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
    ShowMessage = [](const std::string& text) { ShowMessageBox(text); };
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(kFormColor));
    setPalette(colours);
    setAutoFillBackground(true);
    CreateControls();
    ApplyLanguage();
    LoadGlyphs();
}

void TRecordTable::CreateControls() {
    MvLabel1 = new TMvLabel(this);
    MvLabel1->setObjectName("MvLabel1");
    MvLabel1->SetAutoSize(false);
    // Tall enough for the 37-pixel letters with their accents and tails.
    MvLabel1->setGeometry(8, 10, 453, 44);
    MvLabel1->SetTransparent(true);
    MvLabel1->setFont(PixelFont(37, false, "Times New Roman"));
    MvLabel1->SetShadowColor(clYellow);
    MvLabel1->SetShadowSize(2);
    MvLabel1->SetShadowPos(TShadowPosition::spRightBottom);
    SetTextColour(MvLabel1, clMaroon);

    Panel8 = new TCustomPanel(this);
    Panel8->setObjectName("Panel8");
    Panel8->setGeometry(kHeaderLeft, 72, 581, 37);
    for (const Column& column : kColumns) {
        if (column.captionText == 0) continue;
        auto* caption = new QLabel(Panel8);
        caption->setObjectName(column.name);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(PixelFont(11, false, "Arial"));  // two lines over narrow columns
        caption->setGeometry(kRowLeft + column.x - kHeaderLeft, 2, column.width, 33);
    }

    for (std::size_t i = 0; i < 7; ++i)
        RowPanels[i] = CreateRow(kRowNames[i], kRankTops[i], QString::number(i + 1));
    // The last game has no rank of its own.
    RowPanels[7] = CreateRow(kRowNames[7], kLastGameTop, QString::fromUtf8("—"));

    Label75 = new QLabel(this);
    Label75->setObjectName("Label75");
    Label75->setGeometry(8, 366, 400, 24);
    Label75->setFont(PixelFont(19, true, "Times New Roman"));
    SetTextColour(Label75, clYellow);

    auto makeButton = [this](const char* name, QRect place, void (TRecordTable::*click)(QObject*)) {
        auto* button = new TMvSpeedButton(this);
        button->setObjectName(name);
        button->setGeometry(place);
        button->OnClick = [this, click](QObject* sender) { (this->*click)(sender); };
        return button;
    };
    SpeedButton4 = makeButton("SpeedButton4", {4, 73, 26, 33}, &TRecordTable::SpeedButton4Click);
    SpeedButton4->SetCaption(QString::fromUtf8("×"));
    SpeedButton4->setFont(PixelFont(16, true, "Arial"));
    SetTextColour(SpeedButton4, clRed);
    MvSpeedButton2 =
        makeButton("MvSpeedButton2", {212, 440, 157, 25}, &TRecordTable::MvSpeedButton2Click);
    MvSpeedButton1 =
        makeButton("MvSpeedButton1", {380, 440, 119, 25}, &TRecordTable::MvSpeedButton1Click);
    SpeedButton1 =
        makeButton("SpeedButton1", {508, 440, 111, 25}, &TRecordTable::SpeedButton1Click);
    for (TMvSpeedButton* button : {MvSpeedButton2, MvSpeedButton1, SpeedButton1})
        button->SetLayout(TButtonLayout::blGlyphLeft);

    SpeedButton2 = makeButton("SpeedButton2", {}, &TRecordTable::SpeedButton2Click);
    SpeedButton3 = makeButton("SpeedButton3", {}, &TRecordTable::SpeedButton3Click);
    SpeedButton5 = makeButton("SpeedButton5", {}, &TRecordTable::SpeedButton5Click);
    SpeedButton6 = makeButton("SpeedButton6", {}, &TRecordTable::SpeedButton6Click);
    SpeedButton8 = makeButton("SpeedButton8", {}, &TRecordTable::SpeedButton8Click);
    for (TMvSpeedButton* button :
         {SpeedButton2, SpeedButton3, SpeedButton5, SpeedButton6, SpeedButton8})
        button->hide();
}

TCustomPanel* TRecordTable::CreateRow(const char* name, int top, const QString& rank) {
    auto* row = new TCustomPanel(this);
    row->setObjectName(name);
    row->setGeometry(kRowLeft, top, 616, 33);
    for (const Column& column : kColumns) {
        auto* cell = new QLabel(row);
        cell->setObjectName(column.name);
        cell->setGeometry(column.x, 4, column.width, 25);
        cell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        cell->setAlignment(column.captionText == 6004 ? Qt::AlignLeft | Qt::AlignVCenter
                                                      : Qt::AlignCenter);
        cell->setIndent(4);
    }
    Cell(row, "Rank")->setText(rank);
    return row;
}

void TRecordTable::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(6000));
    MvLabel1->SetCaption(LanguageText(6001));
    for (const Column& column : kColumns)
        if (column.captionText != 0)
            Cell(Panel8, column.name)->setText(LanguageLines(column.captionText));
    Label75->setText(LanguageText(6012));
    SpeedButton4->setToolTip(QString::fromStdString(GetText(6019, "Рекорды по-умолчанию")));
    MvSpeedButton2->SetCaption(LanguageText(6016));
    MvSpeedButton1->SetCaption(LanguageText(6015));
    SpeedButton1->SetCaption(LanguageText(6002));
    ApplyLanguageFont(this);
}

void TRecordTable::LoadGlyphs() {
    if (!IconList) return;
    IconList->LoadBitmap(MvSpeedButton2->Glyph(), 32);
    IconList->LoadBitmap(MvSpeedButton1->Glyph(), 31);
    IconList->LoadBitmap(SpeedButton1->Glyph(), 13);
}

void TRecordTable::PrepareActivation() {
    SpeedButton3->Click();
    SpeedButton5->Click();
}

void TRecordTable::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (!event->spontaneous()) HidePreviousForm();
}

void TRecordTable::SpeedButton1Click(QObject*) { close(); }

void TRecordTable::SpeedButton2Click(QObject*) { SaveRecordTable(); }

void TRecordTable::SpeedButton3Click(QObject*) { LoadRecordTable(); }

void TRecordTable::SpeedButton4Click(QObject*) {
    if (!AskYesNo(GetText(3224, "Вы уверены, что хотите очистить таблицу от своих рекордов ?")))
        return;
    SpeedButton8->Click();
    SpeedButton2->Click();
    SpeedButton3->Click();
    SpeedButton5->Click();
}

void TRecordTable::SpeedButton5Click(QObject*) {
    for (std::size_t i = 0; i < RowPanels.size(); ++i) {
        const TRecordEntry& entry = RecordEntries[i];
        QWidget* row = RowPanels[i];
        Cell(row, "Name")->setText(QString::fromStdString(entry.Name.utf8()));
        Cell(row, "Points")->setText(NumberOrDash(entry.Points));
        Cell(row, "TotalStates")->setText(NumberOrDash(entry.TotalStates));
        Cell(row, "DestroyedStates")->setText(NumberOrDash(entry.DestroyedStates));
        Cell(row, "VictoryYear")->setText(NumberOrDash(entry.VictoryYear));
        Cell(row, "ScienceSum")->setText(NumberOrDash(entry.ScienceSum));
        // Saves lower the score only at professional difficulty, so only there are they shown.
        Cell(row, "SaveCount")
            ->setText(entry.Difficulty == kProfessional ? NumberOrDash(entry.SaveCount)
                                                        : QStringLiteral("-"));
    }
}

void TRecordTable::SpeedButton6Click(QObject*) { EnterLastGame(); }

void TRecordTable::SpeedButton8Click(QObject*) { RecordEntries = BuiltInRecordEntries(); }

void TRecordTable::MvSpeedButton1Click(QObject*) {
    ShowMessageBox(GetText(3225, "") + GetText(3226, ""));
}

void TRecordTable::MvSpeedButton2Click(QObject*) {
    const QString address = HallOfFameUrl();
    if (address.isEmpty())
        ShowMessage(GetText(6017, "Адрес рекордов в Интернете не указан: [Urls] HallOfFame в файле marvolt.INI."));
    else if (!OpenUrl(QUrl(address)))
        ShowMessage(Format(GetText(6018, "Не удалось открыть браузер со страницей рекордов:|%s"),
                           {address.toStdString()}));
}

QString HallOfFameUrl() {
    // The game has no site of its own to fall back on.
    const QUrl url(QString::fromStdString(Language ? Language->ReadString("Urls", "HallOfFame", "") : ""),
                   QUrl::StrictMode);
    const bool web = url.isValid() && (url.scheme() == "http" || url.scheme() == "https") &&
                     !url.host().isEmpty();
    return web ? url.toString() : QString();
}

}  // namespace mv
