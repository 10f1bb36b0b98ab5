// Blocks a peer may send to do harm: each is dropped with a log line and the
// game stays exactly as it was, byte for byte.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>

#include "engine/map_grid.h"
#include "engine/map_squares.h"
#include "protocol/game_state_blocks.h"
#include "protocol/message_blocks.h"
#include "protocol/server_naming.h"
#include "protocol_fixture.h"
#include "support/codecs/buffer_compression.h"

namespace mv::test {
namespace {

using ::testing::IsEmpty;
using ::testing::Not;

// Poke copies the raw bytes of value into block at byte offset at, in host byte order; memcpy is
// used because offsets such as kGrid plus a field offset need not be aligned for T. A uint32_t
// poked at 8 needs a block of at least 12 bytes.
template <class T>
void Poke(std::vector<uint8_t>& block, std::size_t at, T value) {
    // ASSERT_LE returns from Poke alone, not from the lambda or test that called it: an
    // out-of-range write is skipped and marks the test failed, while the caller goes on with the
    // block unchanged.
    ASSERT_LE(at + sizeof value, block.size());
    std::memcpy(block.data() + at, &value, sizeof value);
}

namespace FullLayout = BlockLayout::Full;
namespace HalfLayout = BlockLayout::Half;
namespace ClientLayout = BlockLayout::Client;
namespace MapLayout = BlockLayout::Map;

// Where state s's record and a commander's slot lie in a full state.
constexpr std::size_t FullState(int s) { return FullLayout::kStates + sizeof(TGos) * std::size_t(s - 1); }
// Commander slots count from 1, as states do: slot 1 lies at kMarvolts and slot 31 lies 30
// TMarvolt records further on.
constexpr std::size_t FullCommander(int slot) {
    return FullLayout::kMarvolts + sizeof(TMarvolt) * std::size_t(slot - 1);
}
// Where state s's history record of year y lies in a full state.
constexpr std::size_t FullHistory(int s, int y) {
    // The history is stored state by state, each state holding kMaxYears years. State 2 in year 1
    // lies kMaxYears records past kHistory, and state 1 in year 3 lies two records past it.
    return FullLayout::kHistory + sizeof(THistoryRec) * (std::size_t(s - 1) * kMaxYears + std::size_t(y - 1));
}
// Where a state's record names the commander on its front toward state k.
constexpr std::size_t FrontCommander(int k) {
    // Gives an offset inside one TGos record, so callers add it to the record's start (g2, or
    // ClientLayout::kGos). Fronts are indexed by the other state from 1, so the front toward state
    // 2 lies one TFront past the front toward state 1.
    return offsetof(TGos, Front) + sizeof(TFront) * std::size_t(k - 1) + offsetof(TFront, Marvolt);
}
// A packed block: the mark, the total size, then the container: its tag and the unpacked size.
constexpr std::size_t kPackedTotal = 4, kPackedTag = 8, kPackedUnpackedSize = 12;

// Chooses which side Become makes the local game play before a block arrives.
enum class Role { Server, Client };

// One test case: a label for SCOPED_TRACE, the role to take, the peer id ReceiveNetBlock reports
// as the sender, and a builder for the bytes.
struct Hostile {
    const char* what;
    Role role;
    uint32_t sender;
    // Built lazily and called only after Become, so a builder sees the chosen role and may set
    // globals itself, as the extract-without-a-state case does by clearing CurrentState.
    std::function<std::vector<uint8_t>()> block;
};

// Each test starts a game and captures one full state and one extract. The Full and Half builders
// re-encode these captures on every call, so every case begins from the same bytes, whatever an
// earlier case damaged.
class HostileBlockTest : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        StartGame();
        full = std::make_unique<TFullStateBlock>();
        // The full state is captured for peer 101 and the extract for state 2, matching the ids
        // Become gives the server and the client.
        CaptureFullState(101, *full);
        half = std::make_unique<THalfStateBlock>();
        CaptureHalfState(2, *half);
    }

    // Peer 101 plays state 1 as server and peer 102 plays state 2 as client. This is why the cases
    // send server-only blocks from 101 to a client and client states from 102 to the server.
    void Become(Role role) {
        const bool client = role == Role::Client;
        link.localId = client ? 102 : 101;
        GameType = client ? kNetClient : kNetServer;
        CurrentState = client ? 2 : 1;
    }

    // Encodes afresh and lets damage edit the bytes in place. The empty lambda [](auto&) {} yields
    // the block exactly as an honest server would send it.
    std::vector<uint8_t> Full(const std::function<void(std::vector<uint8_t>&)>& damage) const {
        std::vector<uint8_t> b = EncodeFullState(*full);
        damage(b);
        return b;
    }
    std::vector<uint8_t> Half(const std::function<void(std::vector<uint8_t>&)>& damage) const {
        std::vector<uint8_t> b = EncodeHalfState(*half);
        damage(b);
        return b;
    }
    // Unlike Full and Half, this captures state 2 from the live game at call time, so it reflects
    // anything already received, such as the end-of-move mark set first in
    // AStateKeepsWhatNoMoveChanges.
    static std::vector<uint8_t> Client(const std::function<void(std::vector<uint8_t>&)>& damage) {
        std::vector<uint8_t> b = EncodeClientState(CaptureClientState(2));
        damage(b);
        return b;
    }
    // Also captured at call time, as the map a connecting player is sent; tests change the first
    // byte to turn it into the waiting-screen map kind.
    static std::vector<uint8_t> MapBlock(const std::function<void(std::vector<uint8_t>&)>& damage) {
        std::vector<uint8_t> b = EncodeMap(CaptureMap(dx_Connect_SendMap));
        damage(b);
        return b;
    }

