#include "ui/network/multi_player_form.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>

#include "engine/game_data.h"
#include "support/text/language_file.h"
#include "ui/main/battle_view.h"
#include "ui/network/chat.h"
#include "ui/control_look.h"
#include "ui/form_registry.h"
#include "ui/map_painting.h"
#include "ui/named_controls.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "widgets/picture_fragments.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

constexpr int kAbortGlyph = 13;
constexpr int kFirstInterval = 1;     // the first wait of a game is seen at once
constexpr int kLaterInterval = 1000;  // after that, once a second is enough
constexpr QSize kMapSize{202, 202};

}  // namespace

TMultiPlayer::TMultiPlayer(QWidget* parent) : TModalForm(parent) {
    setObjectName("MultiPlayer");
    // No close box: a wait ends when the others have moved, or by the abort button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 480);
    CreateControls();
    ApplyLanguage();
    LoadGlyphs();
}

void TMultiPlayer::CreateControls() {
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    Notebook1->setGeometry(0, 0, 640, 480);
    CreateClientPage();
    CreateServerPage();
    CreateClosePage();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kFirstInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    TimerSec = new QTimer(this);
    TimerSec->setObjectName("TimerSec");
    TimerSec->setInterval(1000);
    connect(TimerSec, &QTimer::timeout, this, [this] { TimerSecTimer(); });
}

void TMultiPlayer::CreateClientPage() {
    ClientWait = new QWidget(Notebook1);
    ClientWait->setObjectName("ClientWait");
    Notebook1->addWidget(ClientWait);
    Label1 = MakeLabel(ClientWait, "Label1", {20, 180, 600, 40});
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(PixelFont(20, true));
    Label2 = MakeLabel(ClientWait, "Label2", {20, 226, 600, 30});
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(PixelFont(20, true));
    // A client is never left waiting for a server that will not come without a way out.
    SpeedButton2 = MakeButton(ClientWait, "SpeedButton2", {240, 420, 160, 36});
    SpeedButton2->OnClick = [this](QObject*) { BitBtn1Click(); };
}

void TMultiPlayer::CreateServerPage() {
    ServerWait = new QWidget(Notebook1);
    ServerWait->setObjectName("ServerWait");
    Notebook1->addWidget(ServerWait);
    MapImage = new TImage(ServerWait);
    MapImage->setObjectName("MapImage");
    MapImage->setGeometry(QRect(QPoint(8, 8), kMapSize));
    Label3 = MakeLabel(ServerWait, "Label3", {220, 8, 330, 20});
    Label3->setWordWrap(true);
    Label4 = MakeLabel(ServerWait, "Label4", {560, 8, 72, 20});
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MvCheckListBox1 = new TMvCheckListBox(ServerWait);
    MvCheckListBox1->setObjectName("MvCheckListBox1");
    MvCheckListBox1->setGeometry(220, 32, 412, 92);
    MvCheckListBox1->SetColumns(3);
    MvCheckListBox1->SetSorted(true);
    MvCheckListBox1->setEnabled(false);  // the marks come from the players' moves, never from a click
    RichEdit1 = new QTextEdit(ServerWait);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setGeometry(220, 130, 412, 80);
    RichEditInWaitEOT = new QTextEdit(ServerWait);
    RichEditInWaitEOT->setObjectName("RichEditInWaitEOT");
    RichEditInWaitEOT->setGeometry(8, 218, 624, 210);
    Edit1 = new QLineEdit(ServerWait);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(8, 438, 452, 24);
    Chat().AddPane(RichEditInWaitEOT, 22);
    Chat().InstallEntry(Edit1);
    SpeedButton1 = MakeButton(ServerWait, "SpeedButton1", {468, 432, 164, 36});
    SpeedButton1->OnClick = [this](QObject*) { BitBtn1Click(); };
    ShowMap = new TMvSpeedButton(ServerWait);
    ShowMap->setObjectName("ShowMap");
    ShowMap->hide();
    ShowMap->OnClick = [this](QObject*) { ShowMapClick(); };
}

