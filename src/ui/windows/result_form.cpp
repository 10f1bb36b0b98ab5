#include "ui/windows/result_form.h"

#include "engine/battle_lines.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/messages.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/form_registry.h"
#include "widgets/rich_edit_lines.h"
#include "ui/window_placement.h"
#include "widgets/picture_fragments.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

constexpr TColor kWinColour = 0xC08000;
constexpr TColor kLoseColour = 0x0000C1;
constexpr TColor kLastBattleColour = 0xB3B6FB;
constexpr int kLoseGlyph = 29;
constexpr int kWinGlyph = 28;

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
    control->setAutoFillBackground(true);
}

std::string TextOf(int id) { return GetText(id, ""); }

bool IsState(int state) { return state >= 1 && state <= kMaxStates; }

// The state whose names and lines the window shows; none for a number that names no state.
const TGos* Defender() { return IsState(BattleDefender) ? &mGos[BattleDefender] : nullptr; }

void ShowResultScreen(int state, TProc::Page page) {
    auto* proc = qobject_cast<TProc*>(Form(FormId::Proc));
    if (IsState(state)) CurrentPlayerName = mGos[state].PlayerName.utf8();
    AlignFormsTo(Form(FormId::Main));
    // The winner is called to the screen by name; a fallen player is never told
    // it is his move, his lose page names him.
    if (page == TProc::kWinPage) {
        Host().ShowYourMoveScreen();
        AlignFormsTo(Form(FormId::SelectMan));
    }
    BattleDefender = static_cast<uint8_t>(IsState(state) ? state : 0);
    if (!proc) return;
    proc->Notebook1->setCurrentIndex(page);
    proc->FormActivate();
    proc->ShowModal();
    AlignFormsTo(proc);
}

}  // namespace

TProc::TProc() {
    setObjectName("Proc");
    setFixedSize(640, 480);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    Notebook1->setGeometry(2, 8, 255, 465);
    CreateLosePage();
    CreateWinPage();

    LastBattle = new QTextEdit(this);
    LastBattle->setObjectName("LastBattle");
    LastBattle->setGeometry(262, 7, 375, 466);
    LastBattle->setReadOnly(true);
    LastBattle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = LastBattle->palette();
    palette.setColor(QPalette::Base, ToQColor(kLastBattleColour));
    LastBattle->setPalette(palette);

    ApplyLanguage();
    LoadGlyphs();
}

void TProc::CreateLosePage() {
    auto* page = new QWidget;
    page->setObjectName("lose");
    Notebook1->insertWidget(kLosePage, page);
    // The player's name: as high as a line of its 32-pixel letters.
    Label4 = MakeLabel(page, {"Label4", {0, 64, 273, 37}, clWhite, 32, false});
    Label1 = MakeLabel(page, {"Label1", {60, 128, 0, 0}, clYellow, 19, false});
    Label2 = MakeLabel(page, {"Label2", {28, 168, 217, 33}, clYellow, 24, false});
    Label3 = MakeLabel(page, {"Label3", {56, 208, 0, 0}, clYellow, 19, false});
    Label5 = MakeLabel(page, {"Label5", {2, 254, 247, 74}, clBlack, 32, false});
    SpeedButton3 = MakeCloseButton(page, "SpeedButton3");
    SpeedButton3->OnClick = [this](QObject* sender) { SpeedButton3Click(sender); };
}

void TProc::CreateWinPage() {
    auto* page = new QWidget;
    page->setObjectName("win");
    Notebook1->insertWidget(kWinPage, page);
    Label9 = MakeLabel(page, {"Label9", {12, 16, 233, 37}, clWhite, 32, false});
    Label7 = MakeLabel(page, {"Label7", {4, 67, 241, 42}, clYellow, 32, false});
    Label6 = MakeLabel(page, {"Label6", {4, 120, 241, 101}, clLime, 19, true});
    Label10 = MakeLabel(page, {"Label10", {3, 240, 250, 97}, clBlack, 32, true});
    SpeedButton1 = MakeCloseButton(page, "SpeedButton1");
    SpeedButton1->OnClick = [this](QObject* sender) { SpeedButton3Click(sender); };
}

void TProc::ApplyLanguage() {
    setWindowTitle(QString::fromStdString(TextOf(1200)));
    SetLabelText(Label1, TextOf(1201));
    SetLabelText(Label3, TextOf(1202));
    SetLabelText(Label5, TextOf(1203));
    SpeedButton3->SetCaption(WithQtLineBreaks(TextOf(1204)));
    SetLabelText(Label7, TextOf(1205));
    SetLabelText(Label6, TextOf(1206));
    SetLabelText(Label10, TextOf(1207));
    SpeedButton1->SetCaption(WithQtLineBreaks(TextOf(1208)));
    ApplySmallScreenRule(this);
    ApplyLanguageFont(this);
    // These two are as large as their texts, in the language's font.
    for (QLabel* label : {Label1, Label3}) label->adjustSize();
}

void TProc::LoadGlyphs() {
    if (!IconList) return;
    IconList->LoadBitmap(SpeedButton3->Glyph(), kLoseGlyph);
    IconList->LoadBitmap(SpeedButton1->Glyph(), kWinGlyph);
}

void TProc::FormActivate() {
    SetBackgroundColour(this, Notebook1->currentIndex() == kWinPage ? kWinColour : kLoseColour);
    const TGos* defender = Defender();
    const QString player = defender ? QString::fromStdString(defender->PlayerName.utf8()) : QString();
    Label4->setText(player);
    Label9->setText(player);
    Label2->setText(defender ? QString::fromStdString(defender->Name.utf8()) : QString());

    TRichEditFiller filler(*LastBattle);
    for (const TMesRec& record : MesList)
        if (record.Kind == kBattleMessage && record.State == BattleDefender)
            filler.AddLine(ParseBattleLine(record.Text.utf8()).Text, record.Colour);
}

void TProc::SpeedButton3Click(QObject*) { close(); }

void ShowLoseScreen(int state) { ShowResultScreen(state, TProc::kLosePage); }

void ShowWinScreen(int state) { ShowResultScreen(state, TProc::kWinPage); }

}  // namespace mv