    // Kept for the whole test so that builders called late, inside cases, still encode the state
    // captured in SetUp.
    std::unique_ptr<TFullStateBlock> full;
    std::unique_ptr<THalfStateBlock> half;
};

// Sets the baseline for the other tests: each undamaged block, from the peer its role expects, is
// taken without a log line. A refusal later can then only come from the damage.
TEST_F(HostileBlockTest, UntouchedBlocksAreTaken) {
    const Hostile sound[] = {
        {"full state", Role::Client, 101, [&] { return Full([](auto&) {}); }},
        {"state extract", Role::Client, 101, [&] { return Half([](auto&) {}); }},
        {"client state", Role::Server, 102, [] { return Client([](auto&) {}); }},
        {"map", Role::Client, 101, [] { return MapBlock([](auto&) {}); }},
    };
    // Logs are not cleared between cases, so each IsEmpty check also covers every block delivered
    // before it.
    for (const Hostile& c : sound) {
        SCOPED_TRACE(c.what);
        Become(c.role);
        const auto block = c.block();
        ReceiveNetBlock(c.sender, block.data(), block.size());
        EXPECT_THAT(windows.logs, IsEmpty());
    }
    // Neither counter is reset in the loop, so each reaching exactly 1 shows that only the
    // full-state case and the extract case were taken.
    EXPECT_EQ(AcceptFullInf, 1);
    EXPECT_EQ(AcceptHalfInf, 1);
}

// The server sends the state after the last year (year 120) before the game
// ends; a year past it is damage.
TEST_F(HostileBlockTest, FullStatesUpToTheLastYearAreTaken) {
    // Year is put back and the counter and logs cleared on every pass. A taken block sets Year to
    // its own, and that would otherwise change the next pass's starting point.
    Become(Role::Client);
    const uint8_t before = Year;
    for (const auto& [year, taken] : {std::pair{119, true}, {120, true}, {121, false}}) {
        SCOPED_TRACE(year);
        Year = before;
        AcceptFullInf = 0;
        windows.logs.clear();
        // Only the year byte is damaged. 119 and 120 must be taken and move Year to the block's
        // year; 121 must be refused, leaving Year at its old value with one log line.
        const auto block = Full([year](auto& b) { b[FullLayout::kYear] = static_cast<uint8_t>(year); });
        ReceiveNetBlock(101, block.data(), block.size());
        EXPECT_EQ(AcceptFullInf, taken ? 1 : 0);
        EXPECT_EQ(Year, taken ? year : before);
        EXPECT_EQ(windows.logs.empty(), taken);
    }
}

// Once a client has played a move of the running game, a full state or an
// extract only takes it on; the first state of a game may be of any year.
TEST_F(HostileBlockTest, NoGameStateTakesTheRunningGameBack) {
    // Each block carries the game's current year. A client that has played a move (NetTurnCounter
    // 1) in that year takes it. The same client a year ahead refuses it, because taking it would
    // move the game back. A client that has played nothing (counter 0) takes it even while sitting
    // at year 119.
    Become(Role::Client);
    const int year = Year;
    for (const bool extract : {false, true}) {
        const auto block = extract ? Half([](auto&) {}) : Full([](auto&) {});
        for (const auto& [played, clientYear, taken] :
             {std::tuple{1u, year, true}, {1u, year + 1, false}, {0u, 119, true}}) {
            SCOPED_TRACE(::testing::Message() << (extract ? "extract" : "full state") << ", client in " << clientYear);
            NetGameRunning = 1;
            NetTurnCounter = played;
            Year = static_cast<uint8_t>(clientYear);
            AcceptFullInf = AcceptHalfInf = 0;
            windows.logs.clear();
            ReceiveNetBlock(101, block.data(), block.size());
            EXPECT_EQ(extract ? AcceptHalfInf : AcceptFullInf, taken ? 1 : 0);
            // When taken, Year follows the block; when refused, it keeps the client's year set
            // just above.
            EXPECT_EQ(Year, taken ? year : clientYear);
            EXPECT_EQ(windows.logs.empty(), taken);
        }
    }
    // Puts back the two globals the loop set, so nothing after this test starts inside a running
    // game.
    NetGameRunning = 0;
    NetTurnCounter = 0;
}

// A move changes neither its own end-of-move mark nor life, land or names: a
// state sent after its mark, claiming more land and a new name, leaves them
// as the server has them, and the server stops waiting for nobody.
TEST_F(HostileBlockTest, AStateKeepsWhatNoMoveChanges) {
    // The server first records 102's end-of-move mark from a plain block. The client state then
    // tries to clear that mark, add 500 land, mark the state dead, change a name character and
    // flip the autopilot.
    Become(Role::Server);
    const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
    ReceiveNetBlock(102, mark.data(), mark.size());
    ASSERT_EQ(mGos[2].TurnEndMark, kTurnEnded);
    // A copy of state 2's record as the server holds it before the hostile state, to compare field
    // by field.
    const TGos before = mGos[2];
    const std::vector<uint8_t> block = Client([&](auto& b) {
        // Poking uint16_t{0} assumes TurnEndMark is two bytes wide.
        Poke(b, ClientLayout::kGos + offsetof(TGos, TurnEndMark), uint16_t{0});
        Poke(b, ClientLayout::kGos + offsetof(TGos, Territory), static_cast<uint16_t>(before.Territory + 500));
        b[ClientLayout::kGos + offsetof(TGos, Alive)] = 0;
        // The byte at Name is the length, as the 14- and 20-character cases below show, so Name +
        // 1 is the first character.
        b[ClientLayout::kGos + offsetof(TGos, Name) + 1] = 'X';
        // Flipped rather than set, so the check below holds whatever the autopilot was: 0 becomes
        // 1, and anything else becomes 0.
        b[ClientLayout::kGos + offsetof(TGos, Autopilot)] = before.Autopilot == 0 ? 1 : 0;
    });
    ReceiveNetBlock(102, block.data(), block.size());
    EXPECT_THAT(windows.logs, IsEmpty());
    EXPECT_EQ(mGos[2].TurnEndMark, kTurnEnded);
    EXPECT_EQ(mGos[2].Territory, before.Territory);
    EXPECT_EQ(mGos[2].Alive, before.Alive);
    EXPECT_EQ(mGos[2].Name.utf8(), before.Name.utf8());
    EXPECT_NE(mGos[2].Autopilot, before.Autopilot);  // the move's own choice is taken
}

