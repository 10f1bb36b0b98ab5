// What each block does to the receiver, the queue's order under the gate, and
// what each sender sends to whom.
#include <gmock/gmock.h>

#include "protocol/game_state_blocks.h"
#include "protocol/message_blocks.h"
#include "protocol/protocol_senders.h"
#include "protocol_fixture.h"
#include "support/codecs/buffer_compression.h"
#include "support/text/language_file.h"

namespace mv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

void Receive(uint32_t from, const std::vector<uint8_t>& block) { ReceiveNetBlock(from, block.data(), block.size()); }

std::vector<uint8_t> Simple(uint32_t kind, uint32_t value = 1) { return EncodeSimple({kind, value}); }

std::vector<uint32_t> Kinds(const std::vector<SentBlock>& sent) {
    std::vector<uint32_t> kinds;
    for (const SentBlock& s : sent) {
        std::vector<uint8_t> block = s.data;
        if (BlockKind(block) == kPackedBlockMark) block = DecompressBuffer(s.data.data(), s.data.size(), nullptr);
        kinds.push_back(BlockKind(block));
    }
    return kinds;
}

std::vector<uint32_t> Addressees(const std::vector<SentBlock>& sent) {
    std::vector<uint32_t> to;
    for (const SentBlock& s : sent) to.push_back(s.to);
    return to;
}

using MessageDispatchTest = ProtocolTest;

TEST_F(MessageDispatchTest, AHeldBackStateAndTheChatBehindItWaitForTheTurnsTop) {
    StartGame();
    auto half = std::make_unique<THalfStateBlock>();
    CaptureHalfState(2, *half);
    const std::vector<uint8_t> extract = CompressBuffer(EncodeHalfState(*half).data(), EncodeHalfState(*half).size());
    link.localId = 102;
    GameType = kNetClient;
    CurrentState = 2;
    SetAcceptedMessages(OwnTurnMessageKinds);

    Receive(101, extract);
    Receive(101, EncodeChat({4, "later"}));
    Receive(103, EncodeChat({5, "hi"}));
    EXPECT_EQ(AcceptHalfInf, 0);
    // Another player's line is not held back by the server's.
    EXPECT_THAT(windows.events, ElementsAre("chat Vera: hi #5"));
    EXPECT_EQ(PeekMessageKind(), dx_Game_SendHalf);

    // The server's chat line is applied after its state, in the order sent.
    SetAcceptedMessages(TurnStartMessageKinds);
    EXPECT_EQ(AcceptHalfInf, 1);
    EXPECT_EQ(ServerPlayerID, 101u);
    EXPECT_THAT(windows.events, ElementsAre("chat Vera: hi #5", "chat Anna: later #4"));
    EXPECT_EQ(PeekMessageKind(), kNoMessageKind);
    DrainWithCurrentSet();  // nothing left, nothing happens
    EXPECT_THAT(windows.logs, IsEmpty());
}

TEST_F(MessageDispatchTest, UnknownKindsNeverStallTheQueue) {
    StartGame();
    Receive(102, {7, 0, 0, 0});
    Receive(102, EncodeChat({0, "after"}));
    EXPECT_THAT(windows.events, ElementsAre("chat Boris: after #0"));
    EXPECT_EQ(windows.logs.size(), 1u);
}

TEST_F(MessageDispatchTest, ABlockFromAPlayerWhoLeftBeforeItsTurnIsDropped) {
    StartGame();
    SetAcceptedMessages(TurnStartMessageKinds);
    Receive(102, Simple(dx_Game_EndOfTurn));
    link.players.pop_back();
    link.players.erase(link.players.begin() + 1);
    SetAcceptedMessages(OwnTurnMessageKinds);
    EXPECT_EQ(mGos[2].TurnEndMark, 0);
    EXPECT_EQ(windows.logs.size(), 1u);
}

TEST_F(MessageDispatchTest, SimpleBlocksChangeWhatTheyName) {
    StartGame();
    mGos[3].Alive = 0;
    Receive(102, Simple(dx_Connect_Flag, 0x101));
    Receive(101, Simple(dx_Connect_TurnDelay, 0x205));
    Receive(101, Simple(dx_Connect_LoadGame));
    Receive(102, Simple(dx_Game_EndOfTurn));
    Receive(103, Simple(dx_Game_Exit));
    Receive(101, Simple(dx_Game_CloseAll));
    EXPECT_THAT(windows.events,
                ElementsAre("ready Boris 1", "delay 5", "all checked", "chat Vera:  #255", "chat Anna:  #255"));
    EXPECT_EQ(TurnDelay, 5);
    EXPECT_EQ(mGos[2].TurnEndMark, kTurnEnded);
    EXPECT_EQ(mGos[1].TurnEndMark, 0);
    // A state whose player leaves is the computer's; a dead one keeps its player's name.
    EXPECT_EQ(mGos[3].HumanPlayer, 0u);
    EXPECT_EQ(mGos[3].PlayerName.utf8(), "Vera");
    EXPECT_EQ(GameStopFlag, kClosedByServer);

    GameType = kNetClient;
    Receive(101, Simple(dx_Connect_ServerRight));
    EXPECT_EQ(GameType, kNetServer);
    EXPECT_EQ(windows.events.back(), "server");
}

