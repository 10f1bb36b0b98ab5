// The reach of one move: whole seeded games whose humans give random orders
// through the same routines the main window calls never leave it, and no
// order's effect is lost when the fields no move changes are put back; states
// no order gives are out of reach, each for what it breaks: counts, prices,
// commanders and the fronts' dealing as well as single fields.
#include "engine/move_reach.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "engine/commander_orders.h"
#include "engine/computer_purchases.h"
#include "engine/economy_orders.h"
#include "engine/fronts.h"
#include "engine/game_fixture.h"
#include "engine/game_records.h"
#include "engine/headless_host.h"
#include "engine/map_squares.h"
#include "engine/saved_game_body.h"
#include "engine/science_orders.h"
#include "engine/state_helpers.h"
#include "support/numeric.h"

namespace mv {
namespace {

using testing::StartSeededGame;

// A human who clicks about: each order with an amount the window's sliders allow.
class RandomPlayer {
public:
    // The seed fixes the whole sequence of clicks, so a failing game replays the same way.
    explicit RandomPlayer(uint32_t seed) : rng_(seed) {}

    void Move(int s) {
        // Each move gives from zero to twelve orders, so some moves give none.
        const int orders = Pick(0, 12);
        for (int i = 0; i < orders; ++i) OneOrder(s);
    }

private:
    // Picks from an inclusive range; when high is not above low it returns low, which covers
    // maximums of zero such as having no grain to sell.
    int Pick(int low, int high) { return high <= low ? low : std::uniform_int_distribution<int>(low, high)(rng_); }

    void OneOrder(int s) {
        TGos& g = mGos[s];
        // Drawn for every order but used only by training and dismissal.
        const TrainedRole role = Pick(0, 1) == 0 ? TrainedRole::Scientists : TrainedRole::Soldiers;
        switch (Pick(0, 9)) {
            case 0:
                // Each amount is drawn between zero and the most that order allows, read from the
                // state just before the order.
                Sow(s, Pick(0, SowableFields(s)));
                break;
            case 1:
                SellGrain(s, Pick(0, g.Grain));
                break;
            case 2:
                BuyGrain(s, Pick(0, PurchaseMaximum(s)));
                break;
            case 3:
                Train(s, role, Pick(0, TrainingMaximum(s, role)));
                break;
            case 4:
                Dismiss(s, role, Pick(0, role == TrainedRole::Scientists ? g.FreeScientists : g.FreeSoldiers));
                break;
            case 5:
                AssignScientists(g, Pick(0, kScienceCount - 1), Pick(0, g.FreeScientists));
                break;
            case 6:
                ReleaseAllScientists(g);
                break;
            case 7:
                // The first value runs from 15 to 60 in steps of five, and the other values each
                // come from a fixed range.
                BuyCommander(s, {15 + 5 * Pick(0, 9), Pick(1, 30), Pick(2, 5), Pick(1, 100), std::nullopt});
                break;
            case 8: {
                const std::vector<int> slots = CommanderSlotsOf(s);
                if (slots.empty()) break;
                const int c = slots[Pick(0, static_cast<int>(slots.size()) - 1)];
                const int target = Pick(1, StateCount);
                // An attack is ordered only on another living state that borders this one, and
                // then only on a coin flip; otherwise the order is one of those from kOrderRest to
                // kOrderDismiss.
                const bool attack = target != s && mGos[target].Alive && Map->IsNeighbour(s, target) && Pick(0, 1);
                GiveOrder(c, attack ? kOrderAttackBase + target : Pick(kOrderRest, kOrderDismiss));
                break;
            }
            // For each attacking commander with a front, SplitFrontSoldiers gets the front's
            // soldiers plus the free ones as a total, and a random amount from zero to that total.
            default: {
                for (const int c : CommanderSlotsOf(s)) {
                    const int t = mMarvolt[c].Front;
                    if (mMarvolt[c].Mode != kModeAttack || t == 0) continue;
                    const int32_t total = SoldiersAt(s, t) + g.FreeSoldiers;
                    SplitFrontSoldiers(s, t, total, Pick(0, total));
                }
            }
        }
    }

