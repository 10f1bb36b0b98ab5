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

    std::vector<uint8_t> Extract() {
        const auto half = std::make_unique<THalfStateBlock>();
        CaptureHalfState(2, *half);
        return EncodeHalfState(*half);
    }

    std::vector<std::string> LogsAbout(uint32_t sender) const {
        std::vector<std::string> found;
        for (const std::string& line : windows.logs)
            if (line.find("player " + std::to_string(sender) + ":") != std::string::npos) found.push_back(line);
        return found;
    }
};

// A full state of just under 16 MiB: three fill a sender's share, and six
// members together are past the total.
std::vector<uint8_t> BigFullState() {
    constexpr uint16_t kMessages = 63203;
    std::vector<uint8_t> block(BlockLayout::Full::kFixedSize + sizeof(TMesRec) * kMessages);
    block[0] = dx_Game_SendFull;
    std::memcpy(block.data() + BlockLayout::Full::kMessageCount, &kMessages, sizeof kMessages);
    return block;
}

// During Boris's move his gate holds every full state, so the members' pile
// up past the total; the server's extract and Vera's end-of-move mark still
// find room at the cost of the member holding most, a member who sends more
// than the room left loses his own block, and the next turn begins.
TEST_F(ReceiveQueueTest, MembersFillingTheQueueCrowdOutNothingTheGameNeeds) {
    BecomeBoris();
    SetAcceptedMessages(OwnTurnMessageKinds);
    const std::vector<uint8_t> flood = BigFullState();
    for (int round = 0; round < 3; ++round)
        for (uint32_t member = 104; member <= 109; ++member) ReceiveNetBlock(member, flood.data(), flood.size());
    EXPECT_LE(MessageQueue.Bytes(), TMessageQueue::kMaxBytes);
    EXPECT_GT(MessageQueue.Bytes() + flood.size(), TMessageQueue::kMaxBytes);
    EXPECT_THAT(LogsAbout(109), Contains(HasSubstr("room left in the full receive queue")));

    windows.logs.clear();
    const std::vector<uint8_t> extract = Extract();
    ReceiveNetBlock(101, extract.data(), extract.size());
    const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
    ReceiveNetBlock(103, mark.data(), mark.size());
    EXPECT_EQ(mGos[3].TurnEndMark, kTurnEnded);
    EXPECT_THAT(LogsAbout(101), IsEmpty());
    EXPECT_THAT(LogsAbout(103), IsEmpty());
    EXPECT_THAT(LogsAbout(104), ElementsAre(HasSubstr("given up for room")));

    windows.logs.clear();
    const std::size_t held = MessageQueue.Bytes();
    ReceiveNetBlock(104, flood.data(), flood.size());
    ReceiveNetBlock(105, flood.data(), flood.size());
    EXPECT_THAT(LogsAbout(104), ElementsAre(HasSubstr("room left in the full receive queue")));
    EXPECT_THAT(LogsAbout(105), ElementsAre(HasSubstr("the sender's share")));
    EXPECT_EQ(MessageQueue.Bytes(), held);

    // A member who leaves frees what he held at once.
    ForgetBlocksFrom(105);
    EXPECT_EQ(MessageQueue.Bytes(), held - 3 * flood.size());

    SetAcceptedMessages(TurnStartMessageKinds);
    EXPECT_EQ(AcceptHalfInf, 1);
    EXPECT_TRUE(MessageQueue.Empty());
}

// Once the server is known, a packed block from anybody else is dropped
// before it is unpacked (a container that would not unpack shows it was not
// tried); the known server's, and anybody's while none is known, are unpacked.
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
        {"a broken block while no server is known", false, 0, 103, broken, "decompression"},
        {"a map while no server is known", false, 0, 103, packed, ""},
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
