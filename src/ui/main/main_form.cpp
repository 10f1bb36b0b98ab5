#include "ui/main/main_form.h"

#include <QMouseEvent>

#include "ui/network/chat.h"
#include "ui/network/connect_form.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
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
#include "ui/program_info.h"
#include "ui/window_placement.h"
#include "ui/windows/preference_form.h"
#include "ui/windows/start_form.h"

namespace mv {

uint8_t MoveEndReason = 0;
TMoveClock MoveClock;
uint8_t ScienceTabStale = 0;

namespace {

constexpr int kPageHeight = 457;
constexpr int kStatusHeight = 23;
constexpr QSize kBackgroundSize(632, 429);

// Help contexts of the tabs, by page index; F1 and the help button open the open tab's page.
constexpr int kPageHelp[] = {HelpContext::kPlayerScreen, HelpContext::kEconomy, HelpContext::kScience,
                             HelpContext::kBorders,      HelpContext::kCommanders, HelpContext::kChat};

QWidget* AddPage(QTabWidget* pages, const char* name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    pages->addTab(page, QString());
    return page;
}

TImage* AddBackground(QWidget* page, const char* name) {
    auto* image = new TImage(page);
    image->setObjectName(name);
    image->setGeometry(QRect(QPoint(0, 0), kBackgroundSize));
    return image;
}

TMvSpeedButton* AddRefreshButton(QWidget* owner, const char* name) {
    auto* button = new TMvSpeedButton(owner);
    button->setObjectName(name);
    button->hide();
    return button;
}

// Each in its tab's free corner, clear of the tab's controls.
TScrollTextPanel* AddHelpPanel(QWidget* page, const char* name, const QRect& place = QRect(8, 360, 280, 60)) {
    auto* panel = new TScrollTextPanel(page);
    panel->setObjectName(name);
    panel->setGeometry(place);
    panel->SetBevelOuter(TBevelCut::bvLowered);
    panel->hide();
    return panel;
}

}  // namespace

TMain* MainForm() { return qobject_cast<TMain*>(Form(FormId::Main)); }


TMain::TMain(QWidget* parent) : TModalForm(parent) {
    setObjectName("Main");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    AskQuestion = [this](const std::string& question) {
        QMessageBox box(QMessageBox::Question, QString::fromStdString(ProgramTitle()),
                        QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No, this);
        return box.exec() == QMessageBox::Yes;
    };
    CreateFrame();
    ApplyLanguage();
    AssignGlyphs();
    CopyBackground();
    PageControl1->setCurrentIndex(kInfoPage);
    // Key preview: the window sees every key released in it before its controls do.
    QCoreApplication::instance()->installEventFilter(this);
}

void TMain::CreateFrame() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(0, 0, width(), kPageHeight);
    PageControl1->setFocusPolicy(Qt::NoFocus);
    CreatePages();
    CreateMoveButtons();
    CreateStatusBar();
    // Enter confirms the field it is typed in and nothing more: no button of
    // this window is pressed by it, focused or not.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(300000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    Timer2->start();
}

void TMain::CreatePages() {
    TabSheet0 = AddPage(PageControl1, "TabSheet0");
    TabSheet1 = AddPage(PageControl1, "TabSheet1");
    TabSheet2 = AddPage(PageControl1, "TabSheet2");
    TabSheet3 = AddPage(PageControl1, "TabSheet3");
    TabSheet4 = AddPage(PageControl1, "TabSheet4");
    TabSheetChat = AddPage(PageControl1, "TabSheetChat");
    Image1 = AddBackground(TabSheet0, "Image1");
    Image2 = AddBackground(TabSheet1, "Image2");
    Image3 = AddBackground(TabSheet2, "Image3");
    Image4 = AddBackground(TabSheet3, "Image4");
    Image5 = AddBackground(TabSheet4, "Image5");
    Image7 = AddBackground(TabSheetChat, "Image7");
    CreateInformationTab();
    CreateOtherTabs();
}

