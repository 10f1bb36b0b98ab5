// The loop's own rules on one peer: the waiting screen's test, marks that come
// a year early, a peer without a state, a stopped game, and no second loop
// started from inside the first.
#include <gmock/gmock.h>

#include "engine/game_fixture.h"
#include "engine/headless_host.h"
#include "netgame/net_game_ui.h"
#include "netgame/network_game_loop.h"
#include "netgame/waiting_list.h"
#include "protocol/message_blocks.h"
#include "protocol/message_gate.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"

namespace mv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SoloLink : public IPeerLink {
public:
    std::vector<uint32_t> sentKinds;
    uint32_t localId = 101;
    void SendMessage(uint32_t to, const void* data, std::size_t size) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        sentKinds.push_back(BlockKind({bytes, size}));
        if (to == localId) ReceiveNetBlock(localId, data, size);
    }
    uint32_t LocalPlayerID() const override { return localId; }
    std::vector<TPeerInfo> Players() const override { return {{101, "Anna", false}, {102, "Boris", true}}; }
};

class ScriptUi : public INetGameUi {
public:
    std::vector<std::string> calls;
    std::function<void()> duringMove;
    void BeginNetworkGame() override { calls.push_back("begin"); }
    void Wait(WaitPage page, TWaitingList& list) override {
        calls.push_back("wait " + std::to_string(static_cast<int>(page)));
        if (!list.Tick(page)) GameStopFlag = kAbortedWaiting;
    }
    MoveResult PlayOwnMove(int state) override {
        calls.push_back("move " + std::to_string(state));
        if (duringMove) duringMove();
        return MoveResult::Pass;
    }
    bool Confirm(const std::string&) override { return false; }
};

class NetworkGameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::StartSeededGame(5, 50, 3, 0);
        ResetNetGameValues();
        ClearMessageQueue();
        mGos[1].HumanPlayer = 101;
        mGos[1].PlayerName.assignUtf8("Anna");
        mGos[2].HumanPlayer = 102;
        mGos[2].PlayerName.assignUtf8("Boris");
        SetPeerLink(&link);
        SetNetGameUi(&ui);
        SetHost(&host);
    }
    void TearDown() override {
        SetPeerLink(nullptr);
        SetNetGameUi(nullptr);
        SetHost(nullptr);
        ClearMessageQueue();
        AcceptedMessageKinds = {};
    }

    SoloLink link;
    ScriptUi ui;
    HeadlessHost host;
};

TEST_F(NetworkGameLoopTest, TheWaitEndsWhenEveryPlayerStillInTheGameHasEndedTheMove) {
    TWaitingList list;
    list.Fill();
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_FALSE(list.Tick(WaitPage::ServerWait));
    MarkTurnEnded(2);
    EXPECT_FALSE(list.Tick(WaitPage::ServerWait));
    EXPECT_TRUE(list.Entries()[1].Checked);
    // A player who left is no longer waited for.
    mGos[1].HumanPlayer = 0;
    EXPECT_TRUE(list.Tick(WaitPage::ServerWait));

    EXPECT_FALSE(list.Tick(WaitPage::ClientWait));
    AcceptHalfInf = 1;
    EXPECT_TRUE(list.Tick(WaitPage::ClientWait));

    TWaitingList empty;
    EXPECT_TRUE(empty.Tick(WaitPage::ServerWait));
    EXPECT_EQ(GameStopFlag, kAbortedWaiting);
}

TEST_F(NetworkGameLoopTest, AnEndOfMoveMarkForNextYearSurvivesTheClearing) {
    const auto mark = EncodeSimple({dx_Game_EndOfTurn, 1});
    AcceptedMessageKinds = AllMessageKinds;
    ReceiveNetBlock(102, mark.data(), mark.size());
    ReceiveNetBlock(102, mark.data(), mark.size());  // Boris has already ended next year's move
    ClearTurnEndMarks();
    EXPECT_EQ(mGos[2].TurnEndMark, kTurnEnded);
    ClearTurnEndMarks();
    EXPECT_EQ(mGos[2].TurnEndMark, 0);
}

TEST_F(NetworkGameLoopTest, APeerWithoutALivingStateLeavesAtOnceWithoutTheLoseScreen) {
    GameType = kNetServer;
    mGos[1].Alive = 0;
    RunNetworkGame();
    EXPECT_THAT(ui.calls, ElementsAre("begin"));
    EXPECT_EQ(host.Count(HostCall::LoseScreen), 0);
    EXPECT_THAT(link.sentKinds, IsEmpty());
}

TEST_F(NetworkGameLoopTest, BlocksHandledDuringTheServersMessagesNeverStartASecondLoop) {
    GameType = kNetServer;
    int nested = 0;
    ui.duringMove = [&] {
        // What a lobby does on a start block that arrives meanwhile.
        RunNetworkGame();
        ++nested;
    };
    link.localId = 101;
    RunNetworkGame();
    EXPECT_EQ(nested, 1);
    // One move only: Boris never ends his, so the wait stops the game.
    EXPECT_THAT(ui.calls, ElementsAre("begin", "move 1", "wait 1"));
    EXPECT_EQ(GameStopFlag, kAbortedWaiting);
}

TEST_F(NetworkGameLoopTest, TheServersDepartureEndsAClientsGame) {
    GameType = kNetClient;
    ServerPlayerID = 102;
    ui.duringMove = [] { PlayerLeftSession(102, "Boris"); };
    mGos[1].HumanPlayer = 101;
    AcceptFullInf = 1;  // the state has come
    RunNetworkGame();
    EXPECT_EQ(GameStopFlag, kClosedByServer);
    EXPECT_EQ(mGos[2].HumanPlayer, 0u);
    EXPECT_EQ(mGos[2].PlayerName.utf8(), "");
}

}  // namespace
}  // namespace mv::test
