// The waiting screen's own rules over a seeded game whose three first states
// belong to players 101 (this peer), 102 and 103: its pages, the seconds, the
// list's marks, closing when the wait is over, and the abort on both pages.
#include "ui/network/multi_player_form.h"

#include <gmock/gmock.h>

#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <cstring>

#include "../../engine/game_fixture.h"
#include "../ui_test_app.h"
#include "protocol/message_kinds.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "ui/network/chat.h"

namespace mv::test {
namespace {

class KindsLink : public IPeerLink {
public:
    std::vector<uint32_t> kinds;  // of the blocks sent, in order

    void SendMessage(uint32_t, const void* data, std::size_t size) override {
        uint32_t kind = kNoMessageKind;
        if (size >= sizeof kind) std::memcpy(&kind, data, sizeof kind);
        kinds.push_back(kind);
    }
    uint32_t LocalPlayerID() const override { return 101; }
    std::vector<TPeerInfo> Players() const override {
        return {{101, "Анна"}, {102, "Борис", true}, {103, "Вера", true}};
    }
};

class MultiPlayerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        mv::testing::StartSeededGame(5, 50, 4, 0);
        const char* names[] = {"Анна", "Борис", "Вера"};
        for (int s = 1; s <= 3; ++s) {
            mGos[s].HumanPlayer = static_cast<uint32_t>(100 + s);
            mGos[s].PlayerName.assignUtf8(names[s - 1]);
        }
        CurrentState = 1;
        GameType = kNetServer;
        GameStopFlag = kGameRunning;
        SetPeerLink(&link);
        window = std::make_unique<TMultiPlayer>();
    }
    void TearDown() override {
        window.reset();
        SetPeerLink(nullptr);
        ResetNetGameValues();
        ResetGameData();
        Map.reset();
    }

    // Runs the wait; `during` runs once inside it.
    int Wait(WaitPage page, TWaitingList& list, std::function<void()> during) {
        QTimer::singleShot(0, window.get(), std::move(during));
        return window->WaitOn(page, list);
    }

    KindsLink link;
    std::unique_ptr<TMultiPlayer> window;  // the waiting screen
};

TEST_F(MultiPlayerTest, AClientsWaitEndsWithItsStateAndCountsTheSeconds) {
    GameType = kNetClient;
    TWaitingList none;
    EXPECT_EQ(window->ListTimer->interval(), 1);
    const int result = Wait(WaitPage::ClientWait, none, [&] {
        EXPECT_EQ(window->Pages->currentWidget(), window->ClientWait);
        EXPECT_TRUE(window->ClientAbortButton->isVisible());
        EXPECT_EQ(window->ClientSeconds->text(), "");
        window->TimerSecTimer();
        window->TimerSecTimer();
        EXPECT_EQ(window->ClientSeconds->text(), "2");
        window->ListTimerTick();
        EXPECT_TRUE(window->isVisible());  // nothing has come yet
        AcceptHalfInf = 1;
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(window->ListTimer->isActive());
    EXPECT_FALSE(window->TimerSec->isActive());
    // Once closed, the screen looks once a second.
    EXPECT_EQ(window->ListTimer->interval(), 1000);

    // The next wait starts its seconds again.
    AcceptHalfInf = 0;
    Wait(WaitPage::ClientWait, none, [&] {
        EXPECT_EQ(window->WaitSeconds, 0);
        EXPECT_EQ(window->ClientSeconds->text(), "");
        AcceptFullInf = 1;
    });
}

// The timer is stopped in both waits: only the block ends them (or the limit, as a failure).
TEST_F(MultiPlayerTest, TheYearOrTheLastMoveIsSeenAsSoonAsItsBlockIsHandled) {
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] { window->SetModalResult(mrCancel); });
    limit.start(20000);
    GameType = kNetClient;
    TWaitingList none;
    int result = Wait(WaitPage::ClientWait, none, [&] {
        window->ListTimer->stop();
        window->BlockHandled();
        EXPECT_TRUE(window->isVisible()) << "a block that brought no state";
        AcceptHalfInf = 1;
        window->BlockHandled();
    });
    EXPECT_EQ(result, mrOk);

    TWaitingList list;
    list.Fill();
    result = Wait(WaitPage::ServerWait, list, [&] {
        window->ListTimer->stop();
        for (int s = 1; s <= 3; ++s) mGos[s].TurnEndMark = kTurnEnded;
        window->BlockHandled();
    });
    EXPECT_EQ(result, mrOk);
    window->BlockHandled();  // between waits: nothing to look at

    // The year came while the main window was still closing: no block is left to end the wait.
    AcceptHalfInf = 1;
    result = Wait(WaitPage::ClientWait, none, [&] { window->ListTimer->stop(); });
    EXPECT_EQ(result, mrOk);
}