// Anna leaves the game and hands the server's role to Boris. Playing, he takes
// it up; back in the lobby he passes it on to Vera, with his own state and
// Anna's the computer's, so that Vera does not wait for either of them.
TEST_F(MessageDispatchTest, AServerRoleReachingAPeerInTheLobbyGoesOnToTheNextPlayer) {
    for (const uint8_t running : {1, 0}) {
        SCOPED_TRACE(running);
        StartGame();
        auto handOver = std::make_unique<TFullStateBlock>();
        CaptureFullState(102, *handOver);
        const std::vector<uint8_t> block = EncodeFullState(*handOver);
        link.localId = 102;
        link.sent.clear();
        GameType = kNetClient;
        CurrentState = 2;
        NetGameRunning = running;

        Receive(101, block);
        if (running) {
            EXPECT_EQ(GameType, kNetServer);
            EXPECT_EQ(AcceptFullInf, 1);
            EXPECT_THAT(link.sent, IsEmpty());
            // The same year again, as a peer whose addressee left resends it,
            // leaves the year he serves alone: a server takes no game state.
            ++Year;
            Receive(101, block);
            EXPECT_EQ(Year, handOver->Year + 1);
            EXPECT_THAT(windows.logs, ElementsAre(HasSubstr("only the game's server")));
            continue;
        }
        EXPECT_EQ(GameType, kNetClient);
        EXPECT_EQ(AcceptFullInf, 0);
        EXPECT_EQ(ServerPlayerID, 103u);
        // Anna hears first that Vera serves.
        ASSERT_THAT(Addressees(link.sent), ElementsAre(101u, 103u));
        EXPECT_EQ(DecodeSimple(link.sent[0].data).Value, 103u);
        TFullStateBlock passed;
        DecodeFullState(DecompressBuffer(link.sent[1].data.data(), link.sent[1].data.size(), nullptr), passed);
        EXPECT_EQ(passed.ServerPlayer, 103u);
        EXPECT_EQ(passed.Gos[1].HumanPlayer, 0u);
        EXPECT_EQ(passed.Gos[1].PlayerName.utf8(), "");
        EXPECT_EQ(passed.Gos[2].HumanPlayer, 0u);
        EXPECT_EQ(passed.Gos[3].HumanPlayer, 103u);
    }
}

TEST_F(MessageDispatchTest, TheServerStartsLoadingWhenEveryoneIsReady) {
    StartGame();
    windows.allReady = true;
    Receive(103, Simple(dx_Connect_Flag, 1));
    EXPECT_THAT(Kinds(link.sent), ElementsAre(dx_Connect_LoadGame, dx_Connect_LoadGame));
    EXPECT_THAT(Addressees(link.sent), ElementsAre(102u, 103u));
}

TEST_F(MessageDispatchTest, MapsReachTheLobbyAndTheWaitingPlayersOnlyOutsideTheLoop) {
    StartGame();
    const TMapBlock lobbyMap = CaptureMap(dx_Connect_SendMap);
    StartGame(99);
    ASSERT_NE(EncodeMap(CaptureMap(dx_Connect_SendMap)), EncodeMap(lobbyMap));
    NetGameRunning = 1;
    TMapBlock waitingMap = lobbyMap;
    waitingMap.Kind = dx_Game_SendMapForWaiting;
    Receive(101, EncodeMap(waitingMap));
    EXPECT_NE(EncodeMap(CaptureMap(dx_Connect_SendMap)), EncodeMap(lobbyMap));
    NetGameRunning = 0;
    Receive(101, EncodeMap(waitingMap));
    Receive(101, EncodeMap(lobbyMap));
    EXPECT_EQ(EncodeMap(CaptureMap(dx_Connect_SendMap)), EncodeMap(lobbyMap));
    EXPECT_THAT(windows.events, ElementsAre("waiting map", "lobby map"));
}

