/*
 * Prices and buys commanders for computer states. Buy finds the state's first free slot among its
 * ten. It then either improves a fixed starting commander step by step (urgent) or starts from a
 * profile table and improves it by random steps (planned). Purchase rewrites the slot with every
 * candidate that is still affordable and remembers that price. Its Pay charges only the last
 * price, once, and counts the commander.
 */
#include "engine/computer_purchases.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/computer_players.h"
#include "engine/consistency_check.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/random.h"
#include "engine/state_helpers.h"
#include "support/exact_power.h"
#include "support/numeric.h"

namespace mv {

int64_t MarvoltPrice(int age, int skill, int mark, int speed) {
    // For example, speed 0, age 30, skill 1 and mark 3 on a 40×40 map with 8 states: p 1, land
    // 200, factor 9, giving 1 × 200 × 0.5 × 9 / 2 = 450.
    const Extended p = PowerTrunc(static_cast<double>(speed * 0.3L), 1.15) + 1;
    Extended f = mark;
    // Marks 2..5 map to factors 3, 9, 18 and 36; any other mark is used as its own factor.
    switch (mark) {
        case 2:
            f = 3;
            break;
        case 3:
            f = 9;
            break;
        case 4:
            f = 18;
            break;
        case 5:
            f = 36;
            break;
    }
    const Extended landPerState = static_cast<Extended>(MapSize) * MapSize / StateCount;
    return Round(p * landPerState * ((skill + 1) / 4.0L) * f / (age / 15.0L));
}

namespace {

struct Candidate {
    int age;
    int skill;
    int mark;
    int speed;
};

// A ready-made commander a planned purchase may start from.
struct Profile {
    Candidate base;
    bool speedPlusR;      // the year's random 0..9 is added to the speed
    int countAbove = -1;  // taken only when MarvoltCount > countAbove
    int countBelow = 11;  // and MarvoltCount < countBelow
    Extended chance = 0;
};

// Tried in order; the first profile that is affordable, fits the commander count and wins its draw
// is taken.
constexpr std::array<Profile, 12> kProfiles{{
    {{30, 30, 3, 80}, true, -1, 11, 0.9L},
    {{25, 1, 4, 70}, true, -1, 11, 0.9L},
    {{20, 1, 3, 100}, false, 3, 11, 0.7L},
    {{15, 1, 2, 100}, false, 2, 11, 0.5L},
    {{15, 1, 5, 1}, false, -1, 4, 0.2L},
    {{25, 1, 4, 46}, true, -1, 11, 0.9L},
    {{25, 1, 4, 27}, true, -1, 11, 0.9L},
    {{20, 1, 3, 21}, true, -1, 11, 0.9L},
    {{15, 1, 2, 30}, true, 1, 11, 0.8L},
    {{20, 1, 3, 11}, true, -1, 11, 0.9L},
    {{15, 1, 2, 20}, true, 1, 11, 0.7L},
    {{20, 1, 3, 7}, true, -1, 11, 0.8L},
}};

// Older, faster commanders with a low mark, and fewer cheap ones.
constexpr std::array<Profile, 10> kAdvancedProfiles{{
    {{30, 30, 3, 80}, true, -1, 11, 0.9L},
    {{25, 1, 4, 70}, true, -1, 11, 0.9L},
    {{35, 1, 2, 100}, false, 3, 11, 0.7L},
    {{40, 1, 2, 100}, false, 2, 11, 0.9L},
    {{15, 1, 5, 1}, false, -1, 4, 0.2L},
    {{25, 1, 4, 46}, true, -1, 11, 0.9L},
    {{25, 1, 4, 27}, true, -1, 11, 0.9L},
    {{20, 1, 3, 21}, true, -1, 11, 0.3L},
    {{35, 1, 2, 90}, true, 1, 11, 0.8L},
    {{20, 1, 3, 1}, true, -1, 11, 0.5L},
}};

int64_t PriceOf(const Candidate& c) { return MarvoltPrice(c.age, c.skill, c.mark, c.speed); }

class Purchase {
public:
    // Affordability is checked against the state's money as it stands; nothing is paid until Pay.
    Purchase(int s, int slot) : s_(s), slot_(slot) {}

    bool Affordable(const Candidate& c) const { return PriceOf(c) <= mGos[s_].Money; }

    // The slot takes the candidate; name, lifespan and morale stay as the slot had them.
    void Write(const Candidate& c) {
        TMarvolt& m = mMarvolt[slot_];
        m.Age = static_cast<uint8_t>(c.age);
        m.Skill = static_cast<uint8_t>(c.skill);
        m.Mark = static_cast<uint8_t>(c.mark);
        m.Speed = static_cast<uint8_t>(c.speed);
        m.Owner = static_cast<uint8_t>(s_);
        m.Mode = kModeRest;
        m.Front = 0;
        price_ = PriceOf(c);
    }