// The server's role moves on when the server names his successor to the
// others before he hands him the year. Vera takes her state from Boris once
// Anna has named him; not on Boris's word that Anna fell, not because Anna
// left the session, not when Boris names himself after taking the session
// over, and no longer from Anna after she named him, unless Boris left
// before he served.
TEST_F(HostileBlockTest, AGameStateIsTakenFromWhomTheServerNamed) {
    // Returns a deferred action that delivers a server-name block from `from` naming `server`.
    // Cases run it from `before`, after the loop has reset the game and the peer list.
    const auto name = [](uint32_t from, uint32_t server) {
        return [from, server] {
            const std::vector<uint8_t> block = EncodeSimple({dx_Connect_ServerName, server});
            ReceiveNetBlock(from, block.data(), block.size());
        };
    };
    // Each case runs `before` on a freshly reset game and then delivers one extract from `sender`.
    // `taken` says whether AcceptHalfInf counts it, and whether no log line appears.
    const struct {
        const char* what;
        std::function<void()> before;
        uint32_t sender;
        bool taken;
    } cases[] = {
        // clang-format off
        {"from Anna, who serves", [] {}, 101, true},
        {"from Boris, Anna fallen in his block", [] {}, 102, false},
        {"from Boris, named by Anna", name(101, 102), 102, true},
        {"from Anna, after she named Boris", name(101, 102), 101, false},
        {"from Boris, named by Boris", name(102, 102), 102, false},
        {"from Boris, Anna gone from the session", [this] { link.players.erase(link.players.begin()); }, 102, false},
        {"from Boris, hosting the session and named by himself", [this, name] { link.hostId = 102; name(102, 102)(); },
         102, false},
        {"from Anna, Boris named and gone before serving", [this, name] { name(101, 102)(); link.players.erase(link.players.begin() + 1); },
         101, true},
        {"from Anna, Boris named and gone after serving",
         [this, name] {
             // Delivering the waiting text from 102 is what counts here as 102 having served.
             // After that, 101 does not get the role back when 102 leaves.
             name(101, 102)();
             const std::vector<uint8_t> text = EncodeWaitingText("Год : 9");
             ReceiveNetBlock(102, text.data(), text.size());
             link.players.erase(link.players.begin() + 1);
         },
         101, false},
        // clang-format on
    };
    // Saved once so that cases which erase a peer can be undone. Erasing begin() removes the first
    // peer and begin() + 1 the second; the case labels treat these as 101 and 102.
    const std::vector<TPeerInfo> everybody = link.players;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame();
        link.players = everybody;
        link.hostId = 101;
        windows.logs.clear();
        AcceptHalfInf = 0;
        // The receiver is peer 103, a client of state 3, with 101 as both host and server. Only
        // the sender and the case's `before` differ between passes.
        link.localId = 103;
        GameType = kNetClient;
        CurrentState = 3;
        ServerPlayerID = 101;
        auto extract = std::make_unique<THalfStateBlock>();
        CaptureHalfState(3, *extract);
        std::vector<uint8_t> block = EncodeHalfState(*extract);
        // The extract claims state 1 is dead. The "fallen in his block" case relies on this: a
        // block's own claim that the server fell does not move the role to its sender.
        block[HalfLayout::Entry(1) + HalfLayout::kEntryAlive] = 0;
        c.before();
        ReceiveNetBlock(c.sender, block.data(), block.size());
        EXPECT_EQ(AcceptHalfInf, c.taken ? 1 : 0);
        // On failure, the first log line is streamed so the refusal reason shows.
        EXPECT_EQ(windows.logs.empty(), c.taken) << (windows.logs.empty() ? "" : windows.logs[0]);
    }
}

