// Members who flood one player's receive queue: what the game cannot go on
// without still finds room, and nobody's packed blocks but the server's are
// ever unpacked.
#include <gmock/gmock.h>

#include <cstring>

#include "protocol/game_state_blocks.h"
#include "protocol/message_blocks.h"
#include "protocol/server_naming.h"
#include "protocol_fixture.h"
#include "support/codecs/buffer_compression.h"

namespace mv::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ReceiveQueueTest : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        StartGame();
        for (uint32_t id = 104; id <= 109; ++id) link.players.push_back({id, "M" + std::to_string(id), true});
    }

    // Boris, client of Anna's game.
    void BecomeBoris() {
        link.localId = 102;
        GameType = kNetClient;
        CurrentState = 2;
    }

    static std::vector<uint8_t> FullState() {
        const auto full = std::make_unique<TFullStateBlock>();
        CaptureFullState(101, *full);
        return EncodeFullState(*full);
    }

    std::vector<std::string> LogsAbout(uint32_t sender) const {
        std::vector<std::string> found;
        for (const std::string& line : windows.logs)
            if (line.find("player " + std::to_string(sender) + ":") != std::string::npos) found.push_back(line);
        return found;
    }
};

// At the top of his turn Boris's gate holds the members' client states, and
// each member's longest chat lines wait behind his: together past the total.
// The server's state and Vera's end-of-move mark still find room at the
// cost of the member holding most, a member who adds to the full queue while
// he holds as much as anybody loses his own line, and the turn goes on.
TEST_F(ReceiveQueueTest, MembersFillingTheQueueCrowdOutNothingTheGameNeeds) {
    BecomeBoris();
    SetAcceptedMessages(TurnStartMessageKinds);
    std::vector<uint8_t> held(BlockLayout::Client::kSize);
    held[0] = dx_Game_SendClientInf;
    const std::vector<uint8_t> line = EncodeChat({0, std::string(65535, 'x')});
    for (uint32_t member = 104; member <= 109; ++member) ReceiveNetBlock(member, held.data(), held.size());
    for (int round = 0; round < 700; ++round)
        for (uint32_t member = 104; member <= 109; ++member) ReceiveNetBlock(member, line.data(), line.size());
    EXPECT_LE(MessageQueue.Bytes(), TMessageQueue::kMaxBytes);
    EXPECT_GT(MessageQueue.Bytes() + line.size(), TMessageQueue::kMaxBytes);
    EXPECT_THAT(LogsAbout(109), Contains(HasSubstr("room left in the full receive queue")));

    // A full state is larger than any room a line leaves.
    windows.logs.clear();
    const std::vector<uint8_t> state = FullState();
    ReceiveNetBlock(101, state.data(), state.size());
    EXPECT_EQ(AcceptFullInf, 1);
    const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
    ReceiveNetBlock(103, mark.data(), mark.size());
    EXPECT_THAT(LogsAbout(101), IsEmpty());
    EXPECT_THAT(LogsAbout(103), IsEmpty());
    EXPECT_THAT(LogsAbout(104), ElementsAre(HasSubstr("given up for room")));

    // A member holding as much as anybody loses his own newest lines (their
    // refusal is not logged again so soon).
    const std::size_t entries = MessageQueue.Count();
    for (int i = 0; i < 3; ++i) ReceiveNetBlock(105, line.data(), line.size());
    EXPECT_LT(MessageQueue.Count(), entries + 3);
    EXPECT_LE(MessageQueue.Bytes(), TMessageQueue::kMaxBytes);

    // Members who leave free what they held at once; Vera's mark waited for the move.
    for (uint32_t member = 104; member <= 109; ++member) ForgetBlocksFrom(member);
    EXPECT_EQ(MessageQueue.Count(), 1u);
    SetAcceptedMessages(OwnTurnMessageKinds);
    EXPECT_EQ(mGos[3].TurnEndMark, kTurnEnded);
    EXPECT_TRUE(MessageQueue.Empty());
}

// A packed block from anybody but the known server is dropped before it is
// unpacked (a container that would not unpack shows it was not tried), also
// while no server is known, when no packed kind is taken from anybody.
TEST_F(ReceiveQueueTest, OnlyTheServersPackedBlocksAreUnpacked) {
    const std::vector<uint8_t> map = EncodeMap(CaptureMap(dx_Game_SendMapForWaiting));
    const std::vector<uint8_t> packed = CompressBuffer(map.data(), map.size());
    std::vector<uint8_t> broken = packed;
    broken.resize(broken.size() - 8);
    const struct {
        const char* what;
        bool server;  // this peer serves; else Boris, Anna's client
        uint32_t known;
        uint32_t sender;
        const std::vector<uint8_t>& block;
        const char* log;  // empty: taken
    } cases[] = {
        // clang-format off
        {"the server's map to a client", false, 101, 101, packed, ""},
        {"a member's map to a client", false, 101, 103, packed, "left unopened"},
        {"a member's broken block to a client", false, 101, 104, broken, "left unopened"},  // 103's is said once
        {"a client's map to the server", true, 101, 102, packed, "left unopened"},
        {"a broken block while no server is known", false, 0, 105, broken, "left unopened"},
        {"a map while no server is known", false, 0, 106, packed, "left unopened"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        windows.logs.clear();
        windows.events.clear();
        if (c.server) {
            link.localId = 101;
            GameType = kNetServer;
        } else {
            BecomeBoris();
        }
        ServerPlayerID = c.known;
        ReceiveNetBlock(c.sender, c.block.data(), c.block.size());
        if (*c.log == '\0') {
            EXPECT_THAT(windows.logs, IsEmpty());
            EXPECT_THAT(windows.events, Contains("waiting map"));
        } else {
            EXPECT_THAT(windows.logs, Contains(HasSubstr(c.log)));
            EXPECT_THAT(windows.events, IsEmpty());
        }
        EXPECT_TRUE(MessageQueue.Empty());
    }
}

// A sender can make a peer refuse blocks as fast as he sends them: the log
// says so once, not once a block.
TEST_F(ReceiveQueueTest, RepeatedRefusalsAreLoggedOnce) {
    BecomeBoris();
    ServerPlayerID = 101;
    const std::vector<uint8_t> unknown = EncodeSimple({9999, 1});
    for (int i = 0; i < 1000; ++i) ReceiveNetBlock(103, unknown.data(), unknown.size());
    ASSERT_EQ(windows.logs.size(), 1u);
    EXPECT_THAT(windows.logs[0], HasSubstr("from player 103"));
    ReceiveNetBlock(104, unknown.data(), unknown.size());  // another sender is still heard
    EXPECT_EQ(windows.logs.size(), 2u);
}

}  // namespace
}  // namespace mv::test