    std::mt19937 rng_;
};

TEST(MoveReach, EveryHonestMoveOfWholeGamesIsWithinReach) {
    // Each seed plays a whole game to its end through PlayGame, with RandomPlayer giving the human
    // orders.
    for (const uint32_t seed : {3u, 41u, 2026u}) {
        SCOPED_TRACE(seed);
        HeadlessHost host;
        ScopedHost scope(host);
        StartSeededGame(seed, 50, 6, 3);
        RandomPlayer player(seed);
        const auto saved = std::make_unique<TSavedGame>();
        int moves = 0;
        // Called for each human move; the copies of the state and of all commanders taken before
        // the orders are what the move is judged against.
        host.giveOrders = [&](int s, int) {
            const TGos before = mGos[s];
            const TMarvoltArray commandersBefore = mMarvolt;
            player.Move(s);
            ++moves;
            // A pass or a leave sends the fronts as they are; an ended move deals them first.
            if (moves % 2 == 0) {
                DistributeFront(s, s, mGos[s].FreeSoldiers);
                for (int j = 1; j <= StateCount; ++j) DistributeFront(s, j, 0);
            }
            // An empty reason means the state after the orders is one the orders could give.
            EXPECT_EQ(MoveOutOfReach(s, before, mGos[s], commandersBefore, mMarvolt), "")
                << "state " << s << " year " << int(Year);
            // Saved now, the game is one the loader takes.
            CaptureSavedGame(*saved);
            const GameRecordsCheck check = CheckGameRecords(*saved);
            EXPECT_EQ(check.fault, GameRecordsFault::None) << "year " << int(Year);
            EXPECT_EQ(check.record, RecordFault::None) << "year " << int(Year);
            // KeepFixedFields puts back the fields no move changes, taking them from before; a
            // difference from the live state means an order changed one of those fields.
            const TGos kept = KeepFixedFields(before, mGos[s]);
            EXPECT_EQ(std::memcmp(&kept, &mGos[s], sizeof kept), 0) << "an order's effect lost, year " << int(Year);
        };
        PlayGame();
        // More than 60 moves shows the callback ran through many years, not only the first.
        EXPECT_GT(moves, 60);
        // The host must receive no diagnostic call during the whole game.
        EXPECT_EQ(host.Count(HostCall::Diagnostic), 0);
    }
}

class MoveReachTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One seeded game; s becomes the first state with a human player, and the loop assumes one
        // exists.
        StartSeededGame(7, 50, 6, 1);
        s = 1;
        while (mGos[s].HumanPlayer == 0) ++s;
        Sow(s, 5);
        // Soldiers in the reserve as an ended move deals them, and money for commanders.
        mGos[s].Soldiers = mGos[s].FreeSoldiers = 10;
        mGos[s].Peasants -= 10;
        DistributeFront(s, s, mGos[s].FreeSoldiers);
        mGos[s].Money = 50000000;
        mGos[s].MarvoltCount = 1;
        // Slot s is the state's first commander slot; its further slots follow every kMaxStates.
        TMarvolt& m = mMarvolt[s];  // a resting commander of the state's own
        m.Owner = static_cast<uint8_t>(s);
        m.Mode = kModeRest;
        m.Front = 0;
        // Each case changes copies of these snapshots, never the live game.
        before = mGos[s];
        commandersBefore = mMarvolt;
    }

    // A living state that does not border the mover.
    int FarState() const {
        // Reports a failure and returns 0 when every other living state borders the mover.
        for (int t = 1; t <= StateCount; ++t)
            if (t != s && mGos[t].Alive && !Map->IsNeighbour(s, t)) return t;
        ADD_FAILURE() << "the fixture needs a state far away";
        return 0;
    }

    // Commanders as the purchase menu sells them, into the next free slots, paid for.
    void Buy(TGos& g, TMarvoltArray& commanders, int count) const {
        // Walks the state's slots s, s + kMaxStates and so on, skipping taken ones, until count
        // commanders are bought.
        for (int c = s; count > 0; c += kMaxStates) {
            TMarvolt& m = commanders[c];
            if (m.Owner != 0) continue;
            BuyInto(m);
            // The price for the values BuyInto sets, 30, 10, 3 and 50, charged once per commander.
            g.Money -= static_cast<int32_t>(MarvoltPrice(30, 10, 3, 50));
            ++g.MarvoltCount;
            --count;
        }
    }

