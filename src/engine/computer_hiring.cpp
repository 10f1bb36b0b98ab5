#include "engine/computer_hiring.h"

#include <algorithm>
#include <span>

#include "engine/computer_players.h"
#include "engine/game_data.h"
#include "engine/random.h"
#include "engine/state_helpers.h"
#include "support/exact_power.h"
#include "support/numeric.h"

namespace mv {

namespace {

Extended FieldIncome(const TGos& g) {
    return static_cast<Extended>(g.FieldsSown) * g.Science[kAgrarianLevel].Value * g.Science[kFinancialLevel].Value;
}

// Whether this pass may train a scientist at all.
bool WantsScientist(int s, Extended income) {
    const TGos& g = mGos[s];
    const int64_t scientistPay = PowerTrunc(g.Scientists, 1.6);
    if (!(Year < 20 || income / 1.5L > scientistPay || g.Soldiers > g.Territory / 5.0L)) return false;
    if (AIDanger && income / 4 <= scientistPay) return false;
    if (AIDominant && !(g.Soldiers > g.Territory / 10.0L || g.Personality == 1)) return false;
    return true;
}

void HireScientist(TGos& g, int32_t& money) {
    --g.Peasants;
    ++g.FreeScientists;
    ++g.Scientists;
    money = static_cast<int32_t>(money - HireCost(1, 100));
}

void HireSoldier(TGos& g, int32_t& money) {
    --g.Peasants;
    ++g.FreeSoldiers;
    ++g.Soldiers;
    money = static_cast<int32_t>(money - HireCost(1, 100));
}

// The part of the people that `count` makes; only asked while there are peasants.
Extended PartOfPeople(int s, int32_t count) { return static_cast<Extended>(count) / Population(s); }

}  // namespace

void HirePeople(int s, int32_t& money, double soldierShare, double scientistShare) {
    TGos& g = mGos[s];
    const Extended income = FieldIncome(g);
    int64_t costs = 0;
    for (const TScience& science : g.Science) costs += science.Cost;
    // Enough scientists to reach every next level in a year: train no more.
    if (costs < g.Scientists * static_cast<Extended>(g.Science[kScienceLevel].Value)) scientistShare = 0;
    bool done;
    do {
        done = true;
        if (WantsScientist(s, income) && g.Peasants > 0 && PartOfPeople(s, g.Scientists) < scientistShare &&
            money > 100) {
            HireScientist(g, money);
            done = false;
        }
        for (int extra = 0; extra < 2; ++extra) {
            if (g.Personality >= 1 && g.Personality <= 3 && !done && g.Peasants > 0 && money > 100) {
                HireScientist(g, money);
            }
        }
        if (g.Peasants > 0 && PartOfPeople(s, g.Soldiers) < soldierShare && money > 100) {
            HireSoldier(g, money);
            done = false;
        }
        const int64_t pay = Salaries(s);
        if (!AIDanger) {
            if (money / 3.0L + income / 1.1L < pay) done = true;
        } else if (money + income / 1.01L < pay) {
            done = true;
        }
        if (g.Peasants * 1.5L < g.Territory) done = true;
    } while (!done);
}

void AssignScientists(int s, int k) {
    TGos& g = mGos[s];
    TScience& science = g.Science[k];
    if (science.Scientists != 0 || g.FreeScientists <= 0) return;
    // A science already a scientist's year or more past its cost needs nobody
    // (the bare rule would hand it a negative number); a need beyond the free
    // scientists is cut to them before it is narrowed to an integer.
    const Extended need = (static_cast<Extended>(science.Cost) - science.Progress) / g.Science[kScienceLevel].Value;
    int32_t given = g.FreeScientists;
    if (need <= -1) {
        given = 0;
    } else if (need < g.FreeScientists) {
        given = std::min(static_cast<int32_t>(Trunc(need) + 1), g.FreeScientists);
    }
    science.Scientists = given;
    g.FreeScientists -= given;
}

namespace {

int Level(const TGos& g, int k) { return g.Science[k].Level; }

// The habits of a character in steps b to e of the teaching.
struct TeachingHabits {
    Extended crowdedDensity;   // b: densities above this may raise the density science
    Extended peoplePerSquare;  // c: growth only below this many people per square ...
    Extended sparseDensity;    // ... and below this density
    int growthGap;             // ... and when growth lags science by more than this
    int growthFromYear;        // ... after this year
    Extended cheapChance;      // d: chance of the agrarian science when it is the lower one
    int militaryGap;           // e: military training lags science by more than this
};

constexpr std::array<TeachingHabits, 3> kHabits{{
    {0.95L, 2.0L, 0.85L, 3, 25, 0.8L, 6},
    {0.9L, 2.0L, 0.9L, 2, 20, 0.95L, 5},
    {0.9L, 2.5L, 0.95L, 2, 15, 0.8L, 4},
}};

// Step a: science itself, while it is not far ahead of farming and trade.
bool WantsScienceLevel(const TGos& g, Extended share) {
    const auto close = [&](int m) { return Level(g, 5) < Level(g, 2) + m && Level(g, 5) < Level(g, 3) + m; };
    switch (g.Personality) {
        case 1:
            return close(share > 0.7L ? 6 : 5) &&
                   ((Chance(0.9L) && share > 0.8L) || (Chance(0.7L) && share < 0.9L) || (AISafe && Chance(0.6L)));
        case 2:
            return ((Chance(0.7L) && share > 0.8L) || (Chance(0.6L) && share < 0.8L)) && close(share > 0.7L ? 5 : 4);
        default:
            return ((Chance(0.7L) && share > 0.8L) || (Chance(0.6L) && share < 0.8L)) && close(4);
    }
}

// The young state's wish for more room per square.
bool DensityYear(const TGos& g) {
    return (Year < 25 && Chance(0.6L) && Level(g, 0) < 6) ||
           (Year >= 25 && Year <= 60 && Chance(0.2L) && Level(g, 0) < 8);
}

void TeachByCharacter(int s, Extended share) {
    const TGos& g = mGos[s];
    if (g.Personality < 1 || g.Personality > 3) return;
    const TeachingHabits& h = kHabits[g.Personality - 1];
    const Extended people = static_cast<Extended>(Population(s));
    const Extended density = people / (static_cast<Extended>(g.Territory) * g.Science[kPopulationDensity].Value);
    if (WantsScienceLevel(g, share)) AssignScientists(s, kScienceLevel);
    if (density > h.crowdedDensity && DensityYear(g)) AssignScientists(s, kPopulationDensity);
    if (people < h.peoplePerSquare * g.Territory && density < h.sparseDensity &&
        Level(g, 1) + h.growthGap < Level(g, 5) && Year > h.growthFromYear) {
        AssignScientists(s, kPopulationGrowth);
    }
    if (Level(g, 5) > Level(g, 2) || Level(g, 5) > Level(g, 3)) {
        if (Level(g, 2) > Level(g, 3)) {
            AssignScientists(s, kFinancialLevel);
        } else if (Chance(h.cheapChance)) {
            AssignScientists(s, kAgrarianLevel);
        }
    } else {
        AssignScientists(s, kScienceLevel);
    }
    if (Level(g, 4) < Level(g, 5) - h.militaryGap) AssignScientists(s, kMilitaryTraining);
}

// Sciences lagging behind science itself by more than `gap` levels.
void CatchUp(int s, int gap, bool alsoFarmingAndTrade) {
    const TGos& g = mGos[s];
    const bool room = Population(s) < 2 * static_cast<int64_t>(g.Territory);
    if (Level(g, 4) < Level(g, 5) - gap) AssignScientists(s, kMilitaryTraining);
    if (Level(g, 1) < Level(g, 5) - gap && room) AssignScientists(s, kPopulationGrowth);
    if (!alsoFarmingAndTrade) return;
    if (Level(g, 2) < Level(g, 5) - gap) AssignScientists(s, kAgrarianLevel);
    if (Level(g, 3) < Level(g, 5) - gap) AssignScientists(s, kFinancialLevel);
}

}  // namespace

void AllocateScientists(int s, ScienceThresholds thresholds) {
    TGos& g = mGos[s];
    if (AIDanger) thresholds = {5, 15, 35, 55, 90, 100};
    for (TScience& science : g.Science) {
        g.FreeScientists += science.Scientists;
        science.Scientists = 0;
    }
    for (int k = 0; k < kScienceCount; ++k) {
        if (static_cast<Extended>(g.Science[k].Progress) > g.Science[kScienceLevel].Value) AssignScientists(s, k);
    }
    const Extended share = AliveShare();
    int lowest = 1;
    for (int k = 2; k <= 5; ++k) {
        if (Level(g, k) < Level(g, lowest)) lowest = k;
    }
    if (Year > 20 && (Chance(0.2L) || (share < 0.7L && Chance(0.5L)))) AssignScientists(s, lowest);
    if (AIDanger || (share < 0.5L && Chance(0.5L)) || (!AISafe && Chance(0.2L))) CatchUp(s, 2, false);
    CatchUp(s, 5, true);
    for (int k = 0; k <= 3; ++k) {
        if (Level(g, k) >= Level(g, 5)) AssignScientists(s, kScienceLevel);
    }
    TeachByCharacter(s, share);
    for (int draw = 0; draw < 1000 && g.FreeScientists > 0; ++draw) {
        const int r = Random(100);
        const auto science = std::find_if(thresholds.begin(), thresholds.end(), [r](int p) { return r < p; });
        if (science != thresholds.end()) AssignScientists(s, static_cast<int>(science - thresholds.begin()));
    }
    for (int k :
         {kMilitaryTraining, kPopulationGrowth, kAgrarianLevel, kFinancialLevel, kScienceLevel, kPopulationDensity}) {
        AssignScientists(s, k);
    }
}

namespace {

struct HiringRow {
    int firstYear;
    int lastYear;
    double soldierShare;
    // Above 0: the soldier share is 0 for a safe state attacked fewer times
    // than this, else 0.2 (the share above is then unused).
    int32_t calmBelowAttacks;
    double scientistShare;
    ScienceThresholds thresholds;
};

constexpr HiringRow kCharacter1[] = {
    {1, 25, 0, 3, 0.3, {20, 40, 60, 80, 1, 100}},     {26, 34, 0, 3, 0.4, {10, 20, 70, 80, 1, 100}},
    {35, 49, 0.3, 0, 0.4, {10, 20, 50, 70, 80, 100}}, {50, 65, 0.3, 0, 0.4, {5, 15, 40, 65, 90, 100}},
    {66, 120, 0.4, 0, 0.4, {5, 15, 40, 65, 90, 100}},
};
// No row covers year 31: that year such a state neither hires nor teaches.
constexpr HiringRow kCharacter2[] = {
    {1, 9, 0, 2, 0.25, {20, 40, 60, 80, 1, 100}},     {10, 19, 0, 2, 0.3, {20, 40, 60, 80, 1, 100}},
    {20, 30, 0, 2, 0.35, {10, 30, 60, 80, 1, 100}},   {32, 42, 0.3, 0, 0.4, {10, 25, 55, 85, 95, 100}},
    {43, 62, 0.3, 0, 0.4, {10, 20, 40, 60, 90, 100}}, {63, 120, 0.4, 0, 0.3, {10, 20, 40, 60, 90, 100}},
};
// No row covers year 35: that year such a state neither hires nor teaches.
constexpr HiringRow kCharacter3[] = {
    {1, 14, 0, 0, 0.25, {10, 30, 55, 80, 1, 100}},     {15, 23, 0.2, 0, 0.3, {10, 20, 45, 70, 80, 100}},
    {24, 34, 0.3, 0, 0.35, {10, 20, 45, 70, 80, 100}}, {36, 49, 0.3, 0, 0.4, {5, 20, 40, 60, 90, 100}},
    {50, 70, 0.4, 0, 0.4, {5, 20, 40, 60, 90, 100}},   {71, 120, 0.5, 0, 0.3, {5, 20, 40, 60, 90, 100}},
};

std::span<const HiringRow> RowsOf(int32_t personality) {
    switch (personality) {
        case 1:
            return kCharacter1;
        case 2:
            return kCharacter2;
        case 3:
            return kCharacter3;
        default:
            return {};
    }
}

}  // namespace

void HireAndTeach(int s, int64_t income, int64_t pay) {
    TGos& g = mGos[s];
    if (AIDanger && !AIDominant) {
        // A state in danger arms itself and keeps its scientists for defence.
        const bool arm = AliveShare() < 0.1L || Chance(0.1L) || g.Money / 2.0L > income - pay;
        HirePeople(s, g.Money, arm ? 0.5 : 0.01, 0.001);
        AllocateScientists(s, {5, 20, 40, 60, 90, 100});
        return;
    }
    for (const HiringRow& row : RowsOf(g.Personality)) {
        if (Year < row.firstYear || Year > row.lastYear) continue;
        double soldierShare = row.soldierShare;
        if (row.calmBelowAttacks > 0) soldierShare = AISafe && g.TimesAttacked < row.calmBelowAttacks ? 0 : 0.2;
        HirePeople(s, g.Money, soldierShare, row.scientistShare);
        AllocateScientists(s, row.thresholds);
        return;
    }
}

}  // namespace mv