void TMain::CreateOtherTabs() {
    // Their contents come with the tabs themselves; what a move's start and the
    // tab switch touch is here.
    EconomyInfo = AddRefreshButton(TabSheet1, "EconomyInfo");
    // Under the resources: the order panels fill the tab's right side.
    SecretPanel2 = AddHelpPanel(TabSheet1, "SecretPanel2", QRect(8, 300, 208, 100));
    ScnInfo = AddRefreshButton(TabSheet2, "ScnInfo");
    SecretPanel3 = AddHelpPanel(TabSheet2, "SecretPanel3");
    CreateEconomyAndScienceTabs();
    ArmyInfo = AddRefreshButton(TabSheet3, "ArmyInfo");
    ShowMap = AddRefreshButton(TabSheet3, "ShowMap");
    ShowGraph = MakeButton(TabSheet3, "ShowGraph", {540, 354, 88, 40});
    RichEdit4 = new QTextEdit(TabSheet3);
    RichEdit4->setObjectName("RichEdit4");
    RichEdit4->setReadOnly(true);
    RichEdit4->setGeometry(312, 4, 316, 112);
    BuyMarvolt = AddRefreshButton(TabSheet4, "BuyMarvolt");
    EditName = new QLineEdit(TabSheet4);
    EditName->setObjectName("EditName");
    EditName->setGeometry(8, 8, 150, 21);
    SecretPanel1 = AddHelpPanel(TabSheet4, "SecretPanel1");
    BordersTab = new TBordersTab(TabSheet3);
    ArmyInfo->OnClick = [this](QObject*) { BordersTab->Refresh(); };
    ShowMap->OnClick = [this](QObject*) { BordersTab->ShowMapClick(); };
    CommandersTab = new TCommandersTab(TabSheet4, EditName);
    BuyMarvolt->OnClick = [this](QObject*) { CommandersTab->Refresh(); };
    CommandersTab->OnBought = [this] {
        ShowStatusResources();
        BordersTab->FillMarvoltList();
        PageControl1->setCurrentIndex(kBordersPage);
    };

    Label42 = new QLabel(TabSheetChat);
    Label42->setObjectName("Label42");
    Label42->setGeometry(440, 4, 184, 17);
    ChatMvCheckListBox = new TMvCheckListBox(TabSheetChat);
    ChatMvCheckListBox->setObjectName("ChatMvCheckListBox");
    ChatMvCheckListBox->setGeometry(440, 22, 184, 360);
    ChatRichEdit = new QTextEdit(TabSheetChat);
    ChatRichEdit->setObjectName("ChatRichEdit");
    ChatRichEdit->setGeometry(4, 4, 432, 352);
    ChatEdit = new QLineEdit(TabSheetChat);
    ChatEdit->setObjectName("ChatEdit");
    ChatEdit->setGeometry(4, 361, 432, 21);
    Chat().AddPane(ChatRichEdit, 30);
    // A right click beside the players list offers the lobby's drop-player menu.
    Image7->OnMouseUp = [this](QObject*, const QMouseEvent& event) {
        const QPoint at = event.position().toPoint();
        if (event.button() != Qt::RightButton || !ChatMvCheckListBox->geometry().adjusted(0, 0, 1, 1).contains(at)) return;
        if (TConnect* lobby = Connect()) lobby->PopupDropMenu(event.globalPosition().toPoint());
    };
    Chat().InstallEntry(ChatEdit);
}

