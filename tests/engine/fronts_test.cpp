/*
 * Tests CheckFronts and DistributeFront on a small three-state map built by test::MakeMap and on
 * generated maps. CheckFronts reads the Map into each state's Territory, NeighbourCount and
 * Front[j].Border, counts the states that are Alive, and empties fronts that have closed, sending
 * their soldiers to FreeSoldiers and their commanders to rest with a notice. Outside a network
 * client it first audits the soldier books and stops on a mismatch; without a map it throws
 * std::logic_error. DistributeFront takes soldiers from FreeSoldiers and spreads the front's new
 * total evenly over the KindCount kinds, giving the remainder to the first kinds.
 */
#include "engine/fronts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/headless_host.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/tactics.h"
#include "map_fixtures.h"

namespace mv {
namespace {

// Three states in a strip: 1 borders 2, 2 borders 3, 1 and 3 do not meet.
class FrontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        MesList.Clear();
        GameType = kLocalGame;
        StateCount = 3;
        KindCount = 3;
        // The two rows give state 1 eight squares, state 2 eight and state 3 four.
        Map = std::make_unique<TSquares>(test::MakeMap({"1111222223", "1111222333"}, 3));
        const char* names[] = {"Альфа", "Бета", "Гамма"};
        for (int s = 1; s <= 3; ++s) mGos[s].Name.assignUtf8(names[s - 1]);
    }
    void TearDown() override {
        Map.reset();
        MesList.Clear();
        ResetGameData();
        KindCount = savedKindCount;
    }

    // Sets both ends of the link, the commander's Owner and Front and the front's Marvolt, so the
    // audits inside CheckFronts find them consistent.
    static void PlaceCommander(int c, int owner, int front) {
        mMarvolt[c].Owner = static_cast<uint8_t>(owner);
        mMarvolt[c].Front = static_cast<uint8_t>(front);
        mMarvolt[c].Mode = kModeDefend;
        mMarvolt[c].Name.assignUtf8("Марволт" + std::to_string(c));
        mGos[owner].Front[front].Marvolt = static_cast<uint8_t>(c);
    }

    // Adds to the state's Soldiers total too, keeping the books balanced for the audit.
    static void PutSoldiers(int s, int front, std::array<int32_t, 3> perKind) {
        for (int k = 1; k <= 3; ++k) {
            mGos[s].Front[front].Soldiers[k] = perKind[k - 1];
            mGos[s].Soldiers += perKind[k - 1];
        }
    }

    const uint8_t savedKindCount = KindCount;
    HeadlessHost host;
    ScopedHost use{host};
};

TEST_F(FrontsTest, CheckFrontsCopiesTheMapIntoEveryState) {
    mGos[1].Alive = 1;
    mGos[2].Alive = 1;
    mGos[1].Front[3].Border = 1;  // stale: the map says 1 and 3 do not meet
    CheckFronts();

    const struct {
        int territory, neighbours;
        std::array<int, 3> borders;
    } expected[] = {{8, 1, {0, 1, 0}}, {8, 2, {1, 0, 1}}, {4, 1, {0, 1, 0}}};
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(mGos[s].Territory, expected[s - 1].territory) << s;
        EXPECT_EQ(mGos[s].NeighbourCount, expected[s - 1].neighbours) << s;
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(mGos[s].Front[j].Border, expected[s - 1].borders[j - 1]) << s << "/" << j;
    }
    // Territory and borders are set for state 3 even though only states 1 and 2 are Alive.
    EXPECT_EQ(AliveCount, 2);
    EXPECT_TRUE(host.events.empty());
}

TEST_F(FrontsTest, FrontsOfGeneratedMapsAgreeWithTheMap) {
    for (const uint8_t states : {2, 7, 20}) {
        StateCount = states;
        // A fixed seed per size keeps each generated map the same; every state must have a
        // neighbour, borders must agree from both sides and the territories must cover all 50 x 50
        // squares.
        RandSeed = 500u + states;
        Map = std::make_unique<TSquares>(50, 50, 0, states);
        Map->Make();
        CheckFronts();
        int territory = 0;
        for (int s = 1; s <= states; ++s) {
            territory += mGos[s].Territory;
            EXPECT_EQ(mGos[s].NeighbourCount, Map->NeighbourCount(s)) << int(states) << ": " << s;
            EXPECT_GE(mGos[s].NeighbourCount, 1) << int(states) << ": " << s;
            for (int j = 1; j <= states; ++j) EXPECT_EQ(mGos[s].Front[j].Border, mGos[j].Front[s].Border);
        }
        EXPECT_EQ(territory, 50 * 50);
    }
}