    void BuyInto(TMarvolt& m) const {
        m.Owner = static_cast<uint8_t>(s);
        m.Age = 30;
        m.Skill = 10;
        m.Mark = 3;
        m.Speed = 50;
        m.Morale = 100;
        m.Mode = kModeTrain;
        m.Front = 0;
    }

    // Applies change to fresh copies of the snapshots and returns MoveOutOfReach's reason, which
    // is empty when the result is in reach.
    std::string Reach(const std::function<void(TGos&, TMarvoltArray&)>& change) const {
        TGos after = before;
        TMarvoltArray commanders = commandersBefore;
        change(after, commanders);
        return MoveOutOfReach(s, before, after, commandersBefore, commanders);
    }

    int s = 0;
    TGos before{};
    TMarvoltArray commandersBefore{};
};

// The reasons the cases expect, whole: a case caught by another check than its
// own would hide that its own check had gone.
constexpr const char* kMoney = "money beyond what the orders bring at the tab's prices";
constexpr const char* kPeople = "people came or went";
constexpr const char* kNegativePeople = "a negative count of people";
constexpr const char* kBelowZero = "negative money or grain";
constexpr const char* kFields = "sown fields out of reach";
constexpr const char* kNoPurchase = "a commander no purchase gives";
constexpr const char* kNoMenu = "a commander's order no menu gives";
constexpr const char* kCount = "a commander count the purchases do not give";
constexpr const char* kDealt = "a front's soldiers not dealt as a move deals them";

