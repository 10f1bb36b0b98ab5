// The loop's own rules on one peer: the waiting screen's test, marks that come
// a year early, a peer without a state, a stopped game, and no second loop
// started from inside the first.
#include "netgame/network_game_loop.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "engine/autosave.h"
#include "engine/game_fixture.h"
#include "engine/game_loop.h"
#include "engine/headless_host.h"
#include "engine/network_seats.h"
#include "engine/saved_game.h"
#include "netgame/net_game_ui.h"
#include "netgame/waiting_list.h"
#include "netpeer/netpeer_game.h"
#include "protocol/game_state_blocks.h"
#include "protocol/message_blocks.h"
#include "protocol/message_gate.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "support/app_paths.h"
#include "support/codecs/buffer_compression.h"
#include "support/text/language_file.h"

namespace mv::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

class SoloLink : public IPeerLink {
public:
    std::vector<uint32_t> sentKinds;
    // Game states as sent: the addressee and the unpacked block.
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> sentStates;
    std::vector<TPeerInfo> players{{101, "Anna", false}, {102, "Boris", true}};
    uint32_t localId = 101;
    std::function<void()> beforeState;  // as each game state goes out
    void SendMessage(uint32_t to, const void* data, std::size_t size) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        sentKinds.push_back(BlockKind({bytes, size}));
        if (sentKinds.back() == kPackedBlockMark) {
            std::vector<uint8_t> block = DecompressBuffer(data, size, nullptr);
            if (BlockKind(block) == dx_Game_SendFull || BlockKind(block) == dx_Game_SendHalf) {
                if (beforeState) beforeState();
                sentStates.emplace_back(to, std::move(block));
            }
        }
        if (to == localId) ReceiveNetBlock(localId, data, size);
    }
    uint32_t LocalPlayerID() const override { return localId; }
    std::vector<TPeerInfo> Players() const override { return players; }
};

class ScriptUi : public INetGameUi {
public:
    std::vector<std::string> calls;
    std::function<void()> duringMove;
    std::function<void()> duringWait;        // while waiting for the others
    std::function<void()> duringClientWait;  // while waiting for the server's state
    MoveResult moveResult = MoveResult::Pass;
    bool confirm = false;  // the answer to every question
    std::function<void()> duringQuestion;
    void BeginNetworkGame() override { calls.push_back("begin"); }
    void Wait(WaitPage page, TWaitingList& list) override {
        calls.push_back("wait " + std::to_string(static_cast<int>(page)));
        if (page == WaitPage::ServerWait && duringWait) duringWait();
        if (page == WaitPage::ClientWait && duringClientWait) duringClientWait();
        if (!list.Tick(page)) GameStopFlag = kAbortedWaiting;
    }
    MoveResult PlayOwnMove(int state) override {
        calls.push_back("move " + std::to_string(state));
        if (duringMove) duringMove();
        return moveResult;
    }
    bool Confirm(const std::string&) override {
        if (duringQuestion) duringQuestion();
        return confirm;
    }
};

// The chat lines a peer is shown.
class ChatLines : public IProtocolWindows {
public:
    std::vector<std::string> lines;
    void ShowChatMessage(const std::string& name, const std::string& text, uint32_t) override {
        lines.push_back("<" + name + "> " + text);
    }
    void ShowNotice(const std::string& text, uint32_t) override { lines.push_back(text); }
};

