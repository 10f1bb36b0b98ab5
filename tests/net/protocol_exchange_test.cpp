// Two peers of one in-process session exchange every block kind through the
// session component: what the receiver ends up with is, byte for byte, what
// the sender sent. Both peers share this process's game data, so the receiver
// starts each exchange from a different game.
#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "engine/game_fixture.h"
#include "net/net_play_link.h"
#include "net_test_support.h"
#include "protocol/game_state_blocks.h"
#include "protocol/message_gate.h"
#include "protocol/net_game_values.h"
#include "protocol/protocol_fixture.h"
#include "protocol/protocol_senders.h"

namespace mv::test {
namespace {

using ::testing::ElementsAre;

struct ProtocolPeer {
    std::unique_ptr<TestPeer> peer;
    std::unique_ptr<TNetPlayLink> link;
    int arrivals = 0;

    explicit ProtocolPeer(std::unique_ptr<TestPeer> p)
        : peer(std::move(p)), link(std::make_unique<TNetPlayLink>(peer->net)) {
        peer->net.OnMessage = [this](QObject* sender, TNetPlayPlayer* from, const void* data, int32_t size) {
            ++arrivals;
            NetPlayMessageToProtocol(sender, from, data, size);
        };
    }
    uint32_t Id() const { return peer->Id(); }
};

class ProtocolExchangeTest : public InProcessTest {
protected:
    void SetUp() override {
        InProcessTest::SetUp();
        anna = std::make_unique<ProtocolPeer>(Host("Anna"));
        boris = std::make_unique<ProtocolPeer>(Joiner("Boris"));
        ResetNetGameValues();
        ServerPlayerID = anna->Id();  // the session's creator serves
        ClearMessageQueue();
        AcceptedMessageKinds = AllMessageKinds;
        SetProtocolWindows(&windows);
    }
    void TearDown() override {
        SetPeerLink(nullptr);
        SetProtocolWindows(nullptr);
        ClearMessageQueue();
        AcceptedMessageKinds = {};
    }

    // A 3-state game whose states 1 and 2 belong to Anna and Boris.
    void Game(uint32_t seed, int state) {
        testing::StartSeededGame(seed, 60, 3, 0);
        mGos[1].HumanPlayer = anna->Id();
        mGos[2].HumanPlayer = boris->Id();
        testing::PlayComputerYear();
        CurrentState = static_cast<uint8_t>(state);
    }

    // `send` runs as `from`; then the arrivals are handled as `to`, which first
    // takes on `prepare`'s game.
    void Exchange(ProtocolPeer& from, ProtocolPeer& to, const std::function<void()>& send,
                  const std::function<void()>& prepare, int blocks = 1) {
        SetPeerLink(from.link.get());
        send();
        prepare();
        SetPeerLink(to.link.get());
        const int expected = to.arrivals + blocks;
        ASSERT_TRUE(ProcessEventsUntil([&] { return to.arrivals >= expected; }));
    }

    std::unique_ptr<ProtocolPeer> anna, boris;
    RecordingWindows windows;
};

TEST_F(ProtocolExchangeTest, GameStatesArriveByteForByte) {
    // Full state, Anna to Boris.
    Game(11, 1);
    auto sent = std::make_unique<TFullStateBlock>();
    CaptureFullState(anna->Id(), *sent);
    const auto fullSent = EncodeFullState(*sent);
    Exchange(
        *anna, *boris, [] { SendFull(0); }, [&] { Game(22, 2); });
    CaptureFullState(anna->Id(), *sent);
    EXPECT_EQ(EncodeFullState(*sent), fullSent);
    EXPECT_EQ(AcceptFullInf, 1);

    // Boris's state extract, then the map for the waiting players, to Boris.
    Game(33, 1);
    GameType = kNetServer;
    auto half = std::make_unique<THalfStateBlock>();
    CaptureHalfState(2, *half);
    const auto halfSent = EncodeHalfState(*half);
    const auto mapSent = EncodeMap(CaptureMap(dx_Connect_SendMap));
    Exchange(
        *anna, *boris, [] { SendHalf(); }, [&] { Game(44, 2); }, 2);
    CaptureHalfState(2, *half);
    EXPECT_EQ(EncodeHalfState(*half), halfSent);
    EXPECT_EQ(EncodeMap(CaptureMap(dx_Connect_SendMap)), mapSent);
    EXPECT_EQ(ServerPlayerID, anna->Id());

    // Boris's own state back to Anna, the server.
    Game(55, 2);
    ServerPlayerID = anna->Id();
    const auto clientSent = EncodeClientState(CaptureClientState(2));
    Exchange(
        *boris, *anna, [] { SendClientInf(); },
        [&] {
            Game(55, 1);
            GameType = kNetServer;
            mGos[2].Money += 1000;
        });
    EXPECT_EQ(EncodeClientState(CaptureClientState(2)), clientSent);
}

TEST_F(ProtocolExchangeTest, TheSmallKindsArriveWithTheirEffects) {
    Game(11, 1);
    const auto none = [] {};
    Exchange(
        *anna, *boris, [] { SendAllMessage("Привет", 0x0000FF); }, none);
    Exchange(
        *anna, *boris, [] { SendStartNewGame(true); }, none);
    Exchange(
        *anna, *boris, [] { SendTurnDelay(4); }, none);
    Exchange(
        *anna, *boris, [] { SendAllLoadGame(); }, none);
    Exchange(
        *boris, *anna, [] { SendEndOfTurn(); }, none);
    EXPECT_EQ(mGos[2].TurnEndMark, kTurnEnded);
    Exchange(
        *anna, *boris,
        [] {
            mGos[2].Alive = 0;  // Boris now waits without a living state
            SendInfoForWaiting();
        },
        none);
    Exchange(
        *anna, *boris, [] { SendCloseGame(); }, none);
    // Last: once Anna has handed Boris the role, what only a server sends is no longer hers to send.
    Exchange(
        *anna, *boris, [] { SendServerRight(); }, [&] { ServerPlayerID = anna->Id(); });
    Exchange(
        *boris, *anna, [] { SendExit(); }, none);
    const std::string yearText = "Год : 2\r\n" + (BattleList.empty() ? "" : "Битвы :\r\n" + BattleList);
    EXPECT_THAT(windows.events, ElementsAre("chat Anna: Привет #255", "chat Anna: Привет #255", "ready Anna 1",
                                            "ready Anna 1", "delay 4", "all checked", "text " + yearText,
                                            "chat Anna:  #255", "server", "chat Boris:  #255"));
    EXPECT_THAT(windows.logs, ::testing::IsEmpty());
    EXPECT_EQ(TurnDelay, 4);
    EXPECT_EQ(GameType, kNetServer);
    EXPECT_EQ(GameStopFlag, kClosedByServer);
    EXPECT_EQ(mGos[2].HumanPlayer, 0u);
}

}  // namespace
}  // namespace mv::test