TEST_F(MoveReachTest, StatesNoOrderGivesAreOutOfReach) {
    const struct {
        const char* what;
        const char* why;
        std::function<void(TGos&, TMarvoltArray&)> change;
    } cases[] = {
        {"two thousand million in money", kMoney, [](TGos& g, auto&) { g.Money = 2000000000; }},
        {"peasants times fifty", kPeople, [](TGos& g, auto&) { g.Peasants *= 50; }},
        {"one more peasant", kPeople, [](TGos& g, auto&) { g.Peasants += 1; }},
        {"a peasant made a scientist without pay", kMoney,
         [](TGos& g, auto&) {
             // Nothing is paid for the training here, so the money check catches it before the
             // people check.
             g.Peasants -= 1;
             g.Scientists += 1;
             g.FreeScientists += 1;
         }},
        {"grain from nowhere", kMoney, [](TGos& g, auto&) { g.Grain += 1000; }},
        {"all grain sold at twice its price", kMoney,
         [](TGos& g, auto&) {
             // Money for all the grain at twice the per-ton value of the financial level.
             g.Money += static_cast<int32_t>(2 * g.Grain * g.Science[kFinancialLevel].Value);
             g.Grain = 0;
         }},
        {"fields sown without seed", kMoney,
         [](TGos& g, auto&) {
             // Sows as many fields as the land and the people allow, with no grain paid as seed.
             g.FieldsSown = static_cast<uint16_t>(std::min<int64_t>(g.Territory, int64_t{g.Peasants} + g.Scientists));
         }},
        {"fields sown past the land", kFields,
         [](TGos& g, auto&) { g.FieldsSown = static_cast<uint16_t>(g.Territory + 1); }},
        {"sown fields unsown", kFields, [](TGos& g, auto&) { g.FieldsSown = 0; }},
        {"scientists on a science from nowhere", "scientists on the sciences do not add up",
         [](TGos& g, auto&) { g.Science[2].Scientists += 5; }},
        {"negative money", kBelowZero, [](TGos& g, auto&) { g.Money = -1; }},
        {"negative grain", kBelowZero, [](TGos& g, auto&) { g.Grain = -1; }},
        {"more soldiers dismissed than are free", kNegativePeople, [](TGos& g, auto&) { g.FreeSoldiers = -1; }},
        {"more scientists taken off a science than work on it", kNegativePeople,
         [](TGos& g, auto&) {
             // The scientist total stays balanced, so only the negative count on science 0 gives
             // the change away.
             g.FreeScientists += g.Science[0].Scientists + 1;
             g.Science[0].Scientists = -1;
         }},
        {"a commander's skill raised", kNoPurchase, [&](auto&, TMarvoltArray& m) { m[s].Skill = 100; }},
        {"a commander given to state 2", "a commander given to another state",
         [&](auto&, TMarvoltArray& m) { m[s].Owner = static_cast<uint8_t>(s == 2 ? 3 : 2); }},
        {"an attack on a state that is no neighbour", kNoMenu,
         [&](auto&, TMarvoltArray& m) {
             m[s].Mode = kModeAttack;
             m[s].Front = static_cast<uint8_t>(FarState());
         }},
        {"a defence away from home", kNoMenu,
         [&](auto&, TMarvoltArray& m) {
             m[s].Mode = kModeDefend;
             m[s].Front = static_cast<uint8_t>(FarState());
         }},
        {"a commander bought without pay", kMoney,
         [&](TGos& g, TMarvoltArray& m) {
             ++g.MarvoltCount;
             TMarvolt& c = m[s + 180];
             c.Owner = static_cast<uint8_t>(s);
             c.Age = 30;
             c.Skill = 10;
             c.Mark = 3;
             c.Speed = 50;
             c.Morale = 100;
         }},
        {"the commander count raised", kCount, [](TGos& g, auto&) { ++g.MarvoltCount; }},
        {"a commander bought, the count kept", kCount,
         [&](TGos& g, TMarvoltArray& m) {
             Buy(g, m, 1);
             --g.MarvoltCount;
         }},
        {"a commander bought with a longer life than his slot's", kNoPurchase,
         [&](TGos& g, TMarvoltArray& m) {
             Buy(g, m, 1);
             // Picks 98 or 99, whichever differs from the lifespan the free slot had before.
             m[s + kMaxStates].Lifespan = commandersBefore[s + kMaxStates].Lifespan == 99 ? 98 : 99;
         }},
        {"commanders bought past two more than the open fronts", "commanders bought past the purchase limit",
         [&](TGos& g, TMarvoltArray& m) { Buy(g, m, before.NeighbourCount + 2); }},
        {"all the reserve in the second kind", kDealt,
         [&](TGos& g, auto&) {
             // The total stays the same; only how the reserve is spread over the kinds changes.
             g.Front[s].Soldiers[2] = g.Front[s].Soldiers[1];
             g.Front[s].Soldiers[1] = 0;
         }},
        {"the reserve dealt one off even", kDealt,
         [&](TGos& g, auto&) {
             g.Front[s].Soldiers = {};
             g.Front[s].Soldiers[1] = 8;
             g.Front[s].Soldiers[2] = 2;
             // Takes the ten dealt soldiers off the free count, so only the way they are dealt
             // differs from what a move gives.
             g.FreeSoldiers = g.Soldiers - 10;
         }},
        {"grain sold at its price and a half more a ton", kMoney,
         [](TGos& g, auto&) {
             g.Grain -= 100;
             g.Money += 1050;
         }},
        {"grain bought at half its price", kMoney,
         [](TGos& g, auto&) {
             g.Grain += 100;
             g.Money -= 1000;
         }},
        {"a commander bought past the sliders", kNoPurchase,
         [&](TGos& g, TMarvoltArray& m) {
             TMarvolt& c = m[s + 180];
             c.Owner = static_cast<uint8_t>(s);
             c.Age = 15;
             c.Skill = 99;
             c.Mark = 5;
             c.Speed = 100;
             c.Morale = 100;
             // All the money is spent, so the purchase check has to reject the commander's values
             // themselves.
             g.Money = 0;
         }},
    };
    // The cases need free slots beyond s, room to buy past the limit, and the fixture's commander
    // in slot s.
    for (int c = s + kMaxStates; c < kMarvoltSlots; c += kMaxStates)
        ASSERT_EQ(mMarvolt[c].Owner, 0) << "the fixture needs free slots";
    ASSERT_LE(before.NeighbourCount, 5) << "the fixture needs room to buy past the limit";
    ASSERT_EQ(mMarvolt[s].Owner, s) << "the fixture needs a commander";
    // Unchanged snapshots must be in reach, or every case would fail for some reason of its own.
    EXPECT_EQ(Reach([](auto&, auto&) {}), "");
    for (const auto& c : cases) EXPECT_EQ(Reach(c.change), c.why) << c.what;
}