// The one game state a peer sent on: with kind 10 it makes its addressee Vera
// the server, with state `left` (whose player has gone) the computer's.
void ExpectSentOnOnce(const SoloLink& link, uint32_t to, uint32_t kind, int left) {
    ASSERT_EQ(link.sentStates.size(), 1u);
    const auto& [sentTo, sent] = link.sentStates[0];
    EXPECT_EQ(sentTo, to);
    ASSERT_EQ(BlockKind(sent), kind);
    if (kind != dx_Game_SendFull) return;
    TFullStateBlock passed;
    DecodeFullState(sent, passed);
    EXPECT_EQ(passed.ServerPlayer, 103u);
    EXPECT_EQ(passed.Gos[left].HumanPlayer, 0u);
    EXPECT_EQ(passed.Gos[3].HumanPlayer, 103u);
}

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
    // A third player in the session, on state 3.
    void SeatVera() {
        link.players.push_back({103, "Vera", true});
        mGos[3].HumanPlayer = 103;
        mGos[3].PlayerName.assignUtf8("Vera");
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

// Boris has ended this year's move and the next two before this peer has
// cleared this year's marks: as a server that took this peer's flood of marks
// for its moves lets him. Each mark counts in its year.
TEST_F(NetworkGameLoopTest, EndOfMoveMarksForLaterYearsSurviveTheClearing) {
    const auto mark = EncodeSimple({dx_Game_EndOfTurn, 1});
    AcceptedMessageKinds = AllMessageKinds;
    for (int year = 0; year < 3; ++year) ReceiveNetBlock(102, mark.data(), mark.size());
    for (const uint16_t expected : {kTurnEnded, kTurnEnded, uint16_t{0}}) {
        ClearTurnEndMarks();
        EXPECT_EQ(mGos[2].TurnEndMark, expected);
    }
}

// The lobby applies what comes before its own timer starts the loop: a fast
// server's first state and then its end-of-move mark. The loop keeps that mark,
// so Anna's wait for the others ends; a mark from before the state block is an
// older game's and is not counted.
TEST_F(NetworkGameLoopTest, AServersMarkThatCameBeforeTheLoopStartedIsKept) {
    for (const bool markAfterState : {true, false}) {
        SCOPED_TRACE(markAfterState);
        SetUp();
        auto first = std::make_unique<TFullStateBlock>();
        CaptureFullState(102, *first);
        const std::vector<uint8_t> state = EncodeFullState(*first);
        const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
        GameType = kNetClient;
        ServerPlayerID = 102;  // named by the session's host as this client came
        SetAcceptedMessages(AllMessageKinds);
        if (!markAfterState) ReceiveNetBlock(102, mark.data(), mark.size());
        ReceiveNetBlock(102, state.data(), state.size());
        if (markAfterState) ReceiveNetBlock(102, mark.data(), mark.size());

        NetGameRunning = 1;
        RunNetworkGame();
        NetGameRunning = 0;
        // After a wait that ended, the next year's state is waited for (and never comes here).
        if (markAfterState)
            EXPECT_THAT(ui.calls, ElementsAre("begin", "wait 0", "move 1", "wait 1", "wait 0"));
        else
            EXPECT_THAT(ui.calls, ElementsAre("begin", "wait 0", "move 1", "wait 1"));
        ui.calls.clear();
        TearDown();
    }
}

// Each own move, the first year's and the next, opens with the soldiers of
// every kind counted as the first kind, front by front.
TEST_F(NetworkGameLoopTest, EveryOwnMoveOpensWithTheSoldiersMergedIntoTheFirstKind) {
    ASSERT_GE(KindCount, 2);
    GameType = kNetClient;
    ServerPlayerID = 102;
    AcceptFullInf = 1;
    auto& soldiers = mGos[1].Front[2].Soldiers;
    const auto station = [&](int32_t first, int32_t other) {
        soldiers[1] = first;
        for (int kind = 2; kind <= KindCount; ++kind) soldiers[kind] = other;
    };
    station(10, 5);
    std::vector<std::pair<int32_t, int32_t>> seen;  // the first kind, the others together
    ui.duringMove = [&] {
        int32_t others = 0;
        for (int kind = 2; kind <= KindCount; ++kind) others += soldiers[kind];
        seen.emplace_back(soldiers[1], others);
        station(0, 3);
    };
    ui.duringWait = [&] {
        if (seen.size() != 1) return;  // the second year's wait ends the game here
        MarkTurnEnded(2);
        AcceptHalfInf = 1;  // the next year's state has come
    };
    RunNetworkGame();
    const int32_t kinds = KindCount - 1;
    EXPECT_THAT(seen, ElementsAre(std::pair{10 + 5 * kinds, 0}, std::pair{3 * kinds, 0}));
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

// The client is told that the server's player can resume the game from his autosave.
TEST_F(NetworkGameLoopTest, TheServersDepartureEndsAClientsGame) {
    CreateLanguage(ProgramFolder() + "/marvolt.INI");
    ChatLines chat;
    SetProtocolWindows(&chat);
    GameType = kNetClient;
    ServerPlayerID = 102;
    ui.duringMove = [] { PlayerLeftSession(102, "Boris"); };
    mGos[1].HumanPlayer = 101;
    AcceptFullInf = 1;  // the state has come
    RunNetworkGame();
    SetProtocolWindows(nullptr);
    FreeLanguage();
    EXPECT_EQ(GameStopFlag, kClosedByServer);
    EXPECT_EQ(mGos[2].HumanPlayer, 0u);
    EXPECT_EQ(mGos[2].PlayerName.utf8(), "");
    ASSERT_EQ(chat.lines.size(), 2u);
    EXPECT_THAT(chat.lines[0], StartsWith("<Boris> "));
    // The notice is the game's, not a line Boris said.
    EXPECT_THAT(chat.lines[1], AllOf(Not(StartsWith("<")), HasSubstr("Boris"), HasSubstr("«Загрузить игру»")));
}

// Vera, the server, named Boris her successor; he leaves before he has served.
// Vera still holds the year and hands it on: Anna's game is not closed.
TEST_F(NetworkGameLoopTest, ASuccessorGoneBeforeServingEndsNoClientsGame) {
    ChatLines chat;
    SetProtocolWindows(&chat);
    link.players.push_back({103, "Vera", true});
    GameType = kNetClient;
    ServerPlayerID = 102;
    ServerNaming = {102, 103};
    ui.duringMove = [] { PlayerLeftSession(102, "Boris"); };
    mGos[1].HumanPlayer = 101;
    AcceptFullInf = 1;
    RunNetworkGame();
    SetProtocolWindows(nullptr);
    EXPECT_NE(GameStopFlag, kClosedByServer);
    EXPECT_THAT(chat.lines, IsEmpty());
    EXPECT_EQ(mGos[2].HumanPlayer, 0u);
}

// The server's last year comes: Boris has taken the whole map, Anna's state
// with it. While she reads her lose screen the game's server hands her the
// lobby and leaves: her screens still tell the game as it ended (a person
// won), the charts come once, nobody "closed" it, and its report is not hers.
TEST_F(NetworkGameLoopTest, AnEndedGameStaysAsItEndedWhenItsServerLeavesAfterIt) {
    CreateLanguage(ProgramFolder() + "/marvolt.INI");
    ChatLines chat;
    SetProtocolWindows(&chat);
    struct LeaveAtLoseScreen : HeadlessHost {
        void ShowLoseScreen(int state) override {
            GameType = kNetServer;  // the lobby's role, as the departing server hands it on
            ServerPlayerID = 101;
            PlayerLeftSession(102, "Boris");
            HeadlessHost::ShowLoseScreen(state);
        }
    } screens;
    SetHost(&screens);
    GameType = kNetClient;
    ServerPlayerID = 102;
    AcceptFullInf = 1;  // the first year's state
    ui.duringWait = [] { mGos[2].TurnEndMark = kTurnEnded; };
    int years = 0;
    ui.duringClientWait = [&] {
        if (++years != 2) return;
        ASSERT_TRUE(ConquerState(1) && ConquerState(3));
        AcceptHalfInf = 1;
    };
    RunNetworkGame();
    SetProtocolWindows(nullptr);
    const std::vector<std::string> messages = screens.Texts(HostCall::Message);
    FreeLanguage();
    EXPECT_EQ(screens.Count(HostCall::LoseScreen), 1);
    EXPECT_EQ(screens.Count(HostCall::WinScreen), 1);
    EXPECT_EQ(screens.Count(HostCall::Charts), 1);
    EXPECT_THAT(messages, Not(Contains(HasSubstr("Машина"))));
    EXPECT_EQ(mGos[2].HumanPlayer, 102u);
    EXPECT_EQ(mGos[2].PlayerName.utf8(), "Boris");
    EXPECT_THAT(chat.lines, IsEmpty());
    EXPECT_FALSE(ReportsGameEnd);
    EXPECT_FALSE(GameResultFixed);  // departures count again once the loop has ended
}

// Every year the server writes its autosave before the year goes out, so a
// server whose process dies leaves the year every client was given.
TEST_F(NetworkGameLoopTest, TheServerKeepsItsAutosaveBeforeItSendsTheYear) {
    // Names of this test's own: the autosave is named after them, and the other servers here write theirs.
    mGos[1].PlayerName.assignUtf8("Yaroslava");
    mGos[2].PlayerName.assignUtf8("Zakhar");
    GameType = kNetServer;
    const std::optional<std::string> file = AutosaveFile();
    ASSERT_TRUE(file);
    std::filesystem::remove(*file);
    std::vector<bool> saved;
    link.beforeState = [&] { saved.push_back(std::filesystem::exists(*file)); };
    ui.duringMove = [&] {
        if (NetTurnCounter == 0) {
            MarkTurnEnded(2);  // Boris ends the first year only
            std::filesystem::remove(*file);
        }
    };
    // The move time and who holds which state go with it, for a game resumed from it.
    TurnDelay = 5;
    link.players[1].SeatKey[0] = 0xB0;
    const int firstYear = Year;
    RunNetworkGame();
    EXPECT_THAT(saved, ElementsAre(true, true));  // the first year's full state, the second's extract
    Year = 1;
    NetworkSeats = TNetworkSeats{};
    ASSERT_EQ(LoadGameFile(*file), LoadResult::Loaded);
    EXPECT_EQ(Year, firstYear + 1);
    EXPECT_TRUE(NetworkSeats.Known);
    EXPECT_EQ(NetworkSeats.TurnDelay, 5);
    EXPECT_EQ(NetworkSeats.Keys[2][0], 0xB0);            // Boris's state
    EXPECT_FALSE(IsKnownSeatKey(NetworkSeats.Keys[3]));  // the computer's
    std::filesystem::remove(*file);
}

// Anna leaves in the year whose computation takes Boris's state, the server's:
// before her exit reaches him he names her the next server. The block comes
// while she waits for the others, is held back, and reaches her only after her
// loop has ended, as the lobby opens the gate again. She must not keep the role: it goes on to Vera,
// or with nobody else left Boris's final state goes out, so no client waits.
TEST_F(NetworkGameLoopTest, AServerRoleHandedToAPlayerWhoHasLeftIsPassedOn) {
    struct Case {
        bool veraPlays;
        uint8_t kind;  // what Anna sends on after her exit
        uint32_t to;
    };
    for (const Case& c : {Case{true, dx_Game_SendFull, 103}, Case{false, dx_Game_SendHalf, 102}}) {
        SCOPED_TRACE(c.veraPlays);
        SetUp();
        link.sentKinds.clear();
        link.sentStates.clear();
        link.players.resize(2);
        if (c.veraPlays) SeatVera();
        GameType = kNetClient;
        ServerPlayerID = 102;
        NetTurnCounter = 1;
        AcceptFullInf = 1;  // this year's state has come

        // Boris's year: his state has fallen, Anna still plays state 1.
        auto handOver = std::make_unique<TFullStateBlock>();
        mGos[2].Alive = 0;
        ++Year;
        CaptureFullState(101, *handOver);
        --Year;
        mGos[2].Alive = 1;
        const std::vector<uint8_t> block = EncodeFullState(*handOver);
        const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});

        ui.moveResult = MoveResult::Leave;
        ui.duringMove = [&] {
            ReceiveNetBlock(102, mark.data(), mark.size());
            if (c.veraPlays) ReceiveNetBlock(103, mark.data(), mark.size());
        };
        ui.duringWait = [&] { ReceiveNetBlock(102, block.data(), block.size()); };
        NetGameRunning = 1;  // set around the loop as the lobby does
        RunNetworkGame();
        SetAcceptedMessages(AllMessageKinds);
        NetGameRunning = 0;

        // With nobody left to play on, Anna, who gave out the final state, serves the lobby.
        EXPECT_EQ(GameType, c.veraPlays ? kNetClient : kNetServer);
        ExpectSentOnOnce(link, c.to, c.kind, 1);
        EXPECT_EQ(ServerPlayerID, c.veraPlays ? 103u : 101u);
        TearDown();
    }
}