void TMain::CreateMoveButtons() {
    struct Button {
        TBitBtn* TMain::*field;
        const char* name;
        int left;
        int modalResult;
        void (TMain::*click)(QObject*);
    };
    const Button buttons[] = {
        {&TMain::BitBtn1, "BitBtn1", 300, mrOk, &TMain::BitBtn1Click},
        {&TMain::BitBtn3, "BitBtn3", 384, mrCancel, &TMain::BitBtn3Click},
        {&TMain::BitBtn2, "BitBtn2", 468, mrNone, &TMain::BitBtn2Click},
        {&TMain::BitBtn4, "BitBtn4", 552, mrNone, nullptr},
        {&TMain::ExtraExit, "ExtraExit", 0, mrOk, &TMain::ExtraExitClick},
    };
    for (const Button& entry : buttons) {
        auto* button = new TBitBtn(this);
        this->*entry.field = button;
        button->setObjectName(entry.name);
        button->setGeometry(entry.left, kPageHeight - 33, 80, 28);
        button->ModalResult = entry.modalResult;
        if (entry.click) button->OnClick = [this, click = entry.click](QObject* sender) { (this->*click)(sender); };
    }
    BitBtn1->setEnabled(false);
    BitBtn3->OnKeyPress = [this](QObject* sender, const QString& key) { BitBtn3KeyPress(sender, key); };
    // The help button opens the open tab's page.
    BitBtn4->HelpContext = kPageHelp[kInfoPage];
    SetHelpContext(this, kPageHelp[kInfoPage]);
    BitBtn4->OnClick = [this](QObject*) { ShowHelpContext(BitBtn4->HelpContext); };
    ExtraExit->hide();
}

void TMain::CreateStatusBar() {
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setGeometry(0, kPageHeight, width(), kStatusHeight);
    std::vector<TStatusPanel> panels;
    for (const int width : {60, 110, 120, 80, 110, 20, 100, 40})
        panels.push_back({QString(), width, TAlignment::taCenter, TBevelCut::bvLowered});
    panels[6].Alignment = TAlignment::taLeftJustify;
    StatusBar1->SetPanels(std::move(panels));

    ChatSignal = new TCustomPanel(this);
    ChatSignal->setObjectName("ChatSignal");
    const QRect lamp = StatusBar1->PanelRect(kStatusChat).translated(StatusBar1->pos());
    ChatSignal->setGeometry(QRect(QPoint(0, 0), QSize(10, 10)));
    ChatSignal->move(lamp.center() - QPoint(4, 4));
    ChatSignal->SetBevelOuter(TBevelCut::bvNone);
    ChatSignal->SetColor(clRed);
    ChatSignal->hide();
    Chat().SetLamp(ChatSignal);
}