// The edges of what orders can do are in reach: as many commanders as the menu
// sells, and grain sold a ton at a time where each ton's price rounds up.
TEST_F(MoveReachTest, TheMostTheOrdersGiveIsInReach) {
    const int bought = before.NeighbourCount + 1;  // with the one there, the limit
    EXPECT_EQ(Reach([&](TGos& g, TMarvoltArray& m) { Buy(g, m, bought); }), "");
    before.Science[kFinancialLevel].Value = 10.6f;  // a ton alone sells for 11
    for (const int32_t extra : {0, 1}) {
        const std::string reach = Reach([&](TGos& g, auto&) {
            g.Grain -= 100;
            // At 11 a ton, 100 tons sold one at a time bring 1100, more than 100 x 10.6 = 1060;
            // one unit above 1100 is out of reach.
            g.Money += 1100 + extra;
        });
        EXPECT_EQ(reach.empty(), extra == 0) << extra << ": " << reach;
    }
}

// Each sowing takes only fields the state's peasants work, so no move sows
// more than all its people, whatever the land.
TEST_F(MoveReachTest, NoMoveSowsMoreFieldsThanThePeopleWork) {
    before.FieldsSown = 0;
    before.Grain = 1000000;
    before.Territory = 5000;
    before.Peasants = 300;
    // Each person works at most one field, so the limit is the whole population; land of 5000 is
    // well above it.
    const int64_t people = int64_t{before.Peasants} + before.Scientists + before.Soldiers;
    ASSERT_LT(people, before.Territory);
    // Seed grain per field is the agrarian level's value, truncated.
    const int64_t seed = Trunc(static_cast<Extended>(before.Science[kAgrarianLevel].Value));
    for (const int64_t extra : {0, 1}) {
        const std::string reach = Reach([&](TGos& g, auto&) {
            g.FieldsSown = static_cast<uint16_t>(people + extra);
            // Each sown field is paid for in seed, so only the field count decides whether the
            // move is in reach.
            g.Grain = static_cast<int32_t>(g.Grain - g.FieldsSown * seed);
        });
        EXPECT_EQ(reach.empty(), extra == 0) << extra << ": " << reach;
    }
}

// A count the year left below zero (a famine's grain, a lost war's money) is
// not the move's doing: left as it is, it is in reach; only sinking it further is not.
TEST_F(MoveReachTest, ACountAlreadyBelowZeroIsTheYearsNotTheMoves) {
    const struct {
        const char* what;
        int32_t TGos::*count;
        const char* why;
    } counts[] = {
        {"money", &TGos::Money, kBelowZero},
        {"grain", &TGos::Grain, kBelowZero},
        {"free soldiers", &TGos::FreeSoldiers, kNegativePeople},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.what);
        // Each count starts from a fresh copy of the live state with only that count set to -50.
        before = mGos[s];
        before.*c.count = -50;
        EXPECT_EQ(Reach([](auto&, auto&) {}), "");
        // Sinking from -50 to -60 is the move's doing, so it gives that count's reason.
        EXPECT_EQ(Reach([&](TGos& g, auto&) { g.*c.count = -60; }), c.why);
    }
}

TEST_F(MoveReachTest, FieldsNoMoveChangesAreTheServers) {
    // Changes fields a move cannot change, together with money, which a move can change.
    TGos moved = before;
    moved.TurnEndMark = 0;
    moved.Alive = 0;
    moved.HumanPlayer = 999;
    moved.Territory = 9999;
    moved.Name.assignUtf8("Другая");
    moved.Science[kFinancialLevel].Value = 1e9f;
    moved.Money = before.Money - 5;
    const TGos kept = KeepFixedFields(before, moved);
    EXPECT_EQ(kept.TurnEndMark, before.TurnEndMark);
    EXPECT_EQ(kept.Alive, before.Alive);
    EXPECT_EQ(kept.HumanPlayer, before.HumanPlayer);
    EXPECT_EQ(kept.Territory, before.Territory);
    EXPECT_EQ(kept.Name.utf8(), before.Name.utf8());
    EXPECT_EQ(kept.Science[kFinancialLevel].Value, before.Science[kFinancialLevel].Value);
    // Money is not one of the fixed fields, so its change survives.
    EXPECT_EQ(kept.Money, before.Money - 5);
}

}  // namespace
}  // namespace mv
