/*
 * Builds the hall-of-fame window as a strip of column captions over eight row panels: seven ranked
 * rows and one last-game row, each a set of sunken labels laid out from kColumns. Loading, saving,
 * resetting and redrawing the table are click handlers of hidden buttons, so other code and
 * ResetButtonClick run them by calling Click() in a set order. RedrawButtonClick copies
 * RecordEntries into the rows by index, and PrepareActivation loads before it redraws. The online
 * button reads its address from HallOfFameUrl and reports through the OpenUrl and ShowMessage
 * hooks, which tests can replace.
 */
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
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"

namespace mv {
namespace {

// The window's background colour, given to the palette in the constructor.
constexpr TColor kFormColor = 0x1895D1;

// The cells of a row, left to right, in the row's coordinates.
struct Column {
    const char* name;
    // Captions reuse x: a caption sits at kRowLeft + x - kHeaderLeft inside ColumnCaptions, so for
    // Name, 3 + 30 - 32 = 1, which puts it at 33 on the form, the same as the row cell.
    int x;
    int width;
    int captionText;  // 0: no caption over the column
};
// Each name is both the objectName of a cell in every row and of the column's caption, and Cell()
// finds them by that name, so renaming one here renames both.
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
// The eighth row is Panel9 because Panel8 is the caption strip's name.
const char* const kRowNames[] = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "Panel6", "Panel7", "Panel9"};
// Rows are 33 pixels high and start 36 apart, which leaves a 3-pixel gap between ranks. The first
// row starts at 109, where the caption strip ends (72 + 37).
constexpr int kRankTops[] = {109, 145, 181, 217, 253, 289, 325};
// Placed below LastGameTitle, which covers 366 to 390.
constexpr int kLastGameTop = 394;

// A zero field shows as "-", so 0 points shows "-" and 12 shows "12".
QString NumberOrDash(int32_t value) { return value == 0 ? QStringLiteral("-") : QString::number(value); }

// Cell names repeat in every row, so the search must start from the right panel. It returns
// nullptr for a name that no child has.
QLabel* Cell(QWidget* row, const QString& name) { return row->findChild<QLabel*>(name); }

}  // namespace

// CreateControls must run before ApplyLanguage and LoadGlyphs, because both dereference the
// controls it makes.
TRecordTable::TRecordTable(QWidget* parent) : TModalForm(parent) {
    setObjectName("RecordTable");
    // There is no maximize button, to go with the fixed 640×480 size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    OpenUrl = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
    ShowMessage = [](const std::string& text) { ShowMessageBox(text); };
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(kFormColor));
    setPalette(colours);
    // Without auto-fill, the palette's Window colour would not be painted.
    setAutoFillBackground(true);
    CreateControls();
    ApplyLanguage();
    LoadGlyphs();
}

void TRecordTable::CreateControls() {
    Title = new TMvLabel(this);
    Title->setObjectName("MvLabel1");
    Title->SetAutoSize(false);
    // Tall enough for the 37-pixel letters with their accents and tails.
    Title->setGeometry(8, 10, 453, 44);
    Title->SetTransparent(true);
    Title->setFont(PixelFont(37, false, "Times New Roman"));
    Title->SetShadowColor(clYellow);
    Title->SetShadowSize(2);
    Title->SetShadowPos(TShadowPosition::spRightBottom);
    SetTextColour(Title, clMaroon);

    ColumnCaptions = new TCustomPanel(this);
    ColumnCaptions->setObjectName("Panel8");
    ColumnCaptions->setGeometry(kHeaderLeft, 72, 581, 37);
    for (const Column& column : kColumns) {
        if (column.captionText == 0) continue;
        auto* caption = new QLabel(ColumnCaptions);
        caption->setObjectName(column.name);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(PixelFont(11, false, "Arial"));  // two lines over narrow columns
        // Captions are 33 pixels high inside the 37-pixel strip, which leaves room for two lines
        // of 11-pixel text.
        caption->setGeometry(kRowLeft + column.x - kHeaderLeft, 2, column.width, 33);
    }

    // Ranks 1 to 7 are written into the Rank cells once, here. Redraw never changes them.
    for (std::size_t i = 0; i < 7; ++i) RowPanels[i] = CreateRow(kRowNames[i], kRankTops[i], QString::number(i + 1));
    // The last game has no rank of its own.
    RowPanels[7] = CreateRow(kRowNames[7], kLastGameTop, QString::fromUtf8("—"));

    LastGameTitle = new QLabel(this);
    LastGameTitle->setObjectName("Label75");
    LastGameTitle->setGeometry(8, 366, 400, 24);
    LastGameTitle->setFont(PixelFont(19, true, "Times New Roman"));
    SetTextColour(LastGameTitle, clYellow);

    // The hidden buttons get an empty rectangle, and each OnClick forwards to the given member
    // handler.
    auto makeButton = [this](const char* name, QRect place, void (TRecordTable::*click)(QObject*)) {
        auto* button = new TMvSpeedButton(this);
        button->setObjectName(name);
        button->setGeometry(place);
        button->OnClick = [this, click](QObject* sender) { (this->*click)(sender); };
        return button;
    };
    // The reset button sits left of the caption strip (which starts at 32), above the Rank column,
    // which has no caption.
    ResetButton = makeButton("SpeedButton4", {4, 73, 26, 33}, &TRecordTable::ResetButtonClick);
    ResetButton->SetCaption(QString::fromUtf8("×"));
    ResetButton->setFont(PixelFont(16, true, "Arial"));
    SetTextColour(ResetButton, clRed);
    OnlineRecordsButton = makeButton("MvSpeedButton2", {212, 440, 157, 25}, &TRecordTable::OnlineRecordsButtonClick);
    HowToEnterButton = makeButton("MvSpeedButton1", {380, 440, 119, 25}, &TRecordTable::HowToEnterButtonClick);
    CloseButton = makeButton("SpeedButton1", {508, 440, 111, 25}, &TRecordTable::CloseButtonClick);
    for (TMvSpeedButton* button : {OnlineRecordsButton, HowToEnterButton, CloseButton})
        button->SetLayout(TButtonLayout::blGlyphLeft);

    // These buttons are never shown. Other code presses them with Click(), so their handlers make
    // up the table's procedures.
    SaveButton = makeButton("SpeedButton2", {}, &TRecordTable::SaveButtonClick);
    LoadButton = makeButton("SpeedButton3", {}, &TRecordTable::LoadButtonClick);
    RedrawButton = makeButton("SpeedButton5", {}, &TRecordTable::RedrawButtonClick);
    EnterLastGameButton = makeButton("SpeedButton6", {}, &TRecordTable::EnterLastGameButtonClick);
    BuiltInButton = makeButton("SpeedButton8", {}, &TRecordTable::BuiltInButtonClick);
    for (TMvSpeedButton* button : {SaveButton, LoadButton, RedrawButton, EnterLastGameButton, BuiltInButton})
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
        // 6004 is the Name column's caption text, so only the name cell is left-aligned and all
        // the numbers are centred.
        cell->setAlignment(column.captionText == 6004 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        cell->setIndent(4);
    }
    Cell(row, "Rank")->setText(rank);
    return row;
}

