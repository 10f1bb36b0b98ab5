/*
 * Shows the end of one state's game: a two-page stack with a lose page and a win page on the left,
 * and on the right a read-only box with that state's battle lines. ShowLoseScreen and
 * ShowWinScreen both go through ShowResultScreen. It stores the state in the global
 * BattleDefender, selects the page, then calls FormActivate, which reads BattleDefender and
 * MesList to fill in the names, the background and the lines, and then shows the window modally.
 * The window holds no game state of its own, so BattleDefender must be set before FormActivate
 * runs.
 */
#include "ui/windows/result_form.h"

#include "engine/battle_lines.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/messages.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/form_registry.h"
#include "ui/window_placement.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"
#include "widgets/rich_edit_lines.h"

namespace mv {
namespace {

constexpr TColor kWinColour = 0xC08000;
constexpr TColor kLoseColour = 0x0000C1;
constexpr TColor kLastBattleColour = 0xB3B6FB;
constexpr int kLoseGlyph = 29;
constexpr int kWinGlyph = 28;

// One label's look. MakeLabel turns it into a bold label aligned to the top left.
struct LabelLook {
    const char* name;
    QRect place;  // an empty size: as large as the text
    TColor colour;
    int pixels;
    bool wordWrap;
};

QLabel* MakeLabel(QWidget* page, const LabelLook& look) {
    auto* label = new QLabel(page);
    label->setObjectName(look.name);
    label->setGeometry(look.place);
    label->setFont(PixelFont(look.pixels, true));
    label->setWordWrap(look.wordWrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(label, look.colour);
    return label;
}

void SetLabelText(QLabel* label, const std::string& text) { label->setText(WithQtLineBreaks(text)); }

TMvSpeedButton* MakeCloseButton(QWidget* page, const char* name) {
    auto* button = new TMvSpeedButton(page);
    button->setObjectName(name);
    // Both pages use the same place, because only one page is visible at a time.
    button->setGeometry(24, 352, 210, 73);
    button->setFont(PixelFont(16, true));
    // White on the window's own colour, as the title screen's buttons.
    button->SetFlat(true);
    button->SetTransparent(true);
    SetTextColour(button, clWhite);
    return button;
}

void SetBackgroundColour(QWidget* control, TColor colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    control->setPalette(palette);
    // Without auto-fill, the Window colour set just above would not be painted.
    control->setAutoFillBackground(true);
}

std::string TextOf(int id) { return GetText(id, ""); }

// Valid states run from 1 to kMaxStates. A value of 0, or anything above kMaxStates, names no
// state.
bool IsState(int state) { return state >= 1 && state <= kMaxStates; }

// The state whose names and lines the window shows; none for a number that names no state.
const TGos* Defender() { return IsState(BattleDefender) ? &mGos[BattleDefender] : nullptr; }

void ShowResultScreen(int state, TProc::Page page) {
    auto* proc = qobject_cast<TProc*>(Form(FormId::Proc));
    // An invalid state leaves CurrentPlayerName as it was.
    if (IsState(state)) CurrentPlayerName = mGos[state].PlayerName.utf8();
    AlignFormsTo(Form(FormId::Main));
    // The winner at a shared computer is called to the screen by name; a
    // fallen player is never told it is his move, his lose page names him, and
    // neither is a network game's winner, who has a screen of his own.
    const bool networkGame = GameType == kNetServer || GameType == kNetClient;
    if (page == TProc::kWinPage && !networkGame) {
        Host().ShowYourMoveScreen();
        AlignFormsTo(Form(FormId::SelectMan));
    }
    // An invalid state is stored as 0, so Defender() returns nullptr and FormActivate leaves the
    // names blank.
    BattleDefender = static_cast<uint8_t>(IsState(state) ? state : 0);
    // BattleDefender is already set even when there is no Proc form to show.
    if (!proc) return;
    proc->Pages->setCurrentIndex(page);
    // FormActivate must follow setCurrentIndex, because it picks the background colour from the
    // page that is current.
    proc->FormActivate();
    proc->ShowModal();
    AlignFormsTo(proc);
}

}  // namespace

TProc::TProc() {
    setObjectName("Proc");
    setFixedSize(640, 480);
    Pages = new QStackedWidget(this);
    Pages->setObjectName("Notebook1");
    Pages->setGeometry(2, 8, 255, 465);
    // Each page is inserted at the index of its constant, which is also the index ShowResultScreen
    // passes to setCurrentIndex.
    CreateLosePage();
    CreateWinPage();

    LastBattle = new QTextEdit(this);
    LastBattle->setObjectName("LastBattle");
    LastBattle->setGeometry(262, 7, 375, 466);
    LastBattle->setReadOnly(true);
    LastBattle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = LastBattle->palette();
    // Base is the palette role for the text area's background.
    palette.setColor(QPalette::Base, ToQColor(kLastBattleColour));
    LastBattle->setPalette(palette);

    ApplyLanguage();
    LoadGlyphs();
}

void TProc::CreateLosePage() {
    auto* page = new QWidget;
    page->setObjectName("lose");
    Pages->insertWidget(kLosePage, page);
    // The player's name: as high as a line of its 32-pixel letters.
    LosePlayerName = MakeLabel(page, {"Label4", {0, 64, 273, 37}, clWhite, 32, false});
    StateOfText = MakeLabel(page, {"Label1", {60, 128, 0, 0}, clYellow, 19, false});
    LostStateName = MakeLabel(page, {"Label2", {28, 168, 217, 33}, clYellow, 24, false});
    DestroyedText = MakeLabel(page, {"Label3", {56, 208, 0, 0}, clYellow, 19, false});
    YouLostText = MakeLabel(page, {"Label5", {2, 254, 247, 74}, clBlack, 32, false});
    LoseCloseButton = MakeCloseButton(page, "SpeedButton3");
    // Both pages' close buttons lead to the same handler, which closes the window.
    LoseCloseButton->OnClick = [this](QObject* sender) { CloseButtonClick(sender); };
}

void TProc::CreateWinPage() {
    auto* page = new QWidget;
    page->setObjectName("win");
    Pages->insertWidget(kWinPage, page);
    WinPlayerName = MakeLabel(page, {"Label9", {12, 16, 233, 37}, clWhite, 32, false});
    CongratulationsText = MakeLabel(page, {"Label7", {4, 67, 241, 42}, clYellow, 32, false});
    // Word wrap is on, so the longer victory text breaks within its 241-pixel width.
    VictoryText = MakeLabel(page, {"Label6", {4, 120, 241, 101}, clLime, 19, true});
    YouWonText = MakeLabel(page, {"Label10", {3, 240, 250, 97}, clBlack, 32, true});
    WinCloseButton = MakeCloseButton(page, "SpeedButton1");
    WinCloseButton->OnClick = [this](QObject* sender) { CloseButtonClick(sender); };
}

void TProc::ApplyLanguage() {
    setWindowTitle(QString::fromStdString(TextOf(1200)));
    SetLabelText(StateOfText, TextOf(1201));
    SetLabelText(DestroyedText, TextOf(1202));
    SetLabelText(YouLostText, TextOf(1203));
    LoseCloseButton->SetCaption(WithQtLineBreaks(TextOf(1204)));
    SetLabelText(CongratulationsText, TextOf(1205));
    SetLabelText(VictoryText, TextOf(1206));
    SetLabelText(YouWonText, TextOf(1207));
    WinCloseButton->SetCaption(WithQtLineBreaks(TextOf(1208)));
    ApplySmallScreenRule(this);
    ApplyLanguageFont(this);
    // These two are as large as their texts, in the language's font.
    for (QLabel* label : {StateOfText, DestroyedText}) label->adjustSize();
}

void TProc::LoadGlyphs() {
    if (!IconList) return;
    IconList->LoadBitmap(LoseCloseButton->Glyph(), kLoseGlyph);
    IconList->LoadBitmap(WinCloseButton->Glyph(), kWinGlyph);
}

void TProc::FormActivate() {
    SetBackgroundColour(this, Pages->currentIndex() == kWinPage ? kWinColour : kLoseColour);
    const TGos* defender = Defender();
    // With no defender, both player labels and the state name are left empty.
    const QString player = defender ? QString::fromStdString(defender->PlayerName.utf8()) : QString();
    LosePlayerName->setText(player);
    WinPlayerName->setText(player);
    LostStateName->setText(defender ? QString::fromStdString(defender->Name.utf8()) : QString());

    TRichEditFiller filler(*LastBattle);
    // Only battle messages about the shown state are used. Each one is parsed, and its Text part
    // is added in the record's own colour.
    for (const TMesRec& record : MesList)
        if (record.Kind == kBattleMessage && record.State == BattleDefender)
            filler.AddLine(ParseBattleLine(record.Text.utf8()).Text, record.Colour);
}

void TProc::CloseButtonClick(QObject*) { close(); }

void ShowLoseScreen(int state) { ShowResultScreen(state, TProc::kLosePage); }

void ShowWinScreen(int state) { ShowResultScreen(state, TProc::kWinPage); }

}  // namespace mv
