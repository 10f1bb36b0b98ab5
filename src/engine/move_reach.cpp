#include "engine/move_reach.h"

#include <algorithm>
#include <cstring>

#include "engine/commander_orders.h"
#include "engine/computer_purchases.h"
#include "engine/economy_orders.h"
#include "engine/fronts.h"
#include "engine/grain_trade.h"
#include "engine/map_squares.h"
#include "support/numeric.h"

namespace mv {

namespace {

// The purchase sliders' ranges; a bought commander starts fresh.
constexpr int kBoughtAgeMin = 15, kBoughtAgeMax = 60;
constexpr int kBoughtSkillMin = 1, kBoughtSkillMax = 30;
constexpr int kBoughtMarkMin = 2, kBoughtMarkMax = 5;
constexpr int kBoughtSpeedMin = 1, kBoughtSpeedMax = 100;
constexpr int kFreshMorale = 100;
constexpr int kLifespanMin = 60, kLifespanMax = 99;
constexpr Extended kPriceCeiling = 1048576;

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// A commander the move kept: only his front and order may differ.
bool KeptCommander(const TMarvolt& before, const TMarvolt& after) {
    TMarvolt same = after;
    same.Front = before.Front;
    same.Mode = before.Mode;
    return SameBytes(same, before);
}

// A slot as dismissal leaves it.
bool ResetSlot(const TMarvolt& m, int c) {
    return m.Owner == 0 && m.Index == c && m.Front == 0 && m.Mode == kModeRest && m.Speed == 1 && m.Skill == 0 &&
           m.Morale == kFreshMorale && InRange(m.Lifespan, kLifespanMin, kLifespanMax);
}

// A purchase keeps the free slot's life span; a slot freed in this move was
// given a new one the server does not know.
bool BoughtCommander(const TMarvolt& m, const TMarvolt& was, int c) {
    const bool lifespan = was.Owner == 0 ? m.Lifespan == was.Lifespan : InRange(m.Lifespan, kLifespanMin, kLifespanMax);
    return m.Index == c && InRange(m.Age, kBoughtAgeMin, kBoughtAgeMax) &&
           InRange(m.Skill, kBoughtSkillMin, kBoughtSkillMax) && InRange(m.Mark, kBoughtMarkMin, kBoughtMarkMax) &&
           InRange(m.Speed, kBoughtSpeedMin, kBoughtSpeedMax) && m.Morale == kFreshMorale && lifespan;
}

// An order the commanders' menu offers: an attack only on a living neighbour,
// a defence only at home, and no front for one who rests or trains.
bool OfferedOrder(int s, const TMarvolt& m) {
    switch (m.Mode) {
        case kModeAttack:
            return m.Front >= 1 && m.Front <= StateCount && m.Front != s && mGos[m.Front].Alive != 0 && Map &&
                   Map->IsNeighbour(s, m.Front);
        case kModeDefend:
            return m.Front == s;
        default:
            return m.Front == 0;
    }
}

// What the move did with its commanders.
struct CommanderChanges {
    int64_t paid = 0;
    int bought = 0;
    int dismissed = 0;
};

// The move's commanders, or a reason they are out of reach.
std::string CommandersOutOfReach(int s, const TMarvoltArray& before, const TMarvoltArray& after,
                                 CommanderChanges& changes) {
    changes = {};
    for (int c = s; c <= kMarvoltSlots - 1; c += kMaxStates) {
        const TMarvolt& was = before[c];
        const TMarvolt& is = after[c];
        if (is.Owner == 0) {
            if (!SameBytes(is, was) && !ResetSlot(is, c)) return "a commander's free slot changed";
            if (was.Owner == s) ++changes.dismissed;
            continue;
        }
        if (is.Owner != s) return "a commander given to another state";
        const bool kept = was.Owner == s && KeptCommander(was, is);
        if (!kept && !BoughtCommander(is, was, c)) return "a commander no purchase gives";
        const bool ordered = !kept || is.Mode != was.Mode || is.Front != was.Front;
        if (ordered && !OfferedOrder(s, is)) return "a commander's order no menu gives";
        if (kept) continue;
        // A slot of his own bought anew was dismissed first.
        if (was.Owner == s) ++changes.dismissed;
        ++changes.bought;
        changes.paid += MarvoltPrice(is.Age, is.Skill, is.Mark, is.Speed);
    }
    return {};
}

// The count the purchases and dismissals leave, and the purchase menu's limit:
// no purchase once the state has ten, or two more than its open fronts. Taking
// the dismissals first is the order that lets the most purchases through.
std::string CommanderCountOutOfReach(const TGos& before, const TGos& after, const CommanderChanges& changes) {
    const int left = std::max(0, before.MarvoltCount - changes.dismissed);
    if (after.MarvoltCount != left + changes.bought) return "a commander count the purchases do not give";
    const int limit = std::min(kMaxCommanders, before.NeighbourCount + 2);
    if (changes.bought > 0 && left + changes.bought > limit) return "commanders bought past the purchase limit";
    return {};
}

int64_t People(const TGos& g) { return int64_t{g.Peasants} + g.Scientists + g.Soldiers; }

// Scientists on the sciences and free ones; every order changes it as much as the scientists.
int64_t Placed(const TGos& g) {
    int64_t placed = g.FreeScientists;
    for (int k = 0; k < kScienceCount; ++k) placed += g.Science[k].Scientists;
    return placed;
}

// No order takes a count below zero; one that was already there is the year's, not the move's.
bool Sunk(int64_t before, int64_t after) { return after < 0 && after < before; }

}  // namespace

TGos KeepFixedFields(const TGos& before, const TGos& moved) {
    TGos g = before;
    g.Autopilot = moved.Autopilot;
    g.Money = moved.Money;
    g.MarvoltCount = moved.MarvoltCount;
    g.FieldsSown = moved.FieldsSown;
    g.Grain = moved.Grain;
    for (int k = 0; k < kScienceCount; ++k) g.Science[k].Scientists = moved.Science[k].Scientists;
    g.Peasants = moved.Peasants;
    g.Scientists = moved.Scientists;
    g.Soldiers = moved.Soldiers;
    g.FreeSoldiers = moved.FreeSoldiers;
    g.FreeScientists = moved.FreeScientists;
    for (int j = 1; j <= kMaxStates; ++j) {
        g.Front[j].Soldiers = moved.Front[j].Soldiers;
        g.Front[j].Marvolt = moved.Front[j].Marvolt;
    }
    return g;
}

std::string MoveOutOfReach(int s, const TGos& before, const TGos& after, const TMarvoltArray& commandersBefore,
                           const TMarvoltArray& commandersAfter) {
    // Training and dismissal only move people between the three groups, and
    // between the sciences and the free scientists.
    if (People(after) != People(before)) return "people came or went";
    if (Sunk(before.Peasants, after.Peasants) || Sunk(before.Scientists, after.Scientists) ||
        Sunk(before.Soldiers, after.Soldiers) || Sunk(before.FreeScientists, after.FreeScientists) ||
        Sunk(before.FreeSoldiers, after.FreeSoldiers))
        return "a negative count of people";
    for (int k = 0; k < kScienceCount; ++k)
        if (Sunk(before.Science[k].Scientists, after.Science[k].Scientists)) return "a negative count of people";
    if (Placed(after) - Placed(before) != int64_t{after.Scientists} - before.Scientists)
        return "scientists on the sciences do not add up";
    // Training stops at the cap; an army already past it may only shrink.
    if (after.Scientists > std::max(before.Scientists, kTrainingCap)) return "scientists past the training cap";
    if (after.Soldiers > std::max(before.Soldiers, kTrainingCap)) return "soldiers past the training cap";
    // Sowing only adds fields, and only as many as there is land and, when they
    // are sown, peasants to work it: never more than all the state's people.
    const int64_t sowable = std::min<int64_t>(before.Territory, People(before));
    if (after.FieldsSown < before.FieldsSown || after.FieldsSown > std::max<int64_t>(before.FieldsSown, sowable))
        return "sown fields out of reach";
    if (Sunk(before.Money, after.Money) || Sunk(before.Grain, after.Grain)) return "negative money or grain";

    for (int j = 1; j <= StateCount; ++j)
        if (!FrontAsAMoveLeavesIt(after.Front[j])) return "a front's soldiers not dealt as a move deals them";

    CommanderChanges commanders;
    if (std::string why = CommandersOutOfReach(s, commandersBefore, commandersAfter, commanders); !why.empty())
        return why;
    if (std::string why = CommanderCountOutOfReach(before, after, commanders); !why.empty()) return why;
    const Extended v2 = before.Science[kAgrarianLevel].Value;
    const Extended v3 = before.Science[kFinancialLevel].Value;
    // Trading grain both ways only loses for a grain price of 1 or more (a new
    // game starts at 10 and sciences only rise); below it no bound is claimed,
    // nor past values no game reaches, where the sums would leave 64 bits.
    if (!(v3 >= 1 && v3 < kPriceCeiling) || !(v2 < kPriceCeiling)) return {};
    // The most money the move can end with: the least seed (a field at a time
    // takes Trunc(V2) each), the rest of the grain change traded at the best
    // series of the tab's prices, and what training and commanders cost.
    const int64_t seed = (int64_t{after.FieldsSown} - before.FieldsSown) * std::max<int64_t>(0, Trunc(v2));
    const int64_t sold = int64_t{before.Grain} - after.Grain - seed;
    const int64_t traded = sold >= 0 ? BestSaleIncome(v3, sold) : -CheapestPurchase(v3, -sold);
    // Each net newcomer among the scientists and soldiers was trained at its price.
    const int64_t trained = std::max<int64_t>(0, int64_t{after.Scientists} - before.Scientists) +
                            std::max<int64_t>(0, int64_t{after.Soldiers} - before.Soldiers);
    const int64_t most = before.Money + traded - commanders.paid - TrainingCost(SaturateToI32(trained));
    if (after.Money > most) return "money beyond what the orders bring at the tab's prices";
    return {};
}

}  // namespace mv