void TMain::CopyBackground() {
    // The new-game window lends its options picture to every tab.
    const TImage* source = StartForm() ? StartForm()->Image3 : nullptr;
    if (!source || source->Empty()) return;
    Image1->Canvas() = source->Picture().scaled(kBackgroundSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (TImage* image : {Image1, Image2, Image3, Image4, Image5, Image7}) {
        if (image != Image1) image->Canvas() = Image1->Picture();
        image->Changed();
    }
}

int TMain::PlayMove() {
    SetModalResult(mrNone);
    FormActivate();
    // The first tick may already have ended the move (AutoPass).
    const int result = ModalResult() != mrNone ? ModalResult() : ShowModal();
    Timer1->stop();
    FormDeactivate();
    return result;
}

void TMain::FormActivate() {
    if (!MoveInProgress) return;
    const int cur = CurrentState;
    const TGos& g = mGos[cur];
    MarkNeighbours(cur);
    BordersTab->PrepareMove();
    ShowMap->Click();
    ShowGraph->setVisible(DifficultyLevel == kTraining && Year > 1 && GameType == kLocalGame);
    ShowGraph->OnClick = nullptr;
    if (DifficultyLevel == kTraining) ShowGraph->OnClick = [this](QObject* sender) { ShowGraphClick(sender); };
    ShowStatusResources();
    PageControl1->setTabVisible(kChatPage, GameType != kLocalGame);
    if (GameType == kLocalGame) ChatSignal->hide();
    if (InternetGame && GameType == kNetServer) MainNetwork().PostGameUpdate();
    SpeedButton3->setEnabled(GameType != kNetClient && !InternetGame);
    MoveEndReason = 3;
    BitBtn1->setEnabled(false);
    StatusBar1->SetPanelText(kStatusYear, QString::fromStdString(Format(GetText(1590, ""), {int64_t{Year}})));
    StatusBar1->SetPanelText(kStatusState, QString::fromStdString(g.Name.utf8()));
    StatusBar1->SetPanelText(kStatusPlayer, QString::fromStdString(g.PlayerName.utf8()));
    PrepareInformationTab();
    ScienceTabStale = 1;
    if (ScrollingHelpChecked()) SetHelpPanelsActive(true);
    BringSoldiersHome(cur);
    const int page = RememberPage ? SavedPageIndex : kInfoPage;
    {
        // The tab's refresh runs once below, also when the tab stays the same.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(page);
    }
    PageControl1Change();
    ShowBattleText(*RichEdit4, BattleList);
    Timer1->start();
    MoveClock = TMoveClock();
    Timer1Timer();
}

void TMain::FormDeactivate() {
    if (!MoveInProgress) return;
    SetHelpPanelsActive(false);
    SavedPageIndex = PageControl1->currentIndex();
}

void TMain::SetHelpPanelsActive(bool active) {
    for (TScrollTextPanel* panel : {SecretPanel1, SecretPanel2, SecretPanel3}) {
        panel->setVisible(active);
        panel->SetActive(active);
    }
}

void TMain::PageControl1Change() {
    const int page = PageControl1->currentIndex();
    // Leaving the chat tab puts the new-line lamp out as well.
    if (chatTabOpen_ && page != kChatPage) ChatSignal->hide();
    chatTabOpen_ = page == kChatPage;
    switch (page) {
        case kEconomyPage: EconomyInfo->Click(); break;
        case kSciencePage:
            if (ScienceTabStale) ScnInfo->Click();
            break;
        case kBordersPage: ArmyInfo->Click(); break;
        case kMarvoltsPage:
            EditName->setText(QString::fromStdString(GetText(1164, "По умолчанию")));
            BuyMarvolt->Click();
            break;
        case kChatPage:
            ChatMvCheckListBox->show();
            ChatSignal->hide();
            break;
        default: break;
    }
    if (page >= 0 && page <= kChatPage) {
        BitBtn4->HelpContext = kPageHelp[page];
        SetHelpContext(this, kPageHelp[page]);
    }
}

bool TMain::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ControlModifier) || key < Qt::Key_1 || key > Qt::Key_6) return false;
    int page = key - Qt::Key_1;
    if (page == kChatPage && !PageControl1->isTabVisible(kChatPage)) page = PageControl1->currentIndex();
    if (page == PageControl1->currentIndex()) return false;
    PageControl1->setCurrentIndex(page);  // runs PageControl1Change
    return true;
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyRelease || !isVisible()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return FormKeyUp(key->key(), key->modifiers());
}

void TMain::keyPressEvent(QKeyEvent* event) {
    // Pass is the window's cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn3->Click();
        return;
    }
    // An Enter no field took never passes, ends or leaves the move.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return event->accept();
    TModalForm::keyPressEvent(event);
}

void TMain::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (event->spontaneous()) return;
    // The borders tab set its map style when the move was prepared.
    HidePreviousForm();
    if (!focusWidget()) BitBtn3->setFocus();
}

void TMain::hideEvent(QHideEvent* event) {
    TModalForm::hideEvent(event);
    if (!event->spontaneous()) Timer1->stop();
}

void TMain::closeEvent(QCloseEvent* event) {
    // The window never closes by itself: a button's result or the answer below ends the modal loop.
    event->ignore();
    if (!InModalLoop() || MoveEndReason != 3) return;
    if (FormClose() == mrAbort) SetModalResult(mrAbort);
}

}  // namespace mv
