/*
 * Builds and runs the network game's waiting window: a stack of three pages for the client wait,
 * the others' wait and closing. The first two pages have an abort button. WaitOn points the window
 * at a waiting list, selects the page, starts two timers and runs modal. Each list tick, whether
 * from the timer or from BlockHandled, asks the list whether the wait is over and then ends the
 * loop with mrOk. Meanwhile a one-second timer counts up on the current page's label. When the
 * loop ends, FormClose stops both timers and slows the list timer from its first 1 ms interval to
 * one second for every later wait.
 */
#include "ui/network/multi_player_form.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>

#include "engine/game_data.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/form_registry.h"
#include "ui/main/battle_view.h"
#include "ui/map_painting.h"
#include "ui/named_controls.h"
#include "ui/network/chat.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"

namespace mv {
namespace {

// Image index in IconList that both abort buttons load.
constexpr int kAbortGlyph = 13;
constexpr int kFirstInterval = 1;     // the first wait of a game is seen at once
constexpr int kLaterInterval = 1000;  // after that, blocks wake it; the timer catches a stop or a lost player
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
    Pages = new QStackedWidget(this);
    Pages->setObjectName("Notebook1");
    Pages->setGeometry(0, 0, 640, 480);
    // The pages are added in WaitPage order, because the stack's current index is cast to WaitPage
    // and back.
    CreateClientPage();
    CreateServerPage();
    CreateClosePage();

    ListTimer = new QTimer(this);
    ListTimer->setObjectName("Timer1");
    // Only the first wait after construction polls at 1 ms; FormClose switches the interval to
    // kLaterInterval for good.
    ListTimer->setInterval(kFirstInterval);
    connect(ListTimer, &QTimer::timeout, this, [this] { ListTimerTick(); });
    TimerSec = new QTimer(this);
    TimerSec->setObjectName("TimerSec");
    TimerSec->setInterval(1000);
    connect(TimerSec, &QTimer::timeout, this, [this] { TimerSecTimer(); });
}

void TMultiPlayer::CreateClientPage() {
    ClientWait = new QWidget(Pages);
    ClientWait->setObjectName("ClientWait");
    Pages->addWidget(ClientWait);
    ClientWaitTitle = MakeLabel(ClientWait, "Label1", {20, 180, 600, 40});
    ClientWaitTitle->setAlignment(Qt::AlignCenter);
    ClientWaitTitle->setWordWrap(true);
    ClientWaitTitle->setFont(PixelFont(20, true));
    ClientSeconds = MakeLabel(ClientWait, "Label2", {20, 226, 600, 30});
    ClientSeconds->setAlignment(Qt::AlignCenter);
    ClientSeconds->setFont(PixelFont(20, true));
    // A client is never left waiting for a server that will not come without a way out.
    ClientAbortButton = MakeButton(ClientWait, "SpeedButton2", {240, 420, 160, 36});
    ClientAbortButton->OnClick = [this](QObject*) { AbortClick(); };
}

void TMultiPlayer::CreateServerPage() {
    ServerWait = new QWidget(Pages);
    ServerWait->setObjectName("ServerWait");
    Pages->addWidget(ServerWait);
    MapImage = new TImage(ServerWait);
    MapImage->setObjectName("MapImage");
    MapImage->setGeometry(QRect(QPoint(8, 8), kMapSize));
    OthersWaitTitle = MakeLabel(ServerWait, "Label3", {220, 8, 330, 20});
    OthersWaitTitle->setWordWrap(true);
    OthersSeconds = MakeLabel(ServerWait, "Label4", {560, 8, 72, 20});
    OthersSeconds->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlayersList = new TMvCheckListBox(ServerWait);
    PlayersList->setObjectName("MvCheckListBox1");
    PlayersList->setGeometry(220, 32, 412, 92);
    PlayersList->SetColumns(3);
    PlayersList->SetSorted(true);
    PlayersList->setEnabled(false);  // the marks come from the players' moves, never from a click
    BattlesView = new QTextEdit(ServerWait);
    BattlesView->setObjectName("RichEdit1");
    BattlesView->setReadOnly(true);
    BattlesView->setGeometry(220, 130, 412, 80);
    RichEditInWaitEOT = new QTextEdit(ServerWait);
    RichEditInWaitEOT->setObjectName("RichEditInWaitEOT");
    RichEditInWaitEOT->setGeometry(8, 218, 624, 210);
    ChatEntry = new QLineEdit(ServerWait);
    ChatEntry->setObjectName("Edit1");
    ChatEntry->setGeometry(8, 438, 452, 24);
    Chat().AddPane(RichEditInWaitEOT, 22);
    Chat().InstallEntry(ChatEntry);
    AbortButton = MakeButton(ServerWait, "SpeedButton1", {468, 432, 164, 36});
    AbortButton->OnClick = [this](QObject*) { AbortClick(); };
    ShowMap = new TMvSpeedButton(ServerWait);
    ShowMap->setObjectName("ShowMap");
    // The button is never shown; WaitOn clicks it in code to redraw the map for each wait of the
    // others.
    ShowMap->hide();
    ShowMap->OnClick = [this](QObject*) { ShowMapClick(); };
}

void TMultiPlayer::CreateClosePage() {
    ServerClose = new QWidget(Pages);
    ServerClose->setObjectName("ServerClose");
    Pages->addWidget(ServerClose);
    CloseWaitTitle = MakeLabel(ServerClose, "Label5", {20, 180, 600, 40});
    CloseWaitTitle->setAlignment(Qt::AlignCenter);
    CloseSeconds = MakeLabel(ServerClose, "Label6", {20, 226, 600, 30});
    CloseSeconds->setAlignment(Qt::AlignCenter);
}

void TMultiPlayer::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(1400));
    AbortButton->SetCaption(LanguageText(1401));
    ClientAbortButton->SetCaption(LanguageText(1401));
    OthersWaitTitle->setText(LanguageText(1402));
    ClientWaitTitle->setText(LanguageText(1403));
    ApplyLanguageFont(this);
}

