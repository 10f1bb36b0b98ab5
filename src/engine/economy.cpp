/*
 * Runs one state's yearly economy on its record in mGos: the chart record is taken before the
 * battles, and afterwards the sown fields become grain, people multiply up to what the land holds,
 * research moves each science on, and scientists and then soldiers are paid, selling surplus grain
 * when money runs short. Each step reports to the state through Notify, which fetches a language
 * text and fills in its numbers. Sums are formed in 64 bits and saturated back into the record's
 * 32-bit fields.
 */
#include "engine/economy.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/game_data.h"
#include "engine/messages.h"
#include "engine/state_helpers.h"
#include "engine/tactics.h"
#include "support/exact_power.h"
#include "support/numeric.h"
#include "support/text/format.h"
#include "support/text/language_file.h"

namespace mv {
namespace {

// Language-file ids of the state's notices; the science notices use consecutive ids counted on
// from kScienceLevelReached, one for each science index.
enum EconomyText : int32_t {
    kPopulationAtLimit = 3201,
    kPopulationGrew = 3202,
    kHarvested = 3203,
    kScienceLevelReached = 3204,  // + science index
    kScientistsPaid = 3210,
    kGrainSoldForScientists = 3211,
    kAllScientistsLeft = 3212,
    kSomeScientistsLeft = 3213,
    kSoldiersPaid = 3214,
    kGrainSoldForSoldiers = 3215,
    kAllSoldiersLeft = 3216,
    kSomeSoldiersLeft = 3217,
};

// Only a non-empty number list runs the text through Format, so a text without numbers is shown as
// it stands.
void Notify(int s, uint32_t colour, int32_t id, std::string_view defaultText = {},
            const std::vector<FormatArg>& numbers = {}) {
    const std::string text = GetText(id, defaultText);
    AddMessage(kNoticeMessage, static_cast<uint8_t>(s), colour, numbers.empty() ? text : Format(text, numbers));
}

Extended ScienceValue(const TGos& g, int k) { return g.Science[k].Value; }

// Nothing is recorded for a year outside the chart's range (a damaged game).
THistoryRec* ThisYearsRecord(int s) {
    if (Year < 1 || Year > kMaxYears) return nullptr;
    return &History[s][Year];
}

}  // namespace

// A fallen state gets zeros; science levels, soldiers and scientists keep only what Low8 and Low16
// pass, to fit the chart's narrower fields.
void RecordHistory(int s) {
    THistoryRec* h = ThisYearsRecord(s);
    if (!h) return;
    const TGos& g = mGos[s];
    const bool alive = g.Alive != 0;
    for (int k = 0; k < kScienceCount; ++k) h->ScienceLevels[k] = alive ? Low8(g.Science[k].Level) : 0;
    h->Territory = alive ? g.Territory : 0;
    h->Peasants = alive ? static_cast<uint32_t>(g.Peasants) : 0;
    h->Soldiers = alive ? Low16(g.Soldiers) : 0;
    h->Scientists = alive ? Low16(g.Scientists) : 0;
}

int64_t GrainHarvest(const TGos& g) {
    // Land lost in battle is lost with its crop.
    const int32_t fields = std::min(g.FieldsSown, g.Territory);
    // Example: 10 sown fields on 8 remaining, at an agrarian value of 1.5, grow Trunc(8 × 1.5) =
    // 12 tons, so the harvest is 24.
    return 2 * Trunc(fields * ScienceValue(g, kAgrarianLevel));
}

void Harvest(int s) {
    TGos& g = mGos[s];
    const int64_t harvest = GrainHarvest(g);
    g.FieldsSown = std::min(g.FieldsSown, g.Territory);
    g.Grain = SaturateToI32(g.Grain + harvest);
    // The second number is the harvest's worth at the financial value, shown in the message only;
    // no money is added.
    Notify(s, MessageColour::Green, kHarvested, "Ваши крестьяне вырастили %d тонн зерна, на сумму %d $",
           {harvest, Trunc(harvest * ScienceValue(g, kFinancialLevel))});
    // Cleared so that next year's harvest counts only the fields sown again.
    g.FieldsSown = 0;
    if (THistoryRec* h = ThisYearsRecord(s)) h->GrainHarvested = static_cast<uint32_t>(harvest);
}

void GrowPopulation(int s) {
    TGos& g = mGos[s];
    const int64_t population = Population(s);
    // The +1 comes before rounding, so even an empty state grows by one: 1000 people at a growth
    // value of 5 give Round(50 + 1) = 51.
    const int64_t growth = Round(population * ScienceValue(g, kPopulationGrowth) / 100 + 1);
    const Extended cap = g.Territory * ScienceValue(g, kPopulationDensity);
    if (population + growth > cap) {
        // The people fill the land up to its cap exactly; they never shrink here.
        if (population < cap) g.Peasants = SaturateToI32(Round(cap) - (int64_t{g.Scientists} + g.Soldiers));
        Notify(s, MessageColour::Red, kPopulationAtLimit);
    } else {
        g.Peasants = SaturateToI32(g.Peasants + growth);
        Notify(s, MessageColour::Blue, kPopulationGrew, {}, {growth});
    }
}

void AdvanceSciences(int s) {
    TGos& g = mGos[s];
    const Extended base = ScienceCostBase;
    for (int k = 0; k < kScienceCount; ++k) {
        TScience& science = g.Science[k];
        // Read anew for every science: the science level itself advances last.
        const Extended pointsPerScientist = ScienceValue(g, kScienceLevel);
        science.Progress = SaturateToI32(Trunc(science.Progress + science.Scientists * pointsPerScientist));
        // At most one level is gained per science per call; progress beyond the cost carries over
        // to the next year, even when it exceeds the new cost.
        if (science.Progress < science.Cost) continue;
        ++science.Level;
        science.Progress = SaturateToI32(int64_t{science.Progress} - science.Cost);
        // The cost grows with the new level: a cost of 100, a base of 60 and a new level of 3 give
        // 100 + 60 + 50 × 3 = 310.
        science.Cost = SaturateToI32(Round(science.Cost + base + base / 1.2L * science.Level));
        const Extended increment = science.Increment;
        // The value grows likewise, by the increment plus a fifth of it per new level, and is
        // stored back as a float.
        science.Value = static_cast<float>(science.Value + increment + increment / 5 * science.Level);
        Notify(s, MessageColour::Navy, kScienceLevelReached + k, {}, {int64_t{science.Level}});
    }
}

namespace {

// The two salaried groups run the same steps with their own numbers.
struct SalariedGroup {
    // The exponent turns the head count into the salary; count and freeCount point at the group's
    // total and its unassigned part in TGos; unassignAll returns every assigned member to the free
    // pool; the four ids are the paid, grain sold, all left and some left notices.
    double exponent;
    int32_t TGos::*count;
    int32_t TGos::*freeCount;
    void (*unassignAll)(TGos&);
    int32_t paidText, saleText, allLeftText, someLeftText;
};

void UnassignScientists(TGos& g) {
    for (TScience& science : g.Science) {
        g.FreeScientists = SaturateToI32(int64_t{g.FreeScientists} + science.Scientists);
        science.Scientists = 0;
    }
}

// Commanders keep their fronts; only the soldiers come home.
void UnassignSoldiers(TGos& g) {
    for (int j = 1; j <= StateCount; ++j)
        for (int k = 1; k <= KindCount; ++k) {
            g.FreeSoldiers = SaturateToI32(int64_t{g.FreeSoldiers} + g.Front[j].Soldiers[k]);
            g.Front[j].Soldiers[k] = 0;
        }
}

// These exponents must equal kScienceExponent and kArmyExponent in the economy orders, which
// forecast the same salaries for the tab.
constexpr SalariedGroup kScientists{
    .exponent = 1.6,
    .count = &TGos::Scientists,
    .freeCount = &TGos::FreeScientists,
    .unassignAll = UnassignScientists,
    .paidText = kScientistsPaid,
    .saleText = kGrainSoldForScientists,
    .allLeftText = kAllScientistsLeft,
    .someLeftText = kSomeScientistsLeft,
};
constexpr SalariedGroup kSoldiers{
    .exponent = 1.8,
    .count = &TGos::Soldiers,
    .freeCount = &TGos::FreeSoldiers,
    .unassignAll = UnassignSoldiers,
    .paidText = kSoldiersPaid,
    .saleText = kGrainSoldForSoldiers,
    .allLeftText = kAllSoldiersLeft,
    .someLeftText = kSomeSoldiersLeft,
};

// Salaries are 64-bit: a large army's pay does not fit the treasury's 32 bits.
void PayGroup(int s, const SalariedGroup& group) {
    TGos& g = mGos[s];
    // A group of none pays nothing and is left untouched by the early return.
    const int64_t salary = PowerTrunc(g.*group.count, group.exponent);
    if (salary <= 0) return;
    if (salary <= g.Money) {
        g.Money = static_cast<int32_t>(g.Money - salary);
        Notify(s, MessageColour::Olive, group.paidText, {}, {salary});
        return;
    }
    // Short of money: sell the grain beyond next year's seed.
    const int64_t kept = g.Money;
    g.Money = 0;
    // The grain kept back is what SowableFields needs at the agrarian value, plus one ton.
    const int64_t seed = Trunc(SowableFields(s) * ScienceValue(g, kAgrarianLevel) + 1);
    const int64_t surplus = g.Grain - seed;
    if (surplus > 0) {
        // The sale's income replaces the money, which is held apart in kept; the notice shows the
        // sale's income alone.
        g.Money = SaturateToI32(Trunc(surplus * ScienceValue(g, kFinancialLevel)));
        g.Grain = static_cast<int32_t>(seed);
        Notify(s, MessageColour::Olive, group.saleText, {}, {int64_t{g.Money}});
    }
    if (salary <= g.Money + kept) {
        g.Money = static_cast<int32_t>(g.Money + kept - salary);
        Notify(s, MessageColour::Olive, group.paidText, {}, {salary});
        return;
    }
    // Unpaid: everything is spent, and a share of the group leaves in proportion
    // to the pay missing; those who stay are all unassigned.
    group.unassignAll(g);
    const int64_t paid = kept + g.Money;
    g.Money = 0;
    const int32_t count = g.*group.count;
    // Example: 300 paid of a salary of 1000 owed by 100 members gives Trunc(0.7 × 100) + 1 = 71
    // leaving and 29 staying; the +1 makes at least one leave whenever any pay is missing.
    const int64_t leaving = Trunc((1 - static_cast<Extended>(paid) / salary) * count) + 1;
    if (count <= leaving) {
        Notify(s, MessageColour::Red, group.allLeftText);
        g.*group.count = 0;
    } else {
        Notify(s, MessageColour::Red, group.someLeftText, {}, {leaving});
        g.*group.count = static_cast<int32_t>(count - leaving);
    }
    // Everyone who stays was unassigned above, so the free count equals the total; for soldiers
    // this keeps Soldiers equal to FreeSoldiers plus the emptied fronts, as the consistency check
    // requires.
    g.*group.freeCount = g.*group.count;
}

}  // namespace

void PaySalaries(int s) {
    // Scientists are paid first, so their grain sale and spending leave the soldiers only what
    // remains.
    PayGroup(s, kScientists);
    PayGroup(s, kSoldiers);
}

}  // namespace mv