TEST_F(FrontsTest, AClosedFrontLosesItsCommanderAndItsSoldiers) {
    for (int s = 1; s <= 3; ++s) mGos[s].Alive = 1;
    mGos[3].Alive = 0;
    PlaceCommander(1, 1, 3);   // toward state 3: closed
    PlaceCommander(21, 1, 1);  // at home: never touched
    PlaceCommander(41, 1, 2);  // toward state 2: open
    PutSoldiers(1, 3, {4, 5, 6});
    PutSoldiers(1, 2, {1, 1, 1});
    PutSoldiers(1, 1, {2, 0, 0});
    mGos[1].FreeSoldiers = 7;
    mGos[1].Soldiers += 7;
    PutSoldiers(3, 1, {3, 0, 0});  // a dead state keeps its closed fronts as they are
    mGos[3].Front[1].Border = 1;

    // Front 3 closes because the map keeps states 1 and 3 apart.
    CheckFronts();

    EXPECT_EQ(mMarvolt[1].Front, 0);
    EXPECT_EQ(mMarvolt[1].Mode, kModeRest);
    EXPECT_EQ(mGos[1].Front[3].Marvolt, 0);
    EXPECT_EQ(mMarvolt[21].Front, 1);
    EXPECT_EQ(mMarvolt[21].Mode, kModeDefend);
    EXPECT_EQ(mMarvolt[41].Front, 2);
    EXPECT_EQ(mGos[1].Front[2].Marvolt, 41);

    // The 4 + 5 + 6 from the closed front join the 7 already free, while the Soldiers total stays
    // the same.
    EXPECT_EQ(mGos[1].FreeSoldiers, 7 + 15);
    EXPECT_EQ(mGos[1].Soldiers, 7 + 15 + 3 + 2);
    EXPECT_EQ(mGos[1].Front[3].Soldiers[1] + mGos[1].Front[3].Soldiers[2] + mGos[1].Front[3].Soldiers[3], 0);
    EXPECT_EQ(mGos[1].Front[2].Soldiers[2], 1);
    // A dead state's soldiers stay on its front, but the map still clears that front's Border.
    EXPECT_EQ(mGos[3].Front[1].Soldiers[1], 3);
    EXPECT_EQ(mGos[3].Front[1].Border, 0);

    ASSERT_EQ(MesList.Count(), 1u);
    EXPECT_EQ(MesList[0].Kind, kNoticeMessage);
    EXPECT_EQ(MesList[0].State, 1);
    EXPECT_EQ(MesList[0].Colour, MessageColour::Blue);
    EXPECT_EQ(MesList[0].Text.utf8(),
              "В связи с изменением границы, Ваш марволт Марволт1 остался не у дел, и был с почётом отправлен на "
              "заслуженный отдых");
    EXPECT_TRUE(host.events.empty());
}

TEST_F(FrontsTest, CheckFrontsGuardsTheBooksOnBothSides) {
    mGos[2].Soldiers = 5;  // no soldier anywhere adds up to it
    EXPECT_THROW(CheckFronts(), ProgramStopped);
    ASSERT_GE(host.Count(HostCall::Diagnostic), 1);
    // The diagnostic carries the label of the audit that runs before the fronts are changed.
    EXPECT_NE(host.Texts(HostCall::Diagnostic)[0].find("до chek Front"), std::string::npos);

    Map.reset();
    // With no map, CheckFronts throws this rather than stopping through the host.
    EXPECT_THROW(CheckFronts(), std::logic_error);
}