// Vera joins a session whose host, Anna, no longer serves: a game before she
// came left the role with Boris. Until Anna names him, what only the server
// sends waits, Gleb's forgeries and Boris's own block alike; then Boris's is
// taken and Gleb's are dropped. A name from anybody but the host is dropped.
TEST_F(HostileBlockTest, ANewcomerTakesTheServersBlocksFromWhomTheHostNames) {
    // Peer 104 joins the session, and the local side becomes 103 as a client with no game running.
    // AwaitServerName makes the receiver hold blocks that only a server sends until the host names
    // the server.
    link.players.push_back({104, "Gleb", true});
    link.localId = 103;
    GameType = kNetClient;
    CurrentState = 3;
    NetGameRunning = 0;
    AwaitServerName();
    // Eight blocks only a server may send, all from 104. The last names 104 as server inside a
    // full state.
    const std::vector<uint8_t> forged[] = {
        EncodeSimple({dx_Connect_TurnDelay, 9}),
        EncodeSimple({dx_Connect_LoadGame, 1}),
        EncodeSimple({dx_Connect_ServerRight, 1}),
        EncodeSimple({dx_Game_CloseAll, 1}),
        MapBlock([](auto&) {}),
        MapBlock([](auto& b) { b[0] = static_cast<uint8_t>(dx_Game_SendMapForWaiting); }),
        EncodeWaitingText("Год : 9"),
        Full([](auto& b) { Poke(b, FullLayout::kServerPlayer, uint32_t{104}); }),
    };
    // The snapshot is taken before the deliveries. While waiting, nothing may change: each block
    // is queued unread, with no event and no log line.
    const std::vector<uint8_t> before = GameSnapshot();
    for (const std::vector<uint8_t>& block : forged) ReceiveNetBlock(104, block.data(), block.size());
    const std::vector<uint8_t> glebsName = EncodeSimple({dx_Connect_ServerName, 104});
    ReceiveNetBlock(104, glebsName.data(), glebsName.size());
    const std::vector<uint8_t> delay = EncodeSimple({dx_Connect_TurnDelay, 3});
    ReceiveNetBlock(102, delay.data(), delay.size());
    EXPECT_EQ(GameSnapshot(), before);
    EXPECT_THAT(windows.events, IsEmpty());
    EXPECT_THAT(windows.logs, IsEmpty());
    // Eight forgeries, 104's own name and 102's delay make ten queued blocks.
    EXPECT_EQ(MessageQueue.Count(), std::size(forged) + 2);  // Gleb's name behind his forgeries

    const std::vector<uint8_t> annasName = EncodeSimple({dx_Connect_ServerName, 102});
    // The name comes from the host 101 and names 102. The queue is then replayed in arrival order:
    // 102's delay is applied, while the eight forgeries and 104's name are each refused with one
    // log line, nine in all.
    ReceiveNetBlock(101, annasName.data(), annasName.size());
    EXPECT_EQ(ServerPlayerID, 102u);
    EXPECT_THAT(windows.events, ::testing::ElementsAre("delay 3"));
    EXPECT_EQ(windows.logs.size(), std::size(forged) + 1);
    EXPECT_TRUE(MessageQueue.Empty());
    // Neither the forged close-all nor the forged server-right took effect: the receiver is still
    // a client and the game still runs.
    EXPECT_EQ(GameType, kNetClient);
    EXPECT_EQ(GameStopFlag, kGameRunning);
}

// Vera joins while Anna serves a game: Anna's session sends Vera the year's
// blocks before Anna's lobby has named the server to her. Anna's name comes
// through all the same, and what waited for it behind it is taken after it.
TEST_F(HostileBlockTest, AHostsNameForTheServerPassesHerBlocksThatCameBeforeIt) {
    link.localId = 103;
    GameType = kNetClient;
    CurrentState = 3;
    AwaitServerName();
    // The delay arrives before the name and waits. The name comes from the host and releases it.
    // The chat arrives after the name and is taken directly, so the events keep arrival order.
    for (const std::vector<uint8_t>& block :
         {EncodeSimple({dx_Connect_TurnDelay, 3}), EncodeSimple({dx_Connect_ServerName, 101}), EncodeChat({0, "hi"})})
        ReceiveNetBlock(101, block.data(), block.size());
    EXPECT_EQ(ServerPlayerID, 101u);
    EXPECT_THAT(windows.events, ::testing::ElementsAre("delay 3", "chat Anna: hi #0"));
    EXPECT_THAT(windows.logs, IsEmpty());
    EXPECT_TRUE(MessageQueue.Empty());
}

// Anna leaves before she has named the server: nobody is left to, so Vera
// knows no server. What waited is dropped, and so is Boris's name for himself
// once he hosts the session in Anna's place.
TEST_F(HostileBlockTest, ANewcomerWhoseHostLeavesUnnamedTakesNoServersBlocks) {
    // Only the delay from 102 is sent before the host leaves, and it waits for a name that never
    // comes.
    link.localId = 103;
    GameType = kNetClient;
    AwaitServerName();
    const std::vector<uint8_t> delay = EncodeSimple({dx_Connect_TurnDelay, 3});
    ReceiveNetBlock(102, delay.data(), delay.size());
    EXPECT_THAT(windows.events, IsEmpty());
    // The host leaves, and 102 takes over hosting before ServerNamerLeft reports the departure.
    // The queued delay is then dropped, and neither 102's self-naming nor its second delay is
    // taken. ServerPlayerID stays 0.
    link.players.erase(link.players.begin());
    link.hostId = 102;
    ServerNamerLeft(101);
    const std::vector<uint8_t> borisNamed = EncodeSimple({dx_Connect_ServerName, 102});
    ReceiveNetBlock(102, borisNamed.data(), borisNamed.size());
    ReceiveNetBlock(102, delay.data(), delay.size());
    EXPECT_THAT(windows.events, IsEmpty());
    EXPECT_EQ(ServerPlayerID, 0u);
    EXPECT_TRUE(MessageQueue.Empty());
    // The second delay's refusal repeats the first's word for word: the log says it once.
    EXPECT_THAT(windows.logs, ::testing::ElementsAre(::testing::HasSubstr("left before naming"),
                                                     ::testing::HasSubstr("no server is known"),
                                                     ::testing::HasSubstr("does not serve")));
}

// Anna left the game and handed the role to Boris, who left it too and passed
// it on to Vera: Anna's waiting screen takes Vera's year text once Boris has
// named her, not before.
TEST_F(HostileBlockTest, TheWaitingPlayersTakeTheYearFromWhomTheServerNamed) {
    // The local side is a client whose server is 102, and states 1 and 2 are marked not human.
    // Each pass checks whether 103's year text is shown: it is when 102 has named 103 first, and
    // it is refused with a log line otherwise.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        StartGame();
        windows.events.clear();
        windows.logs.clear();
        GameType = kNetClient;
        ServerPlayerID = 102;
        mGos[1].HumanPlayer = mGos[2].HumanPlayer = 0;
        if (named) {
            const std::vector<uint8_t> name = EncodeSimple({dx_Connect_ServerName, 103});
            ReceiveNetBlock(102, name.data(), name.size());
        }
        const std::vector<uint8_t> text = EncodeWaitingText("Год : 9");
        ReceiveNetBlock(103, text.data(), text.size());
        EXPECT_EQ(windows.events.size(), named ? 1u : 0u);
        EXPECT_EQ(windows.logs.empty(), named);
    }
}