void TMultiPlayer::LoadGlyphs() {
    // Without an icon list the buttons keep no glyph.
    if (!IconList) return;
    IconList->LoadBitmap(AbortButton->Glyph(), kAbortGlyph);
    IconList->LoadBitmap(ClientAbortButton->Glyph(), kAbortGlyph);
}

int TMultiPlayer::WaitOn(WaitPage page, TWaitingList& list) {
    // list_ is set before the page switch so that ShowList and the ticks can see it. It is cleared
    // after the loop, so a late timer tick or BlockHandled then does nothing. The result is mrOk
    // when the list ended the wait, or mrAbort after a confirmed abort.
    list_ = &list;
    Pages->setCurrentIndex(static_cast<int>(page));
    if (page == WaitPage::ServerWait) {
        ShowList();
        ShowBattleText(*BattlesView, BattleList);
        ShowMap->Click();
    }
    FormActivate();
    // What came before the wait (the year, or the others' moves) ends it as soon as it is shown.
    QTimer::singleShot(0, this, [this] { ListTimerTick(); });
    const int result = ShowModal();
    FormClose();
    list_ = nullptr;
    return result;
}

void TMultiPlayer::FormActivate() {
    // The count restarts at zero for each wait.
    WaitSeconds = 0;
    ListTimer->start();
    TimerSec->start();
}

void TMultiPlayer::FormClose() {
    ListTimer->stop();
    TimerSec->stop();
    ListTimer->setInterval(kLaterInterval);
}

void TMultiPlayer::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    // Only a show by the program, not one from the window system, clears the current page's count,
    // so the last wait's seconds are not seen before the first tick.
    if (!event->spontaneous()) SecondsLabel()->clear();
}

void TMultiPlayer::closeEvent(QCloseEvent* event) { event->ignore(); }

// The closing page, and any index that is not a WaitPage, use CloseSeconds.
QLabel* TMultiPlayer::SecondsLabel() const {
    switch (static_cast<WaitPage>(Pages->currentIndex())) {
        case WaitPage::ClientWait:
            return ClientSeconds;
        case WaitPage::ServerWait:
            return OthersSeconds;
        case WaitPage::ServerClose:
            break;
    }
    return CloseSeconds;
}

void TMultiPlayer::ListTimerTick() {
    if (!list_ || !InModalLoop()) return;
    // Tick is told which wait it judges and returns true once the wait is over. ShowList runs
    // before the result is set, so the final marks appear before the window closes.
    const bool over = list_->Tick(static_cast<WaitPage>(Pages->currentIndex()));
    ShowList();
    if (over) SetModalResult(mrOk);
}

void TMultiPlayer::BlockHandled() { ListTimerTick(); }

// The list box keeps its own (sorted) order: it is filled again whenever a mark changed.
void TMultiPlayer::ShowList() {
    if (!list_) return;
    const std::vector<TWaitingEntry>& entries = list_->Entries();
    const auto same = [](const TWaitingEntry& a, const TWaitingEntry& b) {
        return a.Name == b.Name && a.Checked == b.Checked;
    };
    // The box is refilled only when a name or mark differs from shown_, or when its row count no
    // longer matches. The box sorts the names itself, so filling it in list order is enough.
    if (std::equal(entries.begin(), entries.end(), shown_.begin(), shown_.end(), same) &&
        PlayersList->Items().Count() == static_cast<int>(entries.size()))
        return;
    shown_ = entries;
    PlayersList->Clear();
    for (const TWaitingEntry& entry : entries) {
        const int index = PlayersList->Items().Add(QString::fromStdString(entry.Name));
        PlayersList->SetChecked(index, entry.Checked);
    }
}

void TMultiPlayer::TimerSecTimer() {
    ++WaitSeconds;
    // The label follows the current page, so the same counter serves all three pages.
    SecondsLabel()->setText(QString::number(WaitSeconds));
}

void TMultiPlayer::AbortClick() {
    if (!AskYesNo(GetText(3123, ""))) return;
    // A No keeps the wait going; only after a Yes is the waiting ended and the window closed with
    // mrAbort.
    AbortWaiting();
    SetModalResult(mrAbort);
}

void TMultiPlayer::ShowMapClick() {
    // The image is hidden first, so that without a Map no stale picture remains. The map is drawn
    // into the rectangle from 1 to 201 on a fresh 202-pixel white canvas.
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

// Null when the registry holds no form under this id, or when that form is not a TMultiPlayer.
TMultiPlayer* MultiPlayer() { return qobject_cast<TMultiPlayer*>(Form(FormId::MultiPlayer)); }

}  // namespace mv