void TMultiPlayer::CreateClosePage() {
    ServerClose = new QWidget(Notebook1);
    ServerClose->setObjectName("ServerClose");
    Notebook1->addWidget(ServerClose);
    Label5 = MakeLabel(ServerClose, "Label5", {20, 180, 600, 40});
    Label5->setAlignment(Qt::AlignCenter);
    Label6 = MakeLabel(ServerClose, "Label6", {20, 226, 600, 30});
    Label6->setAlignment(Qt::AlignCenter);
}

void TMultiPlayer::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(1400));
    SpeedButton1->SetCaption(LanguageText(1401));
    SpeedButton2->SetCaption(LanguageText(1401));
    Label3->setText(LanguageText(1402));
    Label1->setText(LanguageText(1403));
    ApplyLanguageFont(this);
}

void TMultiPlayer::LoadGlyphs() {
    if (!IconList) return;
    IconList->LoadBitmap(SpeedButton1->Glyph(), kAbortGlyph);
    IconList->LoadBitmap(SpeedButton2->Glyph(), kAbortGlyph);
}

int TMultiPlayer::WaitOn(WaitPage page, TWaitingList& list) {
    list_ = &list;
    Notebook1->setCurrentIndex(static_cast<int>(page));
    if (page == WaitPage::ServerWait) {
        ShowList();
        ShowBattleText(*RichEdit1, BattleList);
        ShowMap->Click();
    }
    FormActivate();
    const int result = ShowModal();
    FormClose();
    list_ = nullptr;
    return result;
}

void TMultiPlayer::FormActivate() {
    WaitSeconds = 0;
    Timer1->start();
    TimerSec->start();
}

void TMultiPlayer::FormClose() {
    Timer1->stop();
    TimerSec->stop();
    Timer1->setInterval(kLaterInterval);
}

void TMultiPlayer::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (!event->spontaneous()) SecondsLabel()->clear();
}

void TMultiPlayer::closeEvent(QCloseEvent* event) { event->ignore(); }

QLabel* TMultiPlayer::SecondsLabel() const {
    switch (static_cast<WaitPage>(Notebook1->currentIndex())) {
        case WaitPage::ClientWait: return Label2;
        case WaitPage::ServerWait: return Label4;
        case WaitPage::ServerClose: break;
    }
    return Label6;
}

void TMultiPlayer::Timer1Timer() {
    if (!list_ || !InModalLoop()) return;
    const bool over = list_->Tick(static_cast<WaitPage>(Notebook1->currentIndex()));
    ShowList();
    if (over) SetModalResult(mrOk);
}

// The list box keeps its own (sorted) order: it is filled again whenever a mark changed.
void TMultiPlayer::ShowList() {
    if (!list_) return;
    const std::vector<TWaitingEntry>& entries = list_->Entries();
    const auto same = [](const TWaitingEntry& a, const TWaitingEntry& b) {
        return a.Name == b.Name && a.Checked == b.Checked;
    };
    if (std::equal(entries.begin(), entries.end(), shown_.begin(), shown_.end(), same) &&
        MvCheckListBox1->Items().Count() == static_cast<int>(entries.size()))
        return;
    shown_ = entries;
    MvCheckListBox1->Clear();
    for (const TWaitingEntry& entry : entries) {
        const int index = MvCheckListBox1->Items().Add(QString::fromStdString(entry.Name));
        MvCheckListBox1->SetChecked(index, entry.Checked);
    }
}

void TMultiPlayer::TimerSecTimer() {
    ++WaitSeconds;
    SecondsLabel()->setText(QString::number(WaitSeconds));
}

void TMultiPlayer::BitBtn1Click() {
    if (!AskYesNo(GetText(3123, ""))) return;
    AbortWaiting();
    SetModalResult(mrAbort);
}

void TMultiPlayer::ShowMapClick() {
    MapImage->hide();
    if (!Map) return;
    MapImage->Canvas() = QImage(kMapSize, QImage::Format_RGB32);
    MapImage->Canvas().fill(Qt::white);
    QPainter painter(&MapImage->Canvas());
    DrawMap(painter, TRect{1, 1, 201, 201});
    painter.end();
    MapImage->Changed();
    MapImage->show();
}

TMultiPlayer* MultiPlayer() { return qobject_cast<TMultiPlayer*>(Form(FormId::MultiPlayer)); }

}  // namespace mv