TEST_F(MultiPlayerTest, TheOthersWaitChecksEachPlayerWhoEndedAndClosesWhenAllHave) {
    BattleList = "Битва у реки\n";
    mGos[2].TurnEndMark = kTurnEnded;
    TWaitingList list;
    list.Fill();
    const int result = Wait(WaitPage::ServerWait, list, [&] {
        EXPECT_EQ(window->Pages->currentWidget(), window->ServerWait);
        EXPECT_TRUE(window->MapImage->isVisible());
        EXPECT_TRUE(window->BattlesView->toPlainText().contains("Битва у реки"));
        window->ListTimerTick();
        TMvCheckListBox& box = *window->PlayersList;
        ASSERT_EQ(box.Items().Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(box.Checked(i), box.Items()[i] == "Борис") << box.Items()[i].toStdString();
        EXPECT_TRUE(window->isVisible());
        mGos[1].TurnEndMark = kTurnEnded;
        mGos[3].TurnEndMark = kTurnEnded;
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(GameStopFlag, kGameRunning);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(window->PlayersList->Checked(i)) << i;
}

TEST_F(MultiPlayerTest, AStopOrAnEmptyListEndsEveryWait) {
    TWaitingList none;
    EXPECT_EQ(Wait(WaitPage::ClientWait, none, [] { GameStopFlag = kSessionLost; }), mrOk);
    EXPECT_EQ(GameStopFlag, kSessionLost);

    GameStopFlag = kGameRunning;
    for (int s = 1; s <= StateCount; ++s) mGos[s].HumanPlayer = 0;  // nobody left to wait for
    TWaitingList list;
    list.Fill();
    EXPECT_EQ(Wait(WaitPage::ServerWait, list, [] {}), mrOk);
    EXPECT_EQ(GameStopFlag, kAbortedWaiting);
}

// The abort asks first; on Yes the server closes the game for everybody and a
// client leaves it, on either page.
TEST_F(MultiPlayerTest, TheAbortOnBothPagesLeavesTheGameAfterAYes) {
    struct Case {
        WaitPage page;
        uint8_t role;
        uint32_t sentKind;
    };
    for (const Case c :
         {Case{WaitPage::ServerWait, kNetServer, dx_Game_CloseAll},
          Case{WaitPage::ServerWait, kNetClient, dx_Game_Exit}, Case{WaitPage::ClientWait, kNetClient, dx_Game_Exit}}) {
        SCOPED_TRACE(static_cast<int>(c.page) * 10 + c.role);
        GameType = c.role;
        GameStopFlag = kGameRunning;
        link.kinds.clear();
        TWaitingList list;
        list.Fill();
        TMvSpeedButton* abort = c.page == WaitPage::ClientWait ? window->ClientAbortButton : window->AbortButton;
        const int result = Wait(c.page, list, [&] {
            AnswerNextMessageBox(QMessageBox::No);
            abort->Click();
            EXPECT_TRUE(link.kinds.empty());
            EXPECT_EQ(GameStopFlag, kGameRunning);
            AnswerNextMessageBox(QMessageBox::Yes);
            abort->Click();
        });
        EXPECT_EQ(result, mrAbort);
        EXPECT_EQ(GameStopFlag, kAbortedWaiting);
        EXPECT_EQ(link.kinds, std::vector<uint32_t>{c.sentKind});
    }
}

// The waiting screen has a chat pane of its own beside the lobby's and the
// main window's: it shows every line, others' bold, scrolls once more than 22
// lines stand in it, and its entry sends a line to all.
TEST_F(MultiPlayerTest, TheWaitingScreensChatPaneShowsAndSendsLines) {
    TChat& chat = Chat();
    chat.LocalPlayerName = [] { return std::string("Анна"); };
    std::vector<std::string> sent;
    chat.SendToAll = [&](const std::string& text, uint32_t) { sent.push_back(text); };
    QTextEdit& pane = *window->RichEditInWaitEOT;
    chat.ShowChatMessage("Борис", "жду", 0);
    chat.ShowChatMessage("анна", "иду", 0);
    EXPECT_EQ(pane.toPlainText().toStdString(), "<Борис> жду\n<анна> иду");
    QTextCursor first(pane.document()->firstBlock());
    first.movePosition(QTextCursor::EndOfBlock);
    EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
    QTextCursor second(pane.document()->lastBlock());
    second.movePosition(QTextCursor::EndOfBlock);
    EXPECT_EQ(second.charFormat().fontWeight(), QFont::Normal);
    for (int i = 3; i <= 22; ++i) chat.ShowChatMessage("Борис", std::to_string(i), 0);
    EXPECT_EQ(pane.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    chat.ShowChatMessage("Борис", "23", 0);
    EXPECT_EQ(pane.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    window->ChatEntry->setText(" готов ");
    emit window->ChatEntry->returnPressed();
    EXPECT_THAT(sent, ::testing::ElementsAre("готов"));
    EXPECT_TRUE(window->ChatEntry->text().isEmpty());
    chat.LocalPlayerName = nullptr;
    chat.SendToAll = nullptr;
}

}  // namespace
}  // namespace mv::test