    // A price of 0 means nothing was written, so a purchase that found no affordable candidate
    // costs nothing and adds no commander.
    void Pay() {
        if (price_ <= 0) return;
        TGos& g = mGos[s_];
        g.Money = static_cast<int32_t>(g.Money - price_);
        ++g.MarvoltCount;
    }

private:
    int s_;
    int slot_;
    int64_t price_ = 0;
};

// No draws: skill first, then mark; younger and faster each step.
bool ImproveUrgently(Candidate& c) {
    bool changed = false;
    if (c.skill < 31) {
        c.skill += 5;
        changed = true;
    } else if (c.mark < 5) {
        ++c.mark;
        changed = true;
    }
    if (c.age > 15) {
        c.age -= 2;
        changed = true;
    }
    if (c.speed <= 95) {
        ++c.speed;
        changed = true;
    }
    return changed;
}

void ImproveByChance(Candidate& c) {
    const Extended share = AliveShare();
    // Skill rises only for top-speed commanders, or fast ones when under 30% of states live, and
    // never past 31.
    if ((share < 0.3L && c.speed > 50) || c.speed == 100) {
        if (c.skill + 5 <= 31) c.skill += 5;
    }
    if (c.mark == 2) {
        if (Chance(0.2L)) c.mark = 3;
    } else if (c.mark == 3) {
        if (Chance(0.3L)) c.mark = 4;
    } else if (c.mark == 4) {
        if (Chance(0.05L)) c.mark = 5;
    }
    if (c.age > 15) {
        c.age -= share <= 0.2L ? 2 : 5;
        c.age = std::max(c.age, 15);
    }
    if (c.speed == 0) {
        c.speed = 1;
    } else if (Chance(0.9L)) {
        const int gain = Random(static_cast<int32_t>(Trunc(Year / 10.0L)));
        // The speed gain grows with the year. It is always at least 1 plus Year/20, and speed is
        // capped at 100.
        c.speed = std::min(100, c.speed + gain + 1 + static_cast<int>(Trunc(Year / 20.0L)));
    }
}

bool FullyImproved(const Candidate& c) { return c.skill >= 30 && c.mark == 5 && c.age == 15 && c.speed == 100; }

void BuyUrgent(Purchase& purchase) {
    // Each step is written only while still affordable, so the slot keeps the best candidate
    // reached before the first unaffordable step.
    Candidate c{30, 1, 3, 0};
    while (ImproveUrgently(c) && purchase.Affordable(c)) purchase.Write(c);
}

void BuyPlanned(int s, Purchase& purchase, std::span<const Profile> profiles) {
    const TGos& g = mGos[s];
    Candidate c{30, 1, 3, 0};
    // Without a matching profile, improvement starts from this unwritten default.
    if (Chance(0.05L) && g.MarvoltCount < 4) c.mark = 5;
    const int r = Random(10);
    for (const Profile& profile : profiles) {
        Candidate offer = profile.base;
        if (profile.speedPlusR) offer.speed += r;
        if (!purchase.Affordable(offer)) continue;
        if (!(g.MarvoltCount > profile.countAbove && g.MarvoltCount < profile.countBelow)) continue;
        if (!Chance(profile.chance)) continue;
        c = offer;
        purchase.Write(c);
        break;
    }
    // Stops at the first unaffordable improvement; the slot keeps the last affordable one.
    while (!FullyImproved(c)) {
        ImproveByChance(c);
        if (!purchase.Affordable(c)) break;
        purchase.Write(c);
    }
}

int FirstFreeSlot(int s) {
    // A state's slots are s, s + kMaxStates, …, up to nine strides on; Owner 0 marks a free one.
    // Slot 0 serves as "none", since states start at 1.
    for (int k = 0; k < 10; ++k) {
        const int slot = s + k * kMaxStates;
        if (mMarvolt[slot].Owner == 0) return slot;
    }
    return 0;
}

void Buy(int s, bool urgent, std::span<const Profile> profiles) {
    const int slot = FirstFreeSlot(s);
    if (slot == 0) {
        Host().ShowDiagnostic("Все марволты уже забиты, не могу купить");
        return;
    }
    Purchase purchase(s, slot);
    if (urgent) {
        BuyUrgent(purchase);
    } else {
        BuyPlanned(s, purchase, profiles);
    }
    purchase.Pay();
    CheckGameData(urgent ? "Срочно покупали нового марволта" : "Не срочно покупали нового марволта");
}

}  // namespace

void AIBuyMarvolt(int s, bool urgent) {
    // Urgent purchases ignore the tables, so the option changes only planned purchases.
    if (Options.AdvancedAI) {
        AIBuyMarvoltAdvanced(s, urgent);
        return;
    }
    Buy(s, urgent, kProfiles);
}

void AIBuyMarvoltAdvanced(int s, bool urgent) { Buy(s, urgent, kAdvancedProfiles); }

}  // namespace mv
