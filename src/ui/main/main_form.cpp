/*
 * Builds the main game window and runs one human move in it. The constructor creates the tabs, the
 * move buttons, the status line and two timers. PlayMove clears the result and calls FormActivate,
 * which fills the window from the game data for CurrentState. It then shows the window modally,
 * unless the first clock tick has already ended the move, and afterwards FormDeactivate remembers
 * the open tab. Opening a tab runs PagesChange, which clicks that tab's hidden refresh button and
 * switches the help context. An application-wide event filter turns Ctrl+1..Ctrl+6 key releases
 * into tab switches, while Escape presses Pass and the close box only asks whether to leave.
 */
#include "ui/main/main_form.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTabBar>

#include "engine/game_data.h"
#include "engine/move_start.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/game_flags.h"
#include "ui/help_music/help_key.h"
#include "ui/help_music/help_viewer.h"
#include "ui/main/main_network.h"
#include "ui/named_controls.h"
#include "ui/network/chat.h"
#include "ui/network/connect_form.h"
#include "ui/program_info.h"
#include "ui/window_placement.h"
#include "ui/windows/preference_form.h"
#include "ui/windows/start_form.h"
#include "widgets/language_texts.h"

namespace mv {

// FormActivate sets this to 3 at each move start and the button handlers overwrite it; closeEvent
// acts only while it still holds 3.
uint8_t MoveEndReason = 0;
TMoveClock MoveClock;
// FormActivate sets it to 1 at every move start; PagesChange clicks ScnInfo only while it is
// nonzero.
uint8_t ScienceTabStale = 0;

namespace {

// 457 for the tabs plus 23 for the status line gives the window's fixed height of 480.
constexpr int kPageHeight = 457;
constexpr int kStatusHeight = 23;
constexpr QSize kBackgroundSize(632, 429);

// Help contexts of the tabs, by page index; F1 and the help button open the open tab's page.
constexpr int kPageHelp[] = {HelpContext::kPlayerScreen, HelpContext::kEconomy,    HelpContext::kScience,
                             HelpContext::kBorders,      HelpContext::kCommanders, HelpContext::kChat};

// The tab's caption is left empty here.
QWidget* AddPage(QTabWidget* pages, const char* name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    pages->addTab(page, QString());
    return page;
}

// Sits at the page's top-left corner; CopyBackground fills it once every page exists.
TImage* AddBackground(QWidget* page, const char* name) {
    auto* image = new TImage(page);
    image->setObjectName(name);
    image->setGeometry(QRect(QPoint(0, 0), kBackgroundSize));
    return image;
}

// Never visible to the player: PagesChange calls Click() on it, and the tab's work hangs on its
// OnClick.
TMvSpeedButton* AddRefreshButton(QWidget* owner, const char* name) {
    auto* button = new TMvSpeedButton(owner);
    button->setObjectName(name);
    button->hide();
    return button;
}

// Each in its tab's free corner, clear of the tab's controls.
TScrollTextPanel* AddHelpPanel(QWidget* page, const char* name, const QRect& place = QRect(8, 360, 280, 60)) {
    // Stays hidden until SetHelpPanelsActive(true) shows it.
    auto* panel = new TScrollTextPanel(page);
    panel->setObjectName(name);
    panel->setGeometry(place);
    panel->SetBevelOuter(TBevelCut::bvLowered);
    panel->hide();
    return panel;
}

}  // namespace

// Null when Form gives nothing or gives a window of another class.
TMain* MainForm() { return qobject_cast<TMain*>(Form(FormId::Main)); }

TMain::TMain(QWidget* parent) : TModalForm(parent) {
    setObjectName("Main");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    // Any answer but Yes, closing the box included, counts as false.
    AskQuestion = [this](const std::string& question) {
        QMessageBox box(QMessageBox::Question, QString::fromStdString(ProgramTitle()), QString::fromStdString(question),
                        QMessageBox::Yes | QMessageBox::No, this);
        return box.exec() == QMessageBox::Yes;
    };
    // Every control must exist before ApplyLanguage, AssignGlyphs and CopyBackground reach them.
    CreateFrame();
    ApplyLanguage();
    AssignGlyphs();
    CopyBackground();
    Pages->setCurrentIndex(kInfoPage);
    // Key preview: the window sees every key released in it before its controls do.
    QCoreApplication::instance()->installEventFilter(this);
}

void TMain::CreateFrame() {
    Pages = new QTabWidget(this);
    Pages->setObjectName("PageControl1");
    // The tabs end at y 457; the status line fills the rest of the 480.
    Pages->setGeometry(0, 0, width(), kPageHeight);
    Pages->setFocusPolicy(Qt::NoFocus);
    CreatePages();
    CreateMoveButtons();
    CreateStatusBar();
    // Enter confirms the field it is typed in and nothing more: no button of
    // this window is pressed by it, focused or not.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    connect(Pages, &QTabWidget::currentChanged, this, [this] { PagesChange(); });

    // Runs from construction on; FormActivate restarts it, while PlayMove and a programmatic hide
    // stop it.
    ClockTimer = new QTimer(this);
    ClockTimer->setObjectName("Timer1");
    ClockTimer->setInterval(1000);
    connect(ClockTimer, &QTimer::timeout, this, [this] { ClockTimerTick(); });
    ClockTimer->start();
    HeartbeatTimer = new QTimer(this);
    HeartbeatTimer->setObjectName("Timer2");
    // 300000 ms is five minutes.
    HeartbeatTimer->setInterval(300000);
    connect(HeartbeatTimer, &QTimer::timeout, this, [this] { HeartbeatTimerTick(); });
    HeartbeatTimer->start();
}

void TMain::CreatePages() {
    InfoPage = AddPage(Pages, "TabSheet0");
    EconomyPage = AddPage(Pages, "TabSheet1");
    SciencePage = AddPage(Pages, "TabSheet2");
    BordersPage = AddPage(Pages, "TabSheet3");
    CommandersPage = AddPage(Pages, "TabSheet4");
    ChatPage = AddPage(Pages, "TabSheetChat");
    InfoBackground = AddBackground(InfoPage, "Image1");
    EconomyBackground = AddBackground(EconomyPage, "Image2");
    ScienceBackground = AddBackground(SciencePage, "Image3");
    BordersBackground = AddBackground(BordersPage, "Image4");
    CommandersBackground = AddBackground(CommandersPage, "Image5");
    ChatBackground = AddBackground(ChatPage, "Image7");
    CreateInformationTab();
    CreateOtherTabs();
}

void TMain::CreateOtherTabs() {
    // Their contents come with the tabs themselves; what a move's start and the
    // tab switch touch is here.
    EconomyInfo = AddRefreshButton(EconomyPage, "EconomyInfo");
    // Under the resources: the order panels fill the tab's right side.
    EconomyHelp = AddHelpPanel(EconomyPage, "SecretPanel2", QRect(8, 300, 208, 100));
    ScnInfo = AddRefreshButton(SciencePage, "ScnInfo");
    ScienceHelp = AddHelpPanel(SciencePage, "SecretPanel3");
    // Runs after EconomyInfo and ScnInfo exist, since those tabs hang their work on these buttons.
    CreateEconomyAndScienceTabs();
    ArmyInfo = AddRefreshButton(BordersPage, "ArmyInfo");
    ShowMap = AddRefreshButton(BordersPage, "ShowMap");
    ShowGraph = MakeButton(BordersPage, "ShowGraph", {540, 354, 88, 40});
    BordersBattlesView = new QTextEdit(BordersPage);
    BordersBattlesView->setObjectName("RichEdit4");
    BordersBattlesView->setReadOnly(true);
    BordersBattlesView->setGeometry(312, 4, 316, 112);
    BuyMarvolt = AddRefreshButton(CommandersPage, "BuyMarvolt");
    EditName = new QLineEdit(CommandersPage);
    EditName->setObjectName("EditName");
    EditName->setGeometry(8, 8, 150, 21);
    CommandersHelp = AddHelpPanel(CommandersPage, "SecretPanel1");
    BordersTab = new TBordersTab(BordersPage);
    // The lambdas read BordersTab and CommandersTab at click time, so creating those tabs after
    // the buttons does no harm.
    ArmyInfo->OnClick = [this](QObject*) { BordersTab->Refresh(); };
    ShowMap->OnClick = [this](QObject*) { BordersTab->ShowMapClick(); };
    CommandersTab = new TCommandersTab(CommandersPage, EditName);
    BuyMarvolt->OnClick = [this](QObject*) { CommandersTab->Refresh(); };
    // After a purchase the status resources and the commander list are refreshed, and the view
    // jumps to the borders tab. That switch fires currentChanged, so PagesChange clicks ArmyInfo
    // whenever the index actually changes.
    CommandersTab->OnBought = [this] {
        ShowStatusResources();
        BordersTab->FillMarvoltList();
        Pages->setCurrentIndex(kBordersPage);
    };

    ChatPlayersHeading = new QLabel(ChatPage);
    ChatPlayersHeading->setObjectName("Label42");
    ChatPlayersHeading->setGeometry(440, 4, 184, 17);
    ChatMvCheckListBox = new TMvCheckListBox(ChatPage);
    ChatMvCheckListBox->setObjectName("ChatMvCheckListBox");
    ChatMvCheckListBox->setGeometry(440, 22, 184, 360);
    ChatRichEdit = new QTextEdit(ChatPage);
    ChatRichEdit->setObjectName("ChatRichEdit");
    ChatRichEdit->setGeometry(4, 4, 432, 352);
    ChatEdit = new QLineEdit(ChatPage);
    ChatEdit->setObjectName("ChatEdit");
    ChatEdit->setGeometry(4, 361, 432, 21);
    Chat().AddPane(ChatRichEdit, 30);
    // A right click beside the players list offers the lobby's drop-player menu.
    ChatBackground->OnMouseUp = [this](QObject*, const QMouseEvent& event) {
        // The background lies at the page's origin, so its coordinates are page coordinates, the
        // same as the list's geometry.
        const QPoint at = event.position().toPoint();
        // The rectangle grows by one pixel to the right and below. For the list at x 440 with
        // width 184, x from 440 to 624 counts.
        if (event.button() != Qt::RightButton || !ChatMvCheckListBox->geometry().adjusted(0, 0, 1, 1).contains(at))
            return;
        if (TConnect* lobby = Connect()) lobby->PopupDropMenu(event.globalPosition().toPoint());
    };
    Chat().InstallEntry(ChatEdit);
}

void TMain::CreateMoveButtons() {
    struct Button {
        // A pointer to the TMain field that receives the new button.
        TBitBtn* TMain::*field;
        const char* name;
        int left;
        int modalResult;
        // Null leaves OnClick unset; the help button gets its own handler further down.
        void (TMain::*click)(QObject*);
    };
    const Button buttons[] = {
        {&TMain::NextButton, "BitBtn1", 300, mrOk, &TMain::NextButtonClick},
        {&TMain::PassButton, "BitBtn3", 384, mrCancel, &TMain::PassButtonClick},
        {&TMain::ExitButton, "BitBtn2", 468, mrNone, &TMain::ExitButtonClick},
        {&TMain::HelpButton, "BitBtn4", 552, mrNone, nullptr},
        {&TMain::ExtraExit, "ExtraExit", 0, mrOk, &TMain::ExtraExitClick},
    };
    for (const Button& entry : buttons) {
        auto* button = new TBitBtn(this);
        // Stores the button in the field named by the table, so later code can reach it by name.
        this->*entry.field = button;
        button->setObjectName(entry.name);
        // Top 457 - 33 = 424 and height 28 put every button inside the tab area, ending at 452.
        button->setGeometry(entry.left, kPageHeight - 33, 80, 28);
        // Help and Exit carry no result; ExitButtonClick sets mrAbort itself once the player
        // confirms.
        button->ModalResult = entry.modalResult;
        if (entry.click) button->OnClick = [this, click = entry.click](QObject* sender) { (this->*click)(sender); };
    }
    // FormActivate disables it again at each move start.
    NextButton->setEnabled(false);
    PassButton->OnKeyPress = [this](QObject* sender, const QString& key) { PassButtonKeyPress(sender, key); };
    // The help button opens the open tab's page.
    HelpButton->HelpContext = kPageHelp[kInfoPage];
    // The window's own context serves F1; PagesChange keeps it in step with the button's.
    SetHelpContext(this, kPageHelp[kInfoPage]);
    HelpButton->OnClick = [this](QObject*) { ShowHelpContext(HelpButton->HelpContext); };
    ExtraExit->hide();
}

void TMain::CreateStatusBar() {
    StatusLine = new TStatusBar(this);
    StatusLine->setObjectName("StatusBar1");
    StatusLine->setGeometry(0, kPageHeight, width(), kStatusHeight);
    std::vector<TStatusPanel> panels;
    // The widths add up to 640, the window's width. Index 5 is the 20-pixel chat-lamp panel and
    // index 7 is the clock.
    for (const int width : {60, 110, 120, 80, 110, 20, 100, 40})
        panels.push_back({QString(), width, TAlignment::taCenter, TBevelCut::bvLowered});
    panels[6].Alignment = TAlignment::taLeftJustify;
    StatusLine->SetPanels(std::move(panels));

    ChatSignal = new TCustomPanel(this);
    ChatSignal->setObjectName("ChatSignal");
    // The panel's rectangle is translated by the status line's position into window coordinates,
    // since the lamp is a child of the window.
    const QRect lamp = StatusLine->PanelRect(kStatusChat).translated(StatusLine->pos());
    ChatSignal->setGeometry(QRect(QPoint(0, 0), QSize(10, 10)));
    // For a 10x10 rectangle QRect's centre is (4,4), so subtracting it centres the lamp on the
    // panel.
    ChatSignal->move(lamp.center() - QPoint(4, 4));
    ChatSignal->SetBevelOuter(TBevelCut::bvNone);
    ChatSignal->SetColor(clRed);
    ChatSignal->hide();
    Chat().SetLamp(ChatSignal);
}

void TMain::CopyBackground() {
    // The new-game window lends its options picture to every tab.
    const TImage* source = StartForm() ? StartForm()->OptionsBackground : nullptr;
    if (!source || source->Empty()) return;
    // Scaled once without keeping the aspect ratio or smoothing; the other tabs copy this result
    // instead of scaling again.
    InfoBackground->Canvas() = source->Picture().scaled(kBackgroundSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (TImage* image : {InfoBackground, EconomyBackground, ScienceBackground, BordersBackground, CommandersBackground,
                          ChatBackground}) {
        if (image != InfoBackground) image->Canvas() = InfoBackground->Picture();
        // Changed runs for every image, the info tab's included, so each one repaints.
        image->Changed();
    }
}

int TMain::PlayMove() {
    // Clears the last move's result so it is not read as this move's end.
    SetModalResult(mrNone);
    FormActivate();
    // The first tick may already have ended the move (AutoPass).
    const int result = ModalResult() != mrNone ? ModalResult() : ShowModal();
    // Stops the clock on the path where ShowModal never ran, since hideEvent would not run then.
    ClockTimer->stop();
    FormDeactivate();
    return result;
}

void TMain::FormActivate() {
    // Outside a move the window is left exactly as it stands.
    if (!MoveInProgress) return;
    const int cur = CurrentState;
    const TGos& g = mGos[cur];
    MarkNeighbours(cur);
    BordersTab->PrepareMove();
    // Runs BordersTab->ShowMapClick through the button's handler.
    ShowMap->Click();
    ShowGraph->setVisible(DifficultyLevel == kTraining && Year > 1 && GameType == kLocalGame);
    // Clearing the handler first drops one left over from an earlier move at training level.
    ShowGraph->OnClick = nullptr;
    if (DifficultyLevel == kTraining) ShowGraph->OnClick = [this](QObject* sender) { ShowGraphClick(sender); };
    ShowStatusResources();
    // Only a real change: Qt 6.4 forgets a pending layout of the tabs (new
    // captions set while the window was hidden) when the visibility stays.
    const bool chat = GameType != kLocalGame;
    // Only a local game hides the chat tab.
    if (Pages->isTabVisible(kChatPage) != chat) Pages->setTabVisible(kChatPage, chat);
    if (GameType == kLocalGame) ChatSignal->hide();
    if (InternetGame && GameType == kNetServer) MainNetwork().PostGameUpdate();
    SaveButton->setEnabled(GameType != kNetClient && !InternetGame);
    // No button has ended the move yet, so the close box may still ask whether to leave.
    MoveEndReason = 3;
    NextButton->setEnabled(false);
    StatusLine->SetPanelText(kStatusYear, QString::fromStdString(Format(GetText(1590, ""), {int64_t{Year}})));
    StatusLine->SetPanelText(kStatusState, QString::fromStdString(g.Name.utf8()));
    StatusLine->SetPanelText(kStatusPlayer, QString::fromStdString(g.PlayerName.utf8()));
    PrepareInformationTab();
    ScienceTabStale = 1;
    if (ScrollingHelpChecked()) SetHelpPanelsActive(true);
    BringSoldiersHome(cur);
    // With RememberPage off, every move opens on the information tab.
    const int page = RememberPage ? SavedPageIndex : kInfoPage;
    {
        // The tab's refresh runs once below, also when the tab stays the same.
        const QSignalBlocker quiet(Pages);
        Pages->setCurrentIndex(page);
    }
    // Runs even when the index did not change, because the signal was blocked just above.
    PagesChange();
    ShowBattleText(*BordersBattlesView, BattleList);
    ClockTimer->start();
    // The clock starts from zero and ticks at once, so it shows immediately and an automatic pass
    // can end the move before the window opens.
    MoveClock = TMoveClock();
    ClockTimerTick();
}

void TMain::FormDeactivate() {
    if (!MoveInProgress) return;
    SetHelpPanelsActive(false);
    // Read by the next FormActivate when RememberPage is set.
    SavedPageIndex = Pages->currentIndex();
}

void TMain::SetHelpPanelsActive(bool active) {
    // Visibility and scrolling switch together for all three panels.
    for (TScrollTextPanel* panel : {CommandersHelp, EconomyHelp, ScienceHelp}) {
        panel->setVisible(active);
        panel->SetActive(active);
    }
}

void TMain::PagesChange() {
    const int page = Pages->currentIndex();
    // Leaving the chat tab puts the new-line lamp out as well.
    if (chatTabOpen_ && page != kChatPage) ChatSignal->hide();
    chatTabOpen_ = page == kChatPage;
    switch (page) {
        case kEconomyPage:
            EconomyInfo->Click();
            break;
        case kSciencePage:
            if (ScienceTabStale) ScnInfo->Click();
            break;
        case kBordersPage:
            ArmyInfo->Click();
            break;
        case kMarvoltsPage:
            // The name field goes back to language text 1164 before the commanders tab refreshes.
            EditName->setText(LanguageText(1164, "По умолчанию"));
            BuyMarvolt->Click();
            break;
        case kChatPage:
            ChatMvCheckListBox->show();
            ChatSignal->hide();
            break;
        default:
            break;
    }
    // Skips an index of -1, which QTabWidget reports when no tab is current.
    if (page >= 0 && page <= kChatPage) {
        HelpButton->HelpContext = kPageHelp[page];
        SetHelpContext(this, kPageHelp[page]);
    }
}

bool TMain::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    // Other modifiers may be held as well. For example, Ctrl+3 gives 3 - 1 = page 2, the science
    // tab.
    if (!(modifiers & Qt::ControlModifier) || key < Qt::Key_1 || key > Qt::Key_6) return false;
    int page = key - Qt::Key_1;
    // Ctrl+6 does nothing while the chat tab is hidden, as it does in a local game.
    if (page == kChatPage && !Pages->isTabVisible(kChatPage)) page = Pages->currentIndex();
    if (page == Pages->currentIndex()) return false;
    Pages->setCurrentIndex(page);  // runs PagesChange
    return true;
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    // Filters out presses and every key released while the window is hidden.
    if (event->type() != QEvent::KeyRelease || !isVisible()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys in other top-level windows, such as the preferences dialog over this one, pass through
    // untouched.
    if (!widget || widget->window() != this) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // True consumes the release, so the control under focus never sees a Ctrl+digit that switched
    // the tab.
    return FormKeyUp(key->key(), key->modifiers());
}

void TMain::keyPressEvent(QKeyEvent* event) {
    // Pass is the window's cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        PassButton->Click();
        return;
    }
    // An Enter no field took never passes, ends or leaves the move.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return event->accept();
    TModalForm::keyPressEvent(event);
}

void TMain::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    // A spontaneous show, such as a restore by the window system, does not redo the start-of-move
    // work.
    if (event->spontaneous()) return;
    // The borders tab set its map style when the move was prepared.
    HidePreviousForm();
    // Leaves the focus a control already holds, as when the same window shows again.
    if (!focusWidget()) PassButton->setFocus();
}

void TMain::hideEvent(QHideEvent* event) {
    TModalForm::hideEvent(event);
    // A spontaneous hide, such as minimising, leaves the clock running.
    if (!event->spontaneous()) ClockTimer->stop();
}

void TMain::closeEvent(QCloseEvent* event) {
    // The window never closes by itself: a button's result or the answer below ends the modal loop.
    event->ignore();
    // Outside a modal loop, or once a button has set MoveEndReason, the close box does nothing.
    if (!InModalLoop() || MoveEndReason != 3) return;
    // FormClose returns mrAbort only when the player has chosen to leave; any other answer lets
    // the move go on.
    if (FormClose() == mrAbort) SetModalResult(mrAbort);
}

}  // namespace mv