// The year's progress bars let blocks in while the server computes it. Boris's
// state sent again then, changed as a move may change it, and another
// end-of-move mark must not touch the year half computed: both wait for his
// next move, where the mark ends that move.
TEST_F(NetworkGameLoopTest, AClientsStateAndMarkDuringTheServersYearWaitForHisNextMove) {
    struct YearHost : HeadlessHost {
        std::function<void()> battlesBegin;
        void SetProgress(ProgressBar bar, int position, int maximum) override {
            HeadlessHost::SetProgress(bar, position, maximum);
            if (bar == ProgressBar::Battles && position == 0 && battlesBegin) battlesBegin();
        }
    } yearHost;
    SetHost(&yearHost);
    GameType = kNetServer;
    ServerPlayerID = 101;
    NetTurnCounter = 1;
    MergeKinds(mGos[2]);  // his fronts as his move left them, so the move check takes the block
    const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
    int moves = 0;
    ui.duringMove = [&] {
        if (++moves == 1) ReceiveNetBlock(102, mark.data(), mark.size());
    };
    struct Seen {
        uint8_t autopilot;
        uint16_t mark;
    };
    std::vector<Seen> inYear;
    yearHost.battlesBegin = [&] {
        if (!inYear.empty()) return;
        TClientStateBlock again = CaptureClientState(2);
        const uint8_t autopilot = again.Gos.Autopilot;
        again.Gos.Autopilot = autopilot == 0 ? 1 : 0;  // a pass the move check allows
        const std::vector<uint8_t> state = EncodeClientState(again);
        ReceiveNetBlock(102, state.data(), state.size());
        ReceiveNetBlock(102, mark.data(), mark.size());
        inYear.push_back({static_cast<uint8_t>(mGos[2].Autopilot ^ autopilot), mGos[2].TurnEndMark});
    };
    std::vector<uint16_t> marksInWait;
    ui.duringWait = [&] { marksInWait.push_back(mGos[2].TurnEndMark); };
    RunNetworkGame();
    SetHost(&host);

    ASSERT_EQ(inYear.size(), 1u);
    EXPECT_EQ(inYear[0].autopilot, 0) << "the state sent during the year was taken";
    EXPECT_EQ(inYear[0].mark, 0) << "the mark sent during the year was taken";
    // The held mark ends his second move; nothing ends his third.
    EXPECT_THAT(marksInWait, ElementsAre(kTurnEnded, kTurnEnded, uint16_t{0}));
}