// The server's names (another language, or the last game's) never reach a
// client's windows: the lobby map, the first state and every year's extract.
TEST_F(MessageDispatchTest, EveryBlockLeavesTheStatesUnderThisProgramsNames) {
    StartGame();
    for (int s = 1; s <= StateCount; ++s) mGos[s].Name.assignUtf8("Server's " + std::to_string(s));
    const TMapBlock lobbyMap = CaptureMap(dx_Connect_SendMap);
    auto full = std::make_unique<TFullStateBlock>();
    CaptureFullState(101, *full);
    ++Year;
    auto half = std::make_unique<THalfStateBlock>();
    CaptureHalfState(2, *half);
    const struct {
        const char* kind;
        std::vector<uint8_t> block;
    } blocks[] = {{"lobby map", EncodeMap(lobbyMap)},
                  {"full state", EncodeFullState(*full)},
                  {"extract", EncodeHalfState(*half)}};
    link.localId = 102;
    GameType = kNetClient;
    CurrentState = 2;
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.kind);
        for (int s = 1; s <= StateCount; ++s) mGos[s].Name.assignUtf8("Прошлая");
        Receive(101, b.block);
        EXPECT_THAT(windows.logs, IsEmpty());
        for (int s = 1; s <= StateCount; ++s) EXPECT_EQ(mGos[s].Name.utf8(), GetText(1110 + s, "Ошибка")) << s;
    }
}

TEST_F(MessageDispatchTest, SendersAddressWhomTheyShould) {
    StartGame();
    mGos[3].Alive = 0;
    link.players.push_back({104, "Gleb", true});  // a spectator without a state
    BattleList = "Битва";

    SendFull(0);
    EXPECT_THAT(Addressees(link.sent), ElementsAre(102u));
    link.sent.clear();
    SendFull(103);
    ASSERT_THAT(Addressees(link.sent), ElementsAre(103u));
    TFullStateBlock full;
    DecodeFullState(DecompressBuffer(link.sent[0].data.data(), link.sent[0].data.size(), nullptr), full);
    EXPECT_EQ(full.ServerPlayer, 103u);
    link.sent.clear();

    // One extract per owned state, the map to all, the year text to those without a living state.
    SendHalf();
    EXPECT_THAT(Addressees(link.sent), ElementsAre(102u, 103u, 0u, 103u, 104u));
    EXPECT_THAT(Kinds(link.sent), ElementsAre(11u, 11u, 16u, 17u, 17u));
    EXPECT_EQ(DecodeWaitingText(link.sent.back().data), Utf8ToWin1251("Год : 2\r\nБитвы :\r\nБитва"));
    link.sent.clear();

    // The role to the last player, his name to the others first.
    SendServerRight();
    EXPECT_EQ(ServerPlayerID, 104u);
    link.players = {{101, "Anna", false}};
    SendServerRight();
    EXPECT_THAT(Addressees(link.sent), ElementsAre(102u, 103u, 104u, 0u));
    EXPECT_THAT(Kinds(link.sent), ElementsAre(6u, 6u, 5u, 5u));
    link.sent.clear();

    EXPECT_THAT(windows.events,
                ElementsAre("notice on", "notice off", "notice on", "notice off", "notice on", "notice off"));
    windows.events.clear();
    SendAllMessage("привет", 7);
    EXPECT_THAT(Addressees(link.sent), ElementsAre(0u, 101u));
    EXPECT_THAT(windows.events, ElementsAre("chat Anna: привет #7"));
}

TEST_F(MessageDispatchTest, AClientWithoutAServerStillSendsItsStateToAll) {
    StartGame();
    GameType = kNetClient;
    ServerPlayerID = 0;
    SendClientInf();
    EXPECT_EQ(ServerNotFound, 1);
    EXPECT_THAT(windows.events, ElementsAre("no server"));
    EXPECT_THAT(Addressees(link.sent), ElementsAre(0u));
}

TEST_F(MessageDispatchTest, AFloodingSenderLosesItsOwnBlocksOnly) {
    StartGame();
    AcceptedMessageKinds = {};
    const auto chat = EncodeChat({0, "x"});
    for (std::size_t i = 0; i <= TMessageQueue::kMaxEntriesPerSender; ++i) Receive(103, chat);
    Receive(102, chat);
    EXPECT_EQ(MessageQueue.Count(), TMessageQueue::kMaxEntriesPerSender + 1);
    ASSERT_EQ(windows.logs.size(), 1u);
    EXPECT_THAT(windows.logs[0], ::testing::HasSubstr("player 103"));
}

}  // namespace
}  // namespace mv::test
