/*
 * Runs the money and population steps of a computer state's turn. It moves scientists into farming
 * under threat, sows and sells the grain store, buys a commander in an emergency, and decides
 * whether to save for a commander or buy one now. The global AI flags set for the turn steer each
 * decision. Saving works by SaveOrBuyPlanned zeroing Money and returning the held sum to its
 * caller. The SavingMoney flag carries the decision to the next call.
 */
#include "engine/computer_economy.h"

#include "engine/computer_players.h"
#include "engine/computer_purchases.h"
#include "engine/game_data.h"
#include "engine/state_helpers.h"
#include "support/exact_power.h"
#include "support/numeric.h"

namespace mv {

void SendScientistsToFields(int s) {
    TGos& g = mGos[s];
    // Only a state with less territory than FairShare moves scientists.
    if (!(g.Territory < FairShare())) return;
    const Extended fieldValue =
        static_cast<Extended>(g.Science[kAgrarianLevel].Value) * g.Science[kFinancialLevel].Value;
    for (int round = 0; round < 10; ++round) {
        // Up to ten rounds, each checking again for danger, a bigger neighbour, and scientists
        // costing (count^1.6) more than half the sowable fields' value.
        if (!(AIDanger && AIBiggerNeighbour && PowerTrunc(g.Scientists, 1.6) > SowableFields(s) * fieldValue / 2))
            return;
        // Every science gives up all its scientists to the free pool first, so each round strips
        // every science.
        for (TScience& science : g.Science) {
            g.FreeScientists += science.Scientists;
            science.Scientists = 0;
        }
        // A tenth become peasants: of 1000 free, 100 move and 900 stay as scientists.
        const int32_t n = g.FreeScientists / 10;
        g.FreeScientists -= n;
        g.Scientists = g.FreeScientists;
        g.Peasants += n;
    }
}

void FarmAndSell(int s) {
    TGos& g = mGos[s];
    const int32_t n = SowableFields(s);
    g.FieldsSown = static_cast<uint16_t>(g.FieldsSown + n);
    // Seed grain for the sown fields, times the agrarian level, leaves the store before the rest
    // is sold.
    g.Grain -= static_cast<int32_t>(Trunc(static_cast<Extended>(n) * g.Science[kAgrarianLevel].Value));
    const int64_t sale = Round(static_cast<Extended>(g.Grain) * g.Science[kFinancialLevel].Value);
    // Saturation keeps Money within 32 bits after a large sale.
    g.Money = SaturateToI32(int64_t{g.Money} + sale);
    g.Grain = 0;
}

void BuyUrgently(int s) {
    const TGos& g = mGos[s];
    if (g.MarvoltCount >= 3) return;
    int menacing = 0;
    for (int j = 1; j <= StateCount; ++j) {
        // A neighbour menaces when its trust is below 50 or StrengthRatio(j, s) exceeds 1.2.
        if (IsNeighbour(s, j) && (g.Attitude[j].Trust < 50 || StrengthRatio(j, s) > 1.2L)) ++menacing;
    }
    // With fewer than three commanders, one more is bought when the commanders are fewer than the
    // menacing neighbours.
    if (g.MarvoltCount < menacing) AIBuyMarvolt(s, true);
}

namespace {

int32_t HoldMoney(TGos& g) {
    const int32_t held = g.Money;
    g.Money = 0;
    return held;
}

bool StartsSaving(int s, int64_t income, int64_t pay) {
    const TGos& g = mGos[s];
    return Year >= 2 && g.MarvoltCount < g.NeighbourCount + 2 && g.MarvoltCount < 10 && Year < 85 && !AIDanger &&
           g.SavingMoney == 0 && (Chance(0.1L) || pay < income / 1.5L) &&
           (Year > 20 || (g.MarvoltCount <= g.Personality && Chance(0.5L))) &&
           income / 4.0L < PowerTrunc(g.Scientists, 1.6);
}

bool KeepsSaving(int s) {
    const TGos& g = mGos[s];
    if (AIDanger || AIBiggerNeighbour || g.SavingMoney != 1) return false;
    // Half the time, saving continues while a commander of these qualities still costs more than
    // the money.
    if (Chance(0.5L) && MarvoltPrice(20, 1, 4, static_cast<int>(Trunc(Year / 2.0L + 5))) > g.Money) return true;
    return Chance(0.5L) && g.Territory > g.Peasants && Year > 20;
}

// With four commanders or more, another is bought only after year 20 and
// only when money is plenty.
bool CanAffordAnother(const TGos& g, int64_t income) {
    // Below four commanders there is no extra money condition.
    if (g.MarvoltCount < 4) return true;
    if (Year <= 20) return false;
    return g.Money > income || (Year >= 1 && Year <= 40 && MarvoltPrice(40, 1, 2, 100) < g.Money) ||
           (Year >= 40 && Year <= 60 && MarvoltPrice(30, 1, 2, 100) < g.Money) ||
           MarvoltPrice(25, 1, 3, 60) < g.Money || Chance(0.01L);
}

bool PlansPurchase(int s, int64_t income) {
    const TGos& g = mGos[s];
    return MarvoltPrice(30, 1, 4, 1) < g.Money &&
           (Year > 20 || (g.MarvoltCount < g.Personality && Chance(0.5L)) || g.SavingMoney == 1) &&
           CanAffordAnother(g, income);
}

}  // namespace

int32_t SaveOrBuyPlanned(int s, int64_t income, int64_t pay) {
    TGos& g = mGos[s];
    if (StartsSaving(s, income, pay)) {
        g.SavingMoney = 1;
        return HoldMoney(g);
    }
    if (KeepsSaving(s)) return HoldMoney(g);
    // Buys only when not in danger and below both NeighbourCount + 2 and ten commanders.
    if (PlansPurchase(s, income) && !AIDanger && g.MarvoltCount < g.NeighbourCount + 2 && g.MarvoltCount < 10) {
        AIBuyMarvolt(s, false);
    }
    // Any call that neither starts nor continues saving clears the flag, so saving ends with a
    // purchase or a changed situation.
    g.SavingMoney = 0;
    return 0;
}

}  // namespace mv