// The server's player leaves in the year that takes Boris's state, the last
// other one that was played: nobody can take the game over, but Boris, who
// waits for that year, still gets it and sees his state fall.
TEST_F(NetworkGameLoopTest, AServerLeavingAloneStillSendsTheYearItComputed) {
    GameType = kNetServer;
    ServerPlayerID = 101;
    NetTurnCounter = 1;
    ui.moveResult = MoveResult::Leave;
    ui.duringMove = [&] {
        link.sentStates.clear();
        ASSERT_TRUE(ConquerState(2));
    };
    RunNetworkGame();

    ASSERT_EQ(link.sentStates.size(), 1u);
    const auto& [to, sent] = link.sentStates[0];
    EXPECT_EQ(to, 102u);
    ASSERT_EQ(BlockKind(sent), dx_Game_SendHalf);
    auto half = std::make_unique<THalfStateBlock>();
    DecodeHalfState(sent, StateCount, *half);
    EXPECT_EQ(half->Year, Year);  // the year just computed
    EXPECT_EQ(half->Entries[2].Alive, 0);
    EXPECT_EQ(link.sentKinds.back(), dx_Game_Exit);
}

// The server's player leaves and is asked whether the others go on; Boris,
// the last other one, leaves the game while the question is open. With
// nobody to hand the role to, the server ends the game as when alone, names
// nobody and still serves the lobby after it.
TEST_F(NetworkGameLoopTest, AServerWhoseLastPlayerLeavesDuringTheQuestionIsAlone) {
    GameType = kNetServer;
    ServerPlayerID = 101;
    NetTurnCounter = 1;
    ui.moveResult = MoveResult::Leave;
    ui.confirm = true;
    const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
    ui.duringMove = [&] {
        link.sentStates.clear();
        ReceiveNetBlock(102, mark.data(), mark.size());
    };
    const std::vector<uint8_t> exit = EncodeSimple({dx_Game_Exit, 1});
    ui.duringQuestion = [&] { ReceiveNetBlock(102, exit.data(), exit.size()); };
    RunNetworkGame();

    EXPECT_EQ(GameType, kNetServer);
    EXPECT_THAT(link.sentKinds, Not(Contains(dx_Connect_ServerName)));
    EXPECT_THAT(link.sentStates, IsEmpty());  // nobody owns a state to send one to
    EXPECT_THAT(link.sentKinds, Contains(dx_Game_Exit));
}

