/*
 * Carries out a human's commander orders directly on the global mMarvolt and mGos records. A
 * commander's Front and the front's Marvolt form a two-way link. Attach sets both ends;
 * DetachMarvolt clears the front end only while it still names him. Replace detaches the old
 * holder before a newcomer is attached. Slots run 1..kMarvoltSlots, and slot 0 means no commander.
 */
#include "engine/commander_orders.h"

#include "engine/computer_purchases.h"
#include "engine/game_data.h"
#include "engine/new_game.h"
#include "engine/state_helpers.h"

namespace mv {

namespace {

// Slot 0 is excluded because a front storing 0 has no commander.
bool ValidSlot(int c) { return c >= 1 && c <= kMarvoltSlots; }

// Tells Replace not to compare fronts at all.
constexpr int kAnyFront = -1;

// Every other commander of s in `mode` at `front` steps aside for a newcomer.
void Replace(int s, int newcomer, uint8_t mode, int front) {
    for (int c : CommanderSlotsOf(s)) {
        const TMarvolt& m = mMarvolt[c];
        // Skipping the newcomer keeps a commander ordered to his own post from being sent away.
        if (c == newcomer || m.Mode != mode || (front != kAnyFront && m.Front != front)) continue;
        // Detaching first also clears his own Front; otherwise he would still point at a front the
        // newcomer now holds.
        DetachMarvolt(c);
        mMarvolt[c].Mode = AutoRestOrTrain(c);
    }
}

void Attach(int c, int front, uint8_t mode) {
    TMarvolt& m = mMarvolt[c];
    m.Front = static_cast<uint8_t>(front);
    m.Mode = mode;
    // The front index is the target state for an attacker and s itself for a defender, so a
    // state's home front holds its defender.
    mGos[m.Owner].Front[front].Marvolt = static_cast<uint8_t>(c);
}

void Dismiss(int c) {
    TGos& g = mGos[mMarvolt[c].Owner];
    // Detached before the reset, so no front keeps naming a slot that is being freed.
    DetachMarvolt(c);
    mMarvolt[c].Mode = kModeRest;
    ResetMarvolt(c);
    // Data from a file or a peer may already count none.
    if (g.MarvoltCount > 0) --g.MarvoltCount;
}

int FirstFreeSlot(int s) {
    for (int i = 1; i <= kMaxCommanders; ++i) {
        // State s's candidate slots are interleaved: s, s + kMaxStates, s + 2 * kMaxStates and so
        // on, ten in all. Owner 0 marks a free one, and 0 is returned when all are taken.
        const int c = s + kMaxStates * (i - 1);
        if (mMarvolt[c].Owner == 0) return c;
    }
    return 0;
}

}  // namespace

std::vector<int> CommanderSlotsOf(int s) {
    std::vector<int> slots;
    for (int c = 1; c <= kMarvoltSlots; ++c)
        if (mMarvolt[c].Owner == s) slots.push_back(c);
    return slots;
}

void DetachMarvolt(int c) {
    TMarvolt& m = mMarvolt[c];
    // Only a front that names him is cleared: another may stand there by now.
    if (m.Owner >= 1 && m.Owner <= kMaxStates && m.Front >= 1 && m.Front <= kMaxStates) {
        uint8_t& holder = mGos[m.Owner].Front[m.Front].Marvolt;
        if (holder == c) holder = 0;
    }
    m.Front = 0;
}

uint8_t AutoRestOrTrain(int c) {
    const TMarvolt& m = mMarvolt[c];
    // Worked cases: morale 70 with skill 80 gives rest, and morale 90 with skill 50 gives train.
    // Morale of exactly 80 falls to the last line, which gives rest unless morale is 100.
    if (m.Morale < 80 && m.Skill > 70) return kModeRest;
    if (m.Morale > 80 && m.Skill < 70) return kModeTrain;
    return m.Morale == 100 ? kModeTrain : kModeRest;
}

bool GiveOrder(int c, int tag) {
    if (!ValidSlot(c)) return false;
    const int s = mMarvolt[c].Owner;
    // Computed for every tag but checked only for attack tags: tag 8 attacks state 3.
    const int target = tag - kOrderAttackBase;
    if (s < 1 || s > StateCount) return false;
    if (tag >= kOrderAttackBase && (target < 1 || target > StateCount || target == s)) return false;
    // Rejects zero and negative tags; every tag from kOrderAttackBase up is an attack.
    if (tag < kOrderRest) return false;

    TMarvolt& m = mMarvolt[c];
    // Leaving the front first means rest, train and dismiss orders never leave a front naming him.
    if (m.Mode == kModeAttack || m.Mode == kModeDefend) DetachMarvolt(c);
    switch (tag) {
        case kOrderRest:
            m.Mode = kModeRest;
            break;
        case kOrderTrain:
            m.Mode = kModeTrain;
            break;
        case kOrderDefend:
            // A state has one defender, wherever the old one stands.
            Replace(s, c, kModeDefend, kAnyFront);
            Attach(c, s, kModeDefend);
            break;
        case kOrderDismiss:
            Dismiss(c);
            break;
        default:
            Replace(s, c, kModeAttack, target);
            Attach(c, target, kModeAttack);
            break;
    }
    return true;
}

void RestAll(int s) {
    // Clears every front of s, the home front included, before the commanders' own Front fields,
    // so no link survives on either end.
    for (int j = 1; j <= StateCount; ++j) mGos[s].Front[j].Marvolt = 0;
    for (int c : CommanderSlotsOf(s)) {
        mMarvolt[c].Front = 0;
        mMarvolt[c].Mode = kModeRest;
    }
}

int64_t CommanderSoldiers(int c) {
    const TMarvolt& m = mMarvolt[c];
    if (m.Owner < 1 || m.Owner > kMaxStates) return 0;
    const TGos& g = mGos[m.Owner];
    // The defender leads the whole free reserve rather than one front's army.
    if (m.Mode == kModeDefend) return g.FreeSoldiers;
    if (m.Mode != kModeAttack || m.Front < 1 || m.Front > kMaxStates) return 0;
    const TFront& front = g.Front[m.Front];
    // An attacker whose front names someone else leads nothing, so a broken link counts 0
    // soldiers.
    if (front.Marvolt != c) return 0;
    int64_t sum = 0;
    for (int32_t n : front.Soldiers) sum += n;
    return sum;
}

bool SplitFrontSoldiers(int s, int t, int32_t total, int32_t onFront) {
    if (t < 1 || t > StateCount) return true;
    TGos& g = mGos[s];
    const int32_t oldFree = g.FreeSoldiers;
    // The whole old count of the kind is kept, so that putting it back is exact.
    const int32_t oldFront = g.Front[t].Soldiers[1];
    g.FreeSoldiers = total - onFront;
    // Only kind 1 is set; other kinds on the front stay and are counted below. Example: total 100
    // and onFront 30 give 70 free and 30 of kind 1.
    g.Front[t].Soldiers[1] = onFront;
    int64_t counted = g.FreeSoldiers;
    for (int j = 1; j <= StateCount; ++j) counted += SoldiersAt(s, j);
    // Accepts only 0 <= onFront <= total with free plus all fronts equal to the state's Soldiers.
    // Any other split is undone, so a refusal changes nothing.
    if (onFront >= 0 && onFront <= total && counted == g.Soldiers) return true;
    g.FreeSoldiers = oldFree;
    g.Front[t].Soldiers[1] = oldFront;
    return false;
}

PurchaseResult BuyCommander(int s, const CommanderPurchase& purchase) {
    TGos& g = mGos[s];
    if (g.MarvoltCount >= kMaxCommanders) return {PurchaseRefusal::TooMany, 0};
    if (g.MarvoltCount >= g.NeighbourCount + 2) return {PurchaseRefusal::TooFewFronts, 0};
    const int64_t price = MarvoltPrice(purchase.age, purchase.skill, purchase.mark, purchase.speed);
    if (price > g.Money) return {PurchaseRefusal::TooExpensive, 0};
    const int c = FirstFreeSlot(s);
    // Every refusal happens before the count or the money changes.
    if (c == 0) return {PurchaseRefusal::NoFreeSlot, 0};

    ++g.MarvoltCount;
    // The price is already known to be at most Money, so the result is non-negative.
    g.Money = static_cast<int32_t>(g.Money - price);
    TMarvolt& m = mMarvolt[c];
    m.Owner = static_cast<uint8_t>(s);
    // Without a name the slot keeps the name it already holds.
    if (purchase.name) m.Name.assignUtf8(*purchase.name);
    m.Age = static_cast<uint8_t>(purchase.age);
    m.Skill = static_cast<uint8_t>(purchase.skill);
    m.Mark = static_cast<uint8_t>(purchase.mark);
    m.Speed = static_cast<uint8_t>(purchase.speed);
    m.Mode = kModeTrain;
    return {PurchaseRefusal::None, c};
}

std::vector<int> CountryRowOrder(int cur, const std::function<bool(int)>& isNeighbour) {
    std::vector<int> rows{cur};
    std::vector<int> others;
    for (int s = 1; s <= StateCount; ++s) {
        // Dead states are skipped, but cur leads the list even when dead. The ternary picks the
        // group to append to, so each group keeps state order.
        if (s == cur || !mGos[s].Alive) continue;
        (isNeighbour(s) ? rows : others).push_back(s);
    }
    rows.insert(rows.end(), others.begin(), others.end());
    return rows;
}

int AttitudeIcon(int trust) {
    // Thresholds fall in steps of 20: trust 85 gives 0, 59 gives 2, and 19 or below gives 4.
    if (trust >= 80) return 0;
    if (trust >= 60) return 1;
    if (trust >= 40) return 2;
    if (trust >= 20) return 3;
    return 4;
}

}  // namespace mv