TEST_F(FrontsTest, DistributeFrontDealsWhatTheFreeSoldiersAllow) {
    const struct {
        const char* name;
        uint8_t kinds;
        int front;  // of state 1; 1 is its reserve
        std::array<int32_t, 5> before;
        int32_t free, extra;
        std::array<int32_t, 5> after;
        int32_t freeAfter;
    } cases[] = {
        {"seven soldiers", 3, 2, {}, 7, 7, {3, 2, 2}, 0},
        {"more asked than free", 3, 2, {}, 4, 10, {2, 1, 1}, 0},
        {"only the mix evens out", 3, 2, {5, 0, 1}, 0, 0, {2, 2, 2}, 0},
        {"all free to the reserve", 3, 1, {1, 1, 0}, 5, 5, {3, 2, 2}, 0},
        {"a negative extra thins the front", 3, 2, {3, 0, 0}, 0, -1, {1, 1, 0}, 1},
        {"extra kinds are emptied, not dealt", 5, 2, {0, 0, 0, 2, 1}, 0, 0, {1, 1, 1, 0, 0}, 0},
        {"two kinds deal over two", 2, 2, {}, 5, 5, {3, 2, 0}, 0},
        {"no front found", 3, 0, {}, 5, 5, {}, 5},
        {"no such front", 3, 4, {}, 5, 5, {}, 5},
    };
    // The new total is the front's soldiers plus extra, limited by the free soldiers, dealt
    // evenly: 7 gives 3, 2, 2. A negative extra returns soldiers, so 3 - 1 leaves 1, 1, 0 and
    // frees 1. Kinds above KindCount are emptied into the total, so 2 + 1 is dealt as 1, 1, 1.
    // Front 0 or a front past kMaxStates changes nothing.
    for (const auto& c : cases) {
        ResetGameData();
        StateCount = 3;
        KindCount = c.kinds;
        TGos& g = mGos[1];
        // For an invalid front the checks read front 2, which must stay empty.
        const int shown = c.front >= 1 && c.front <= kMaxStates ? c.front : 2;
        for (int k = 1; k <= kMaxKinds; ++k) g.Front[shown].Soldiers[k] = c.before[k - 1];
        g.FreeSoldiers = c.free;
        DistributeFront(1, c.front, c.extra);
        for (int k = 1; k <= kMaxKinds; ++k)
            EXPECT_EQ(g.Front[shown].Soldiers[k], c.after[k - 1]) << c.name << ", kind " << k;
        EXPECT_EQ(g.FreeSoldiers, c.freeAfter) << c.name;
    }
}

// Counts from a file or a peer need not add up (a network client checks none):
// soldiers coming home stay at the 32-bit limit instead of overflowing.
TEST_F(FrontsTest, SoldiersComingHomeStopAtTheLimit) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // A network client skips the audit, so CheckFronts runs even though Soldiers is 0.
    GameType = kNetClient;
    mGos[1].Alive = 1;
    mGos[1].FreeSoldiers = 5;
    mGos[1].Front[3].Soldiers[1] = kMax;  // front 3 of state 1 is closed
    CheckFronts();
    // 5 plus kMax is held at kMax.
    EXPECT_EQ(mGos[1].FreeSoldiers, kMax);
    EXPECT_EQ(mGos[1].Front[3].Soldiers[1], 0);

    mGos[1].FreeSoldiers = 5;
    mGos[1].Front[2].Soldiers = {};
    mGos[1].Front[2].Soldiers[1] = kMax;
    DistributeFront(1, 2, 0);
    // The sum is taken in 64 bits so the check itself cannot overflow; the front holds kMax and
    // the 5 free soldiers are used up.
    EXPECT_EQ(mGos[1].Front[2].Soldiers[1] + int64_t{mGos[1].Front[2].Soldiers[2]} + mGos[1].Front[2].Soldiers[3],
              kMax);
    EXPECT_EQ(mGos[1].FreeSoldiers, 0);
}

// The even share with the remainder to the first kinds is what dealing one
// soldier at a time round the kinds gives.
TEST_F(FrontsTest, DistributeFrontMatchesDealingOneByOne) {
    for (int32_t free = -2; free <= 12; ++free)
        for (int32_t extra = -2; extra <= 12; ++extra) {
            std::array<int32_t, 4> dealt{};
            int32_t left = free;
            for (int32_t i = 0; i < extra; ++i)
                if (left > 0) {
                    ++dealt[i % 3 + 1];
                    --left;
                }
            // Each pair starts from an empty state so nothing carries over from the previous one.
            mGos[1] = TGos{};
            mGos[1].FreeSoldiers = free;
            DistributeFront(1, 2, extra);
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(mGos[1].Front[2].Soldiers[k], dealt[k]) << free << ", " << extra;
            EXPECT_EQ(mGos[1].FreeSoldiers, left) << free << ", " << extra;
        }
}

}  // namespace
}  // namespace mv