// Anna serves and hands the role to Boris, as her state falls or as she leaves
// with the others going on; Boris then leaves the session before he has sent
// anything as the server. Vera would wait for ever for a year from Anna, the
// server she knows: Anna passes the role on to her, or gives her the final
// state when hers fell too. Once Boris has been seen serving, Anna does nothing.
TEST_F(NetworkGameLoopTest, AServerRoleLostWithAPlayerWhoLeftTheSessionIsPassedOnAgain) {
    struct Case {
        const char* name;
        bool annaLeaves;  // else her state falls
        bool veraFalls;
        bool borisServed;
        uint32_t kind;            // what Anna sends on when Boris leaves; 0 nothing
        bool veraForges = false;  // a waiting map from Vera while Boris still plays
    };
    const Case cases[] = {
        {"state falls", false, false, false, dx_Game_SendFull},
        {"player leaves", true, false, false, dx_Game_SendFull},
        {"nobody left", false, true, false, dx_Game_SendHalf},
        {"role taken up", false, false, true, 0},
        {"a forged waiting map", false, false, false, dx_Game_SendFull, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        link.sentStates.clear();
        link.players = {{101, "Anna", false}, {102, "Boris", true}, {103, "Vera", true}};
        mGos[3].HumanPlayer = 103;
        mGos[3].PlayerName.assignUtf8("Vera");
        GameType = kNetServer;
        ServerPlayerID = 101;
        NetTurnCounter = 1;
        ui.confirm = true;
        ui.moveResult = c.annaLeaves ? MoveResult::Leave : MoveResult::Pass;
        const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
        ui.duringMove = [&] {
            if (!c.annaLeaves) {
                ASSERT_TRUE(ConquerState(1));
            }
            if (c.veraFalls) {
                ASSERT_TRUE(ConquerState(3));
            }
            ReceiveNetBlock(102, mark.data(), mark.size());
            ReceiveNetBlock(103, mark.data(), mark.size());
        };
        NetGameRunning = 1;
        RunNetworkGame();
        SetAcceptedMessages(AllMessageKinds);
        NetGameRunning = 0;
        ASSERT_FALSE(link.sentStates.empty());
        EXPECT_EQ(link.sentStates.back().first, 102u);
        EXPECT_EQ(BlockKind(link.sentStates.back().second), dx_Game_SendFull);
        link.sentStates.clear();

        const std::vector<uint8_t> map = EncodeMap(CaptureMap(dx_Game_SendMapForWaiting));
        if (c.borisServed) ReceiveNetBlock(102, map.data(), map.size());
        if (c.veraForges) ReceiveNetBlock(103, map.data(), map.size());
        link.players.erase(link.players.begin() + 1);
        PlayerLeftSession(102, "Boris");

        if (c.kind == 0) {
            EXPECT_THAT(link.sentStates, IsEmpty());
        } else {
            ExpectSentOnOnce(link, 103, c.kind, 2);
        }
        // Boris is gone for good: his leaving twice hands nothing over twice.
        link.sentStates.clear();
        PlayerLeftSession(102, "Boris");
        EXPECT_THAT(link.sentStates, IsEmpty());
        TearDown();
    }
}

// Anna serves the year in which Boris takes the whole map, her state with it,
// so she names him the server. He leaves the session while she reads her lose
// screen, before he has served. The ended game keeps his states as they ended,
// yet the role must not go to him again: Vera gets the final year from Anna,
// who serves the lobby after it, so the next game can start, and reports the
// game to a league.
TEST_F(NetworkGameLoopTest, AWinnerNamedTheServerWhoLeavesDuringTheLastScreensTakesNoRoleAway) {
    SeatVera();
    GameType = kNetServer;
    ServerPlayerID = 101;
    NetTurnCounter = 1;
    const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
    ui.duringMove = [&] {
        ASSERT_TRUE(ConquerState(1) && ConquerState(3));
        ReceiveNetBlock(102, mark.data(), mark.size());
        ReceiveNetBlock(103, mark.data(), mark.size());
    };
    struct LeaveAtLoseScreen : HeadlessHost {
        std::function<void()> during;
        void ShowLoseScreen(int state) override {
            during();
            HeadlessHost::ShowLoseScreen(state);
        }
    } screens;
    screens.during = [&] {
        ASSERT_EQ(ServerPlayerID, 102u);  // named as the year went out
        link.sentStates.clear();
        // The session lists him until its handlers have heard he left.
        PlayerLeftSession(102, "Boris");
        link.players.erase(link.players.begin() + 1);
    };
    SetHost(&screens);
    NetGameRunning = 1;
    RunNetworkGame();
    SetAcceptedMessages(AllMessageKinds);
    NetGameRunning = 0;

    EXPECT_EQ(screens.Count(HostCall::LoseScreen), 1);
    EXPECT_EQ(GameType, kNetServer);
    EXPECT_EQ(ServerPlayerID, 101u);
    EXPECT_TRUE(ReportsGameEnd);
    EXPECT_EQ(mGos[2].HumanPlayer, 102u);
    std::vector<std::pair<uint32_t, uint32_t>> sent;  // addressee, kind
    for (const auto& [to, block] : link.sentStates) sent.emplace_back(to, BlockKind(block));
    EXPECT_THAT(sent, Contains(std::pair{103u, dx_Game_SendHalf}));
    EXPECT_THAT(sent, Not(Contains(std::pair{102u, dx_Game_SendFull})));
}

}  // namespace
}  // namespace mv::test