// A block of the wrong phase holds back only its own sender's later blocks, and
// one that can never be taken is dropped as it comes: the honest block behind
// it is applied all the same (the client's state from its server at the top
// of its turn, the server's end-of-move mark from a client during its move).
TEST_F(HostileBlockTest, ABlockOfTheWrongPhaseStallsNobodyElse) {
    // Packs a raw block with CompressBuffer so the same bad contents can be sent packed and
    // unpacked.
    const auto packed = [](std::vector<uint8_t> raw) { return CompressBuffer(raw.data(), raw.size()); };
    // `times` repeats the block from peer 103. `dropped` says whether it is refused on arrival,
    // with a log line and an empty queue, or held in the queue without one.
    const struct {
        const char* what;
        Role role;
        int times;
        bool dropped;  // on arrival
        std::vector<uint8_t> block;
    } cases[] = {
        // clang-format off
        {"a kind 11 of its kind word alone", Role::Server, 50, true, {11, 0, 0, 0}},
        {"a packed kind 11 of its kind word alone", Role::Server, 1, true, packed({11, 0, 0, 0})},
        {"a kind 10 of a simple block's length", Role::Server, 1, true, EncodeSimple({dx_Game_SendFull, 1})},
        {"a kind 12 of its kind word alone", Role::Client, 1, true, {12, 0, 0, 0}},
        {"a packed kind 12 of a simple block's length", Role::Client, 1, true, packed(EncodeSimple({dx_Game_SendClientInf, 1}))},
        {"a kind 13 one byte long", Role::Client, 1, true, {13, 0, 0, 0, 1}},
        {"a flood of end-of-move marks", Role::Client, 200, false, EncodeSimple({dx_Game_EndOfTurn, 1})},
        {"a client state at the top of the turn", Role::Client, 1, false, Client([](auto&) {})},
        {"a state extract during the server's move", Role::Server, 1, true, Half([](auto&) {})},
        // clang-format on
    };
    // After 103's blocks, an honest block from the expected peer must still be applied: an extract
    // from 101 on a client, or the end-of-move mark from 102 on the server. This shows 103's queue
    // holds back nobody else.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame();
        windows.logs.clear();
        Become(c.role);
        const bool client = c.role == Role::Client;
        // Sets the phase: a client at the top of its turn, or the server during its own move. This
        // decides which kinds are accepted now and which wait.
        SetAcceptedMessages(client ? TurnStartMessageKinds : OwnTurnMessageKinds);
        for (int i = 0; i < c.times; ++i) ReceiveNetBlock(103, c.block.data(), c.block.size());
        EXPECT_EQ(MessageQueue.Empty(), c.dropped);
        EXPECT_EQ(windows.logs.empty(), !c.dropped);
        if (client) {
            const std::vector<uint8_t> extract = Half([](auto&) {});
            ReceiveNetBlock(101, extract.data(), extract.size());
            EXPECT_EQ(AcceptHalfInf, 1);
        } else {
            const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
            ReceiveNetBlock(102, mark.data(), mark.size());
            EXPECT_EQ(mGos[2].TurnEndMark, kTurnEnded);
        }
        // Empties whatever 103's blocks left waiting, so the next case starts with an empty queue.
        ClearMessageQueue();
    }
}

// Boris, no server, sends Vera what only the server sends while she plays her
// move, then ends his own. Held back with the next year's state, a forgery
// would hold back his end-of-move mark behind it, and Vera would wait for it
// for ever while the server waits for hers: each is dropped at once instead.
TEST_F(HostileBlockTest, AForgeryOfTheWrongPhaseHoldsBackNoEndOfMoveMark) {
    // The local side is 103 as a client, with 101 serving, during its own move. 102, not the
    // server, sends four server-only blocks and then its own end-of-move mark.
    link.localId = 103;
    GameType = kNetClient;
    CurrentState = 3;
    ServerPlayerID = 101;
    SetAcceptedMessages(OwnTurnMessageKinds);
    const std::vector<uint8_t> forged[] = {
        Full([](auto& b) { Poke(b, FullLayout::kServerPlayer, uint32_t{102}); }),
        Half([](auto&) {}),
        EncodeSimple({dx_Connect_ServerName, 102}),
        EncodeSimple({dx_Game_CloseAll, 1}),
    };
    for (const std::vector<uint8_t>& block : forged) ReceiveNetBlock(102, block.data(), block.size());
    const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
    // Each forgery must be refused at once, with one log line. Queued instead, it would hold back
    // this mark, which must be recorded for state 2.
    ReceiveNetBlock(102, mark.data(), mark.size());
    EXPECT_EQ(mGos[2].TurnEndMark, kTurnEnded);
    EXPECT_TRUE(MessageQueue.Empty());
    EXPECT_EQ(windows.logs.size(), std::size(forged));
    // 102's naming of itself did not move the role, and the forged close-all did not stop the
    // game.
    EXPECT_EQ(ServerPlayerID, 101u);
    EXPECT_EQ(GameStopFlag, kGameRunning);
}