void TRecordTable::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(6000));
    Title->SetCaption(LanguageText(6001));
    for (const Column& column : kColumns)
        if (column.captionText != 0) Cell(ColumnCaptions, column.name)->setText(LanguageLines(column.captionText));
    LastGameTitle->setText(LanguageText(6012));
    ResetButton->setToolTip(LanguageText(6019, "Рекорды по-умолчанию"));
    OnlineRecordsButton->SetCaption(LanguageText(6016));
    HowToEnterButton->SetCaption(LanguageText(6015));
    CloseButton->SetCaption(LanguageText(6002));
    ApplyLanguageFont(this);
}

void TRecordTable::LoadGlyphs() {
    // Without an icon list the three buttons stay without pictures.
    if (!IconList) return;
    IconList->LoadBitmap(OnlineRecordsButton->Glyph(), 32);
    IconList->LoadBitmap(HowToEnterButton->Glyph(), 31);
    IconList->LoadBitmap(CloseButton->Glyph(), 13);
}

void TRecordTable::PrepareActivation() {
    // Load must come first, or Redraw would show entries that are still in memory from before.
    LoadButton->Click();
    RedrawButton->Click();
}

void TRecordTable::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only a show made by the program hides the previous form.
    if (!event->spontaneous()) HidePreviousForm();
}

void TRecordTable::CloseButtonClick(QObject*) { close(); }

void TRecordTable::SaveButtonClick(QObject*) { SaveRecordTable(RecordFile); }

void TRecordTable::LoadButtonClick(QObject*) { LoadRecordTable(RecordFile); }

void TRecordTable::ResetButtonClick(QObject*) {
    // Each step below relies on the one before it. The built-in entries replace those in memory,
    // Save writes them over the player's file, Load reads that file back, and Redraw shows it. If
    // Save were skipped, the next Load would bring the old records back.
    if (!AskYesNo(GetText(3224, "Вы уверены, что хотите очистить таблицу от своих рекордов?"))) return;
    BuiltInButton->Click();
    SaveButton->Click();
    LoadButton->Click();
    RedrawButton->Click();
}

void TRecordTable::RedrawButtonClick(QObject*) {
    // Row i shows RecordEntries[i]: entries 0 to 6 are the ranks and entry 7 is the last game, so
    // RecordEntries must hold at least eight entries.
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
            ->setText(entry.Difficulty == kProfessional ? NumberOrDash(entry.SaveCount) : QStringLiteral("-"));
    }
}

void TRecordTable::EnterLastGameButtonClick(QObject*) { EnterLastGame(RecordFile); }

// This changes only the entries in memory. Nothing is written to the file or shown until Save or
// Redraw runs.
void TRecordTable::BuiltInButtonClick(QObject*) { RecordEntries = BuiltInRecordEntries(); }

void TRecordTable::HowToEnterButtonClick(QObject*) { ShowMessageBox(GetText(3225, "") + GetText(3226, "")); }

// Two failures get two different messages: no usable address at all, or an address the browser
// hook could not open, which is put into the message through %s.
void TRecordTable::OnlineRecordsButtonClick(QObject*) {
    const QString address = HallOfFameUrl();
    if (address.isEmpty())
        ShowMessage(GetText(6017, "Адрес таблицы рекордов в Интернете не задан в настройках игры."));
    else if (!OpenUrl(QUrl(address)))
        ShowMessage(
            Format(GetText(6018, "Не удалось открыть браузер со страницей рекордов:|%s"), {address.toStdString()}));
}

// Without a language object the value is empty. StrictMode parsing, together with the checks
// below, rejects anything that is not an http or https address with a host, such as a bare file
// path, and then an empty string is returned.
QString HallOfFameUrl() {
    // The game has no site of its own to fall back on.
    const QUrl url(QString::fromStdString(Language ? Language->ReadString("Urls", "HallOfFame", "") : ""),
                   QUrl::StrictMode);
    const bool web = url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
    return web ? url.toString() : QString();
}

}  // namespace mv
