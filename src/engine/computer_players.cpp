/*
 * Plays the computer's year for every state. ComputerTurn walks states 1..StateCount and updates
 * each one's trust and grudges, whoever plays it. Then, for each state the computer plays,
 * PlayState runs a fixed sequence. JudgeSituation first sets the shared AIDanger, AISafe,
 * AIDominant and AIBiggerNeighbour flags, which the later farming, buying, hiring and teaching
 * steps read. Money held back for a planned commander is returned after hiring. FindThreat and
 * FindTarget then choose the neighbours handed to army deployment.
 */
#include "engine/computer_players.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/computer_armies.h"
#include "engine/computer_economy.h"
#include "engine/computer_hiring.h"
#include "engine/consistency_check.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/random.h"
#include "engine/state_helpers.h"
#include "support/exact_power.h"

namespace mv {

// Overwritten by JudgeSituation for each state in turn, so they describe only the state currently
// being played.
uint8_t AIDanger;
uint8_t AISafe;
uint8_t AIDominant;
uint8_t AIBiggerNeighbour;

// Territory times 1 + density/2, with density capped at 2, so the result lies between the
// territory and twice it; for example, 100 squares with 300 people give density 2 and strength
// 200. A state without land is worth 0.
double StateStrength(int s) {
    const TGos& g = mGos[s];
    if (g.Territory == 0) return 0;
    double density = static_cast<double>(static_cast<Extended>(Population(s)) / g.Territory);
    if (density > 2) density = 2;
    return static_cast<double>(g.Territory * (1 + static_cast<Extended>(density) / 2));
}

double StrengthRatio(int a, int b) { return StateStrength(a) / StateStrength(b); }

bool IsNeighbour(int s, int j) { return mGos[s].Front[j].Border != 0; }

Extended AliveShare() { return static_cast<Extended>(AliveCount) / StateCount; }

// For example, MapSize 40 with 8 living states gives 1600 / 8 = 200 squares each.
Extended FairShare() { return static_cast<Extended>(MapSize) * MapSize / AliveCount; }

int64_t YearIncome(int s) {
    const TGos& g = mGos[s];
    return Trunc(static_cast<Extended>(g.FieldsSown) * g.Science[kAgrarianLevel].Value *
                 g.Science[kFinancialLevel].Value);
}

// The exponents make costs grow faster than headcount: 10 scientists cost more than ten times what
// one costs.
int64_t Salaries(int s) { return PowerTrunc(mGos[s].Scientists, 1.6) + PowerTrunc(mGos[s].Soldiers, 1.8); }

bool Chance(Extended p) { return RandomReal() < p; }

namespace {

// Trust stays within 0..100; at 95 or above it saturates at 100 rather than overflowing the byte.
void RiseBy5(uint8_t& trust) { trust = trust >= 95 ? 100 : static_cast<uint8_t>(trust + 5); }
void FallBy2(uint8_t& trust) { trust = trust <= 2 ? 0 : static_cast<uint8_t>(trust - 2); }

// Grudges fade; trust is eaten by grudges, grows toward weaker or distant
// states that bear no grudge, and shrinks toward much stronger neighbours.
void UpdateAttitudes(int s) {
    // The grudge decays by one before it is cubed against trust, so a grudge of 3 costs 2³ = 8
    // trust this year, and a grudge of 1 costs nothing.
    TGos& g = mGos[s];
    for (int j = 1; j <= StateCount; ++j) {
        if (g.Attitude[j].Grudge > 0) --g.Attitude[j].Grudge;
    }
    for (int j = 1; j <= StateCount; ++j) {
        if (mGos[j].Alive == 0) continue;
        TAttitude& a = g.Attitude[j];
        a.Trust = static_cast<uint8_t>(std::max<int64_t>(0, a.Trust - PowerTrunc(a.Grudge, 3)));
        // Any living non-neighbour gains 5 trust a year, unconditionally.
        if (!IsNeighbour(s, j)) {
            RiseBy5(a.Trust);
            continue;
        }
        const Extended ratio = StrengthRatio(j, s);
        // Only a grudge-free pair gains trust; a neighbour weaker than 0.7 gains +10 in total, one
        // up to 1.01 gains +5.
        if (a.Grudge == 0 && mGos[j].Attitude[s].Grudge == 0) {
            if (ratio < 0.7L) RiseBy5(a.Trust);
            if (ratio < 1.01L) RiseBy5(a.Trust);
        }
        // Losses stack: ratio 1.7 passes 1.2 and 1.6, so trust falls by 4.
        for (Extended limit : {1.2L, 1.6L, 1.8L}) {
            if (ratio > limit) FallBy2(a.Trust);
        }
    }
}

struct DangerLimits {
    Extended danger;
    Extended unsafe;
};

// The bolder the character, the stronger a neighbour must be to frighten it.
DangerLimits LimitsOf(int32_t personality) {
    switch (personality) {
        case 2:
            return {1.25L, 1.18L};
        case 3:
            return {1.2L, 1.15L};
        default:
            return {1.3L, 1.2L};
    }
}

// Danger and safety are judged on strength ratios; dominance and the bigger-neighbour flag are
// judged on bare territory.
void JudgeSituation(int s) {
    const TGos& g = mGos[s];
    const DangerLimits limits = LimitsOf(g.Personality);
    const bool belowFairShare = g.Territory < FairShare();
    AIDanger = 0;
    AISafe = 1;
    for (int j = 1; j <= StateCount; ++j) {
        if (!IsNeighbour(s, j)) continue;
        const Extended ratio = StrengthRatio(j, s);
        if (ratio > limits.danger) AIDanger = 1;
        if (ratio > limits.unsafe) AISafe = 0;
    }
    // Early on, a state below its fair share is never safe, and being attacked at all also puts it
    // in danger.
    if (Year < 30 && belowFairShare && g.TimesAttacked > 0) {
        AIDanger = 1;
        AISafe = 0;
    }
    if (Year < 30 && belowFairShare) AISafe = 0;
    // Once fewer than a fifth of the states live, every state counts as in danger.
    if (AliveShare() < 0.2L) {
        AIDanger = 1;
        AISafe = 0;
    }
    AIDominant = 1;
    AIBiggerNeighbour = 0;
    for (int j = 1; j <= StateCount; ++j) {
        if (!IsNeighbour(s, j)) continue;
        const Extended theirs = mGos[j].Territory;
        if (theirs / 1.1L > g.Territory) AIBiggerNeighbour = 1;
        // Dominance needs at least 1.1 times each neighbour's land: own 100 against a neighbour's
        // 95 gives 104.5 > 100, so not dominant. Without neighbours it needs only the fair share.
        if (1.1L * theirs > g.Territory || belowFairShare) AIDominant = 0;
    }
}

// The neighbour to fear most: strong, distrusted, with few other borders to
// watch, and a destroyer of states before. 0 without neighbours.
int FindThreat(int s) {
    const TGos& g = mGos[s];
    int threat = 0;
    Extended best = 0;
    for (int j = 1; j <= StateCount; ++j) {
        if (!IsNeighbour(s, j)) continue;
        // For example, ratio 1.5, trust 50, 20 open borders and one state destroyed give 1.5 / 1.5
        // / 2 × 2 = 1.0. Best starts at 0, so a zero score never wins.
        const Extended score = StrengthRatio(j, s) / (static_cast<Extended>(g.Attitude[j].Trust) / 100 + 1) /
                               (static_cast<Extended>(OpenBorderCount(j)) / 20 + 1) * (mGos[j].Destroyed + 1);
        if (score > best) {
            best = score;
            threat = j;
        }
    }
    return threat;
}

// Early on, now and then, the least attacked neighbours tempt.
int TargetLeastAttacked(int s) {
    int target = 0;
    // Starts from the state's own attack count. Each neighbour attacked no more often wins with
    // 70% chance and lowers the bar, so the result is random and may be 0.
    int32_t best = mGos[s].TimesAttacked;
    for (int j = 1; j <= StateCount; ++j) {
        if (!IsNeighbour(s, j) || mGos[j].TimesAttacked > best) continue;
        if (Chance(0.7L)) {
            best = mGos[j].TimesAttacked;
            target = j;
        }
    }
    return target;
}

// A distrusted neighbour, the more hated the better.
int TargetDistrusted(int s) {
    const TGos& g = mGos[s];
    int target = 0;
    int32_t best = 100;
    for (int j = 1; j <= StateCount; ++j) {
        const TAttitude& a = g.Attitude[j];
        // Only neighbours trusted below 10 per personality step qualify. The lowest trust minus
        // grudge squared wins, and on ties a later state wins.
        if (!IsNeighbour(s, j) || a.Trust >= 10 * g.Personality) continue;
        // The square of the grudge is kept in a signed 16-bit number by the rule.
        const int32_t v = a.Trust - static_cast<int16_t>(a.Grudge * a.Grudge);
        if (v <= best) {
            best = v;
            target = j;
        }
    }
    return target;
}

// A small neighbour with few borders of its own, hated and distrusted; with
// `smallOnly` only neighbours under half the state's size count.
int TargetBySize(int s, bool smallOnly) {
    const TGos& g = mGos[s];
    int target = 0;
    Extended best = 200000;
    for (int j = 1; j <= StateCount; ++j) {
        if (!IsNeighbour(s, j)) continue;
        if (smallOnly && !(mGos[j].Territory < static_cast<Extended>(g.Territory) / 2)) continue;
        const TAttitude& a = g.Attitude[j];
        // Smallest value wins. For example, 3 open borders, 50 squares, no grudge and trust 100
        // give 1.1 × 50 / 2 × 1.5 = 41.25. Values above 200000 are never chosen.
        const Extended v = (static_cast<Extended>(OpenBorderCount(j)) / 30 + 1) * mGos[j].Territory / (a.Grudge + 2) *
                           (static_cast<Extended>(a.Trust) / 200 + 1);
        if (v <= best) {
            best = v;
            target = j;
        }
    }
    return target;
}

// A thinly peopled neighbour: more land per head is a richer prize.
int TargetThinlyPeopled(int s) {
    const TGos& g = mGos[s];
    int target = 0;
    Extended best = 0;
    for (int j = 1; j <= StateCount; ++j) {
        if (!IsNeighbour(s, j)) continue;
        const Extended people = static_cast<Extended>(Population(j));
        const Extended land = mGos[j].Territory;
        // Only neighbours under 1.4 people per square qualify. The highest land per head wins,
        // raised by grudge and lowered by trust.
        if (!(people / land < 1.4L)) continue;
        const TAttitude& a = g.Attitude[j];
        // Land without people is the richest prize of all (and has no ratio).
        const Extended v = people == 0 ? std::numeric_limits<Extended>::infinity()
                                       : land / people / (static_cast<Extended>(a.Trust) / 200 + 1) * (a.Grudge + 2);
        if (v > best) {
            best = v;
            target = j;
        }
    }
    return target;
}

// The neighbour to attack: the first rule that names one. 0 without neighbours.
int FindTarget(int s) {
    // The first rule that finds a neighbour decides. The least-attacked rule applies only before
    // year 35 and on a 30% draw. The distrust rule applies only while more than a fifth of the
    // states live.
    if (Year < 35 && Chance(0.3L)) {
        if (int target = TargetLeastAttacked(s)) return target;
    }
    if (AliveShare() > 0.2L) {
        if (int target = TargetDistrusted(s)) return target;
    }
    if (int target = TargetBySize(s, true)) return target;
    if (int target = TargetThinlyPeopled(s)) return target;
    return TargetBySize(s, false);
}

bool PlayedByComputer(const TGos& g) {
    if (g.Alive == 0) return false;
    // Autopilot hands a human state to the computer. A state with no human counts only while it
    // has any peasants, soldiers or scientists.
    return g.Autopilot == 1 || (g.HumanPlayer == 0 && (g.Peasants > 0 || g.Soldiers > 0 || g.Scientists > 0));
}

void PlayState(int s) {
    TGos& g = mGos[s];
    // Must come first: the later steps read the flags it sets for this state.
    JudgeSituation(s);
    SendScientistsToFields(s);
    FarmAndSell(s);
    CheckGameData("До покупки Срочно ! нового марволта");
    BuyUrgently(s);
    // Income is taken after farming and the urgent purchase, and salaries are recomputed at each
    // use because hiring changes them.
    const int64_t income = YearIncome(s);
    const int32_t held = SaveOrBuyPlanned(s, income, Salaries(s));
    CheckGameData("После покупки нового марволта");
    HireAndTeach(s, income, Salaries(s));
    // Returns the money SaveOrBuyPlanned held back so that HireAndTeach could not spend it.
    g.Money = SaturateToI32(int64_t{g.Money} + held);
    const int64_t pay1 = Salaries(s) + 1;
    const int threat = FindThreat(s);
    const int target = FindTarget(s);
    DeployArmies(s, {income, pay1, threat, target});
    SettleIdleCommanders(s);
}

}  // namespace

void ComputerTurn() {
    Host().SetProgress(ProgressBar::Computers, 0, StateCount);
    for (int s = 1; s <= StateCount; ++s) {
        const std::string name = mGos[s].Name.utf8();
        CheckGameData([&] { return "Начинает ходить " + name; });
        // Runs for every state, dead or human ones included, before the check for computer play.
        UpdateAttitudes(s);
        Host().SetProgress(ProgressBar::Computers, s, StateCount);
        if (!PlayedByComputer(mGos[s])) continue;
        PlayState(s);
        CheckGameData([&] { return "Кончает ходить " + name; });
    }
}

}  // namespace mv