// Each case resets the game with no game running and takes its role. The block must then change
// nothing in the snapshot, leave at least one log line, and leave nothing queued.
TEST_F(HostileBlockTest, EveryBadBlockIsDroppedAndChangesNothing) {
    // g2 is the start of state 2's record in a full state, to which TGos field offsets are added.
    const std::size_t g2 = FullState(2);
    // A float NaN, poked into float fields of both full states and client states.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Hostile cases[] = {
        // clang-format off
        {"simple block of 7 bytes", Role::Server, 102, [] { return std::vector<uint8_t>{13, 0, 0, 0, 1, 0, 0}; }},
        {"simple block of 9 bytes", Role::Server, 102, [] { return std::vector<uint8_t>{14, 0, 0, 0, 1, 0, 0, 0, 0}; }},
        {"chat counting more characters than it has", Role::Server, 102, [] { return std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 'a', 0, 0}; }},
        {"waiting text without its end", Role::Client, 101, [] { return std::vector<uint8_t>{17, 0, 0, 0, 'a'}; }},
        {"waiting text with a zero inside", Role::Client, 101, [] { return std::vector<uint8_t>{17, 0, 0, 0, 'a', 0, 'b', 0}; }},
        {"unknown kind 7", Role::Server, 102, [] { return std::vector<uint8_t>{7, 0, 0, 0, 1, 0, 0, 0}; }},
        {"kind 18", Role::Server, 102, [] { return std::vector<uint8_t>{18, 0, 0, 0, 1, 0, 0, 0}; }},
        {"three bytes", Role::Server, 102, [] { return std::vector<uint8_t>{13, 0, 0}; }},
        {"sender not in the session", Role::Client, 999, [&] { return Full([](auto&) {}); }},
        {"map one byte short", Role::Client, 101, [] { return MapBlock([](auto& b) { b.pop_back(); }); }},
        {"map of one state", Role::Client, 101, [] { return MapBlock([](auto& b) { b[MapLayout::kStateCount] = 1; }); }},
        {"map of 21 states", Role::Client, 101, [] { return MapBlock([](auto& b) { b[MapLayout::kStateCount] = 21; }); }},
        {"map side 49", Role::Client, 101, [] { return MapBlock([](auto& b) { b[MapLayout::kMapSize] = 49; }); }},
        {"map side 101", Role::Client, 101, [] { return MapBlock([](auto& b) { b[MapLayout::kMapSize] = 101; }); }},
        {"map owner 4 of 3", Role::Client, 101, [] { return MapBlock([](auto& b) { b[MapLayout::kGrid + GridOffset(0, 0)] = 4; }); }},
        {"full state one byte long", Role::Client, 101, [&] { return Full([](auto& b) { b.push_back(0); }); }},
        {"full state counting a message too many", Role::Client, 101, [&] { return Full([](auto& b) { ++b[FullLayout::kMessageCount]; }); }},
        {"full state of 21 states", Role::Client, 101, [&] { return Full([](auto& b) { b[FullLayout::kStateCount] = 21; }); }},
        {"full state side 101", Role::Client, 101, [&] { return Full([](auto& b) { b[FullLayout::kMapSize] = 101; }); }},
        {"full state year 0", Role::Client, 101, [&] { return Full([](auto& b) { b[FullLayout::kYear] = 0; }); }},
        {"full state year 121", Role::Client, 101, [&] { return Full([](auto& b) { b[FullLayout::kYear] = 121; }); }},
        {"full state with no living state", Role::Client, 101, [&] { return Full([](auto& b) { b[FullLayout::kAliveCount] = 0; }); }},
        {"full state owner 9", Role::Client, 101, [&] { return Full([](auto& b) { b[FullLayout::kGrid + GridOffset(4, 6)] = 9; }); }},
        {"full state science cost NaN", Role::Client, 101, [&] { return Full([&](auto& b) { Poke(b, FullLayout::kScienceCostBase, nan); }); }},
        {"state name of 14 characters", Role::Client, 101, [&] { return Full([&](auto& b) { b[g2 + offsetof(TGos, Name)] = 14; }); }},
        {"player name of 200 characters", Role::Client, 101, [&] { return Full([&](auto& b) { b[g2 + offsetof(TGos, PlayerName)] = 200; }); }},
        {"science value NaN", Role::Client, 101, [&] { return Full([&](auto& b) { Poke(b, g2 + offsetof(TGos, Science) + offsetof(TScience, Value), nan); }); }},
        {"move time infinite", Role::Client, 101, [&] { return Full([&](auto& b) { Poke(b, g2 + offsetof(TGos, TotalMoveTime), 1.0 / 0.0); }); }},
        {"21 victims", Role::Client, 101, [&] { return Full([&](auto& b) { b[g2 + offsetof(TGos, HumanVictimCount)] = 21; }); }},
        {"victim state 4", Role::Client, 101, [&] { return Full([&](auto& b) { b[g2 + offsetof(TGos, HumanVictimCount)] = 1; b[g2 + offsetof(TGos, HumanVictims)] = 4; }); }},
        {"front naming slot 202", Role::Client, 101, [&] { return Full([&](auto& b) { b[g2 + FrontCommander(1)] = 202; }); }},
        {"commander owned by state 4", Role::Client, 101, [&] { return Full([](auto& b) { b[FullCommander(31) + offsetof(TMarvolt, Owner)] = 4; }); }},
        {"commander on front 9", Role::Client, 101, [&] { return Full([](auto& b) { b[FullCommander(201) + offsetof(TMarvolt, Front)] = 9; }); }},
        {"commander mode 4", Role::Client, 101, [&] { return Full([](auto& b) { b[FullCommander(1) + offsetof(TMarvolt, Mode)] = 4; }); }},
        {"message to state 4", Role::Client, 101,
         [&] {
             // The count is raised to 1 and the block is sized to hold exactly one zeroed TMesRec,
             // so the length agrees with the count. Only the message's target, state 4 in a
             // three-state game, is out of range.
             return Full([](auto& b) {
                 b[FullLayout::kMessageCount] = 1;
                 b.resize(FullLayout::kFixedSize + sizeof(TMesRec), 0);
                 b[FullLayout::kMessages + offsetof(TMesRec, Kind)] = 1;
                 b[FullLayout::kMessages + offsetof(TMesRec, State)] = 4;
             });
         }},
        {"full state with money below zero", Role::Client, 101, [&] { return Full([&](auto& b) { Poke(b, g2 + offsetof(TGos, Money), int32_t{-1}); }); }},
        {"full state with -5 peasants", Role::Client, 101, [&] { return Full([&](auto& b) { Poke(b, g2 + offsetof(TGos, Peasants), int32_t{-5}); }); }},
        {"full state with -2^31 soldiers", Role::Client, 101, [&] { return Full([&](auto& b) { Poke(b, g2 + offsetof(TGos, Soldiers), std::numeric_limits<int32_t>::min()); }); }},
        {"full state whose soldiers do not add up", Role::Client, 101, [&] { return Full([&](auto& b) { Poke(b, g2 + offsetof(TGos, FreeSoldiers), mGos[2].FreeSoldiers + 1); }); }},
        {"full state with a living state without land", Role::Client, 101, [&] { return Full([&](auto& b) { Poke(b, g2 + offsetof(TGos, Territory), uint16_t{0}); }); }},
        {"full state with 255 commanders", Role::Client, 101, [&] { return Full([&](auto& b) { b[g2 + offsetof(TGos, MarvoltCount)] = 255; }); }},
        {"full state with 2^31 peasants in last year's history", Role::Client, 101, [&] { return Full([&](auto& b) { Poke(b, FullHistory(2, Year - 1) + offsetof(THistoryRec, Peasants), uint32_t{1} << 31); }); }},
        {"full state with land past any map in this year's history", Role::Client, 101, [&] { return Full([&](auto& b) { Poke(b, FullHistory(2, Year) + offsetof(THistoryRec, Territory), uint16_t{kMaxMapSide * kMaxMapSide + 1}); }); }},
        {"extract for a peer without a state", Role::Client, 101, [&] { CurrentState = 0; return Half([](auto&) {}); }},
        {"extract year 1", Role::Client, 101, [&] { return Half([](auto& b) { b[HalfLayout::kYear] = 1; }); }},
        {"extract year 121", Role::Client, 101, [&] { return Half([](auto& b) { b[HalfLayout::kYear] = 121; }); }},
        {"extract owner 4", Role::Client, 101, [&] { return Half([](auto& b) { b[HalfLayout::kGrid + GridOffset(0, 0)] = 4; }); }},
        {"extract commander owned by state 7", Role::Client, 101, [&] { return Half([](auto& b) { b[HalfLayout::Commander(1) + offsetof(TMarvolt, Owner)] = 7; }); }},
        {"extract state name of 20 characters", Role::Client, 101, [&] { return Half([](auto& b) { b[HalfLayout::kState + offsetof(TGos, Name)] = 20; }); }},
        {"extract with -5 peasants", Role::Client, 101, [&] { return Half([&](auto& b) { Poke(b, HalfLayout::kState + offsetof(TGos, Peasants), int32_t{-5}); }); }},
        {"extract whose soldiers do not add up", Role::Client, 101, [&] { return Half([&](auto& b) { Poke(b, HalfLayout::kState + offsetof(TGos, FreeSoldiers), mGos[2].FreeSoldiers + 1); }); }},
        {"extract showing a state with -2^31 soldiers", Role::Client, 101, [&] { return Half([&](auto& b) { Poke(b, HalfLayout::Entry(3) + HalfLayout::kEntrySoldiers, std::numeric_limits<int32_t>::min()); }); }},
        {"extract with 2^31 peasants in last year's history", Role::Client, 101, [&] { return Half([&](auto& b) { Poke(b, HalfLayout::History(1) + offsetof(THistoryRec, Peasants), uint32_t{1} << 31); }); }},
        {"extract one byte short", Role::Client, 101, [&] { return Half([](auto& b) { b.pop_back(); }); }},
        {"client state on a client", Role::Client, 103, [] { return Client([](auto&) {}); }},
        {"client state for state 0", Role::Server, 102, [] { return Client([](auto& b) { b[ClientLayout::kState] = 0; }); }},
        {"client state for state 4", Role::Server, 102, [] { return Client([](auto& b) { b[ClientLayout::kState] = 4; }); }},
        {"client state for a state of another player", Role::Server, 103, [] { return Client([](auto&) {}); }},
        {"client state whose soldiers do not add up", Role::Server, 102, [] { return Client([](auto& b) { ++b[ClientLayout::kGos + offsetof(TGos, Soldiers)]; }); }},
        {"client state with a front naming a commander elsewhere", Role::Server, 102,
         [] {
             // Commander 1 is taken off every front, while the state's front toward state 2 names
             // commander 2. The front and the commander no longer agree.
             return Client([](auto& b) {
                 b[ClientLayout::Commander(1) + offsetof(TMarvolt, Front)] = 0;
                 b[ClientLayout::kGos + FrontCommander(2)] = 2;
             });
         }},
        {"client state with two thousand million in money", Role::Server, 102, [&] { return Client([&](auto& b) { Poke(b, ClientLayout::kGos + offsetof(TGos, Money), int32_t{2000000000}); }); }},
        {"client state with fifty times the peasants", Role::Server, 102, [&] { return Client([&](auto& b) { Poke(b, ClientLayout::kGos + offsetof(TGos, Peasants), mGos[2].Peasants * 50); }); }},
        {"client state with grain from nowhere", Role::Server, 102, [&] { return Client([&](auto& b) { Poke(b, ClientLayout::kGos + offsetof(TGos, Grain), mGos[2].Grain + 100000); }); }},
        {"client state with a commander's skill raised", Role::Server, 102, [] { return Client([](auto& b) { b[ClientLayout::Commander(1) + offsetof(TMarvolt, Skill)] = 100; }); }},
        {"client state with a NaN science", Role::Server, 102, [&] { return Client([&](auto& b) { Poke(b, ClientLayout::kGos + offsetof(TGos, Science) + offsetof(TScience, Increment), nan); }); }},
        {"close of the game from a player", Role::Client, 103, [] { return EncodeSimple({dx_Game_CloseAll, 1}); }},
        {"server role from a player", Role::Client, 103, [] { return EncodeSimple({dx_Connect_ServerRight, 1}); }},
        {"server role from a player to the server", Role::Server, 102, [] { return EncodeSimple({dx_Connect_ServerRight, 1}); }},
        {"another server named to the server under its own id", Role::Server, 101, [] { return EncodeSimple({dx_Connect_ServerName, 102}); }},
        {"move time from a player", Role::Client, 103, [] { return EncodeSimple({dx_Connect_TurnDelay, 9}); }},
        {"start of loading from a player", Role::Client, 103, [] { return EncodeSimple({dx_Connect_LoadGame, 1}); }},
        {"full state from a player naming the server", Role::Client, 103, [&] { return Full([](auto&) {}); }},
        {"full state from a player naming himself", Role::Client, 103, [&] { return Full([](auto& b) { Poke(b, FullLayout::kServerPlayer, uint32_t{103}); }); }},
        {"full state from a player handing the receiver the role", Role::Client, 103, [&] { return Full([](auto& b) { Poke(b, FullLayout::kServerPlayer, uint32_t{102}); }); }},
        {"full state naming a client the server", Role::Client, 101, [&] { return Full([](auto& b) { Poke(b, FullLayout::kServerPlayer, uint32_t{103}); }); }},
        {"full state to the server", Role::Server, 102, [&] { return Full([](auto& b) { Poke(b, FullLayout::kServerPlayer, uint32_t{102}); }); }},
        {"full state to the server from the next player, the server fallen", Role::Server, 102,
         [&] {
             // State 1 is marked dead, and the alive count is lowered to 2 to stay consistent,
             // with 102 named as server. The block is still refused because the receiver plays the
             // server.
             return Full([](auto& b) {
                 b[FullState(1) + offsetof(TGos, Alive)] = 0;
                 b[FullLayout::kAliveCount] = 2;
                 Poke(b, FullLayout::kServerPlayer, uint32_t{102});
             });
         }},
        {"state extract from a player", Role::Client, 103, [&] { return Half([](auto&) {}); }},
        {"waiting map from a player", Role::Client, 103, [] { return MapBlock([](auto& b) { b[0] = static_cast<uint8_t>(dx_Game_SendMapForWaiting); }); }},
        {"waiting text from a player", Role::Client, 103, [] { return EncodeWaitingText("Год : 9"); }},
        {"lobby map from a player", Role::Client, 103, [] { return MapBlock([](auto&) {}); }},
        {"lobby map from the server while the game runs", Role::Client, 101, [] { NetGameRunning = 1; return MapBlock([](auto&) {}); }},
        {"packed block in the fast container", Role::Client, 101,
         [&] {
             // The whole full state is packed, and then the four bytes at kPackedTag are
             // overwritten so the container tag is not the one CompressBuffer wrote.
             auto b = CompressBuffer(EncodeFullState(*full).data(), EncodeFullState(*full).size());
             std::memcpy(b.data() + kPackedTag, "WRZL", 4);
             return b;
         }},
        {"packed block claiming more than the largest block", Role::Client, 101,
         [&] {
             const auto raw = EncodeSimple({dx_Game_EndOfTurn, 1});
             auto b = CompressBuffer(raw.data(), raw.size());
             // Only the stated unpacked size changes, to one past kLargestNetworkBlock. The packed
             // data stays a valid packing of a small block.
             Poke(b, kPackedUnpackedSize, static_cast<int32_t>(kLargestNetworkBlock + 1));
             return b;
         }},
        {"packed block with a lying total", Role::Client, 101,
         [&] {
             const auto raw = EncodeSimple({dx_Game_EndOfTurn, 1});
             auto b = CompressBuffer(raw.data(), raw.size());
             // The total now counts one more byte than the block holds.
             Poke(b, kPackedTotal, static_cast<uint32_t>(b.size() + 1));
             return b;
         }},
        {"packed block cut short", Role::Client, 101,
         [&] {
             auto b = CompressBuffer(EncodeFullState(*full).data(), EncodeFullState(*full).size());
             // The packed data is cut in half and the total rewritten to match the shorter length.
             // The total agrees with the block, so the fault lies only in the truncated packed
             // data.
             b.resize(b.size() / 2);
             Poke(b, kPackedTotal, static_cast<uint32_t>(b.size()));
             return b;
         }},
        // clang-format on
    };
    // link.localId is set again by Become, and the builder runs after Become, so a builder that
    // changes CurrentState or NetGameRunning does so before the snapshot is taken.
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame();
        link.localId = 101;
        NetGameRunning = 0;
        windows.logs.clear();
        Become(c.role);
        const std::vector<uint8_t> block = c.block();
        // Taken after the builder has run, so the comparison measures only what ReceiveNetBlock
        // itself changed.
        const std::vector<uint8_t> before = GameSnapshot();
        ReceiveNetBlock(c.sender, block.data(), block.size());
        EXPECT_EQ(GameSnapshot(), before);
        EXPECT_THAT(windows.logs, Not(IsEmpty()));
        EXPECT_TRUE(MessageQueue.Empty());
    }
}

}  // namespace
}  // namespace mv::test
