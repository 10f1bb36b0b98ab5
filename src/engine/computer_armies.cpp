/*
 * Deploys a computer state's army. DeployArmies empties every front into the free reserve and
 * deals the reserve out again by the plan and the global AI flags. It then takes every commander
 * off his front and places commanders on the threat, the target and home, in that order. Each pick
 * considers only commanders still without a front, so an earlier placement removes that commander
 * from later picks. CheckGameData runs around the stripping steps, and diagnostics report
 * commanders without soldiers and soldiers left free. SettleIdleCommanders decides what commanders
 * left without a front do.
 */
#include "engine/computer_armies.h"

#include "engine/computer_players.h"
#include "engine/consistency_check.h"
#include "engine/fronts.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/new_game.h"
#include "engine/random.h"
#include "engine/state_helpers.h"
#include "engine/tactics.h"
#include "support/exact_power.h"
#include "support/numeric.h"
#include "support/text/format.h"

namespace mv {

int UsableTacticCount(int c) {
    const TMarvolt& m = mMarvolt[c];
    int count = 0;
    for (int t = 1; t <= TacticCount; ++t) {
        const TTactic& tactic = Tactics[t];
        // A tactic can count twice, so a commander meeting every requirement scores 2 *
        // TacticCount.
        if (tactic.MinSkill <= m.Skill && tactic.MinMorale <= m.Morale) ++count;
        if (tactic.MinSkill <= m.Skill && tactic.MinBattleMorale <= m.Morale) ++count;
    }
    return count;
}

namespace {

// The free commander of s with the greatest score above `floor`; the lowest slot wins ties.
template <typename Score>
int PickBest(int s, Extended floor, Score score) {
    int best = 0;
    // A score must strictly exceed the floor: with floor 0, a commander scoring exactly 0 is never
    // picked.
    Extended bestScore = floor;
    for (int c = 1; c <= kMarvoltSlots; ++c) {
        const TMarvolt& m = mMarvolt[c];
        // Only s's commanders without a front are candidates; Place gives a chosen one a front,
        // which excludes him from the next pick.
        if (m.Owner != s || m.Front != 0) continue;
        const Extended value = score(m, UsableTacticCount(c));
        if (value > bestScore) {
            bestScore = value;
            best = c;
        }
    }
    return best;
}

}  // namespace

int PickAttacker(int s) {
    return PickBest(s, 0, [](const TMarvolt& m, int tactics) {
        // Example: 4 tactics, speed 60, age 30 and morale 50 score 4 + 3 + 1 + 5 = 13.
        return tactics + m.Speed / 20.0L + m.Age / 30.0L + m.Morale / 10.0L;
    });
}

int PickMarvolt(int s) {
    return PickBest(s, 0, [](const TMarvolt& m, int tactics) {
        // Weighs speed four times as much as PickAttacker and age a little less.
        return tactics + m.Speed / 5.0L + m.Age / 40.0L + m.Morale / 10.0L;
    });
}

int PickWeakest(int s) {
    // The floor is -100 because this score is usually negative: age 30, speed 80 and 4 tactics
    // give -10 - 4 = -14.
    return PickBest(s, -100, [](const TMarvolt& m, int tactics) { return (m.Age - m.Speed) / 5.0L - tactics; });
}

void CheckIdleFronts(int s, const std::string& label) {
    for (int j = 1; j <= StateCount; ++j) {
        // Every front 1..StateCount is checked, the home front included.
        if (mGos[s].Front[j].Marvolt != 0 && SoldiersAt(s, j) == 0) {
            Host().ShowDiagnostic(Format("Нету у меня войск %s", {label}));
        }
    }
}

namespace {

// Front 0 stands for "no such neighbour": what would go there stays home.
int FrontOrHome(int s, int j) { return j == 0 ? s : j; }

// Front 0 sends the soldiers to s's own front instead.
void DealTo(int s, int j, int32_t extra) { DistributeFront(s, FrontOrHome(s, j), extra); }

void AllTo(int s, int j) { DealTo(s, j, mGos[s].FreeSoldiers); }

// The fraction is taken of FreeSoldiers at the time of the call and truncated: 0.9 of 1005 is 904.
void PartTo(int s, int j, Extended part) { DealTo(s, j, static_cast<int32_t>(Trunc(part * mGos[s].FreeSoldiers))); }

void EmptyFront(int s, int j) {
    TGos& g = mGos[s];
    for (int k = 1; k <= KindCount; ++k) {
        g.FreeSoldiers += g.Front[j].Soldiers[k];
        g.Front[j].Soldiers[k] = 0;
    }
}

// Army pay grows as soldiers to the power 1.8, truncated: 100 soldiers cost 3981.
int64_t SoldierPay(int64_t soldiers) { return PowerTrunc(static_cast<double>(soldiers), 1.8); }

void DealSoldiers(int s, const ArmyPlan& plan) {
    const TGos& g = mGos[s];
    const Extended income = plan.income;
    const int64_t armyPay = SoldierPay(g.Soldiers);
    // In danger but not dominant, everything goes to the threat when income is under 1.3 times
    // pay1 or the personality is 3. Otherwise 90% goes to the target first and the rest to the
    // threat.
    if (AIDanger && !AIDominant) {
        if (income / plan.pay1 < 1.3L || g.Personality == 3) {
            AllTo(s, plan.threat);
        } else {
            PartTo(s, plan.target, 0.9L);
            AllTo(s, plan.threat);
        }
    } else if (AIDanger) {
        // In danger and dominant, only personalities 1 and 2, whose army pay exceeds half the
        // income, may split half to the threat, and then only 60% of the time.
        if (income / 2 < armyPay && (g.Personality == 1 || g.Personality == 2) && Chance(0.6L)) {
            PartTo(s, plan.threat, 0.5L);
            AllTo(s, plan.target);
        } else {
            AllTo(s, plan.target);
        }
    } else if (AIBiggerNeighbour) {
        // Example: personality 1 and income 9000 compare 3000 with the army pay. A dearer army
        // goes to the threat, otherwise it stays home.
        AllTo(s, income / (g.Personality + 2) < armyPay ? plan.threat : s);
    } else if (!AIDominant) {
        // Crowded means more than 1.5 people per square of territory, or personality 3.
        const bool crowded = static_cast<Extended>(Population(s)) / g.Territory > 1.5L || g.Personality == 3;
        const bool strong = income / (2 * g.Personality) < armyPay || g.Soldiers > g.Territory / 10.0L;
        AllTo(s, crowded && strong ? plan.target : s);
    } else if (income / 1.5L > armyPay && g.Territory / 2.0L > g.Soldiers && Chance(0.8L)) {
        AllTo(s, s);
    } else if (g.Personality == 2 || g.Personality == 3) {
        PartTo(s, plan.threat, 0.9L);
        AllTo(s, s);
    } else {
        PartTo(s, plan.target, 0.7L);
        AllTo(s, s);
    }
}

void Place(int s, int c, int front, uint8_t mode) {
    // When no commander was found, the front stays without one.
    if (c == 0) return;
    mMarvolt[c].Mode = mode;
    mMarvolt[c].Front = static_cast<uint8_t>(front);
    mGos[s].Front[front].Marvolt = static_cast<uint8_t>(c);
}

void RecallCommanders(int s) {
    // Front links are cleared before the commanders' own fields, and every commander of s is set
    // to rest.
    CheckGameData("Перед снятием марволтов с фронтов");
    for (int j = 1; j <= StateCount; ++j) mGos[s].Front[j].Marvolt = 0;
    for (int c = 1; c <= kMarvoltSlots; ++c) {
        if (mMarvolt[c].Owner != s) continue;
        mMarvolt[c].Front = 0;
        mMarvolt[c].Mode = kModeRest;
    }
    CheckGameData("Уже сняли марволтов с фронтов");
}

// A threat that the field income could easily pay an army against is faced
// by the weakest commander in danger, and otherwise not at all; a costly one
// by the best attacker.
void PlaceOnThreat(int s, const ArmyPlan& plan) {
    const int t = plan.threat;
    // Without a threat, or with no soldiers on its front, nobody is placed there.
    if (t == 0 || SoldiersAt(s, t) <= 0) return;
    // A sixth of the income above that front's pay marks the threat as cheap to face.
    if (static_cast<Extended>(plan.income) / 6 > SoldierPay(SoldiersAt(s, t))) {
        if (AIDanger) {
            Place(s, PickWeakest(s), t, kModeAttack);
            return;
        }
        EmptyFront(s, t);
        // Out of danger, the cheap threat's soldiers go to the target if it already has soldiers,
        // else home.
        AllTo(s, plan.target != 0 && SoldiersAt(s, plan.target) > 0 ? plan.target : s);
        return;
    }
    Place(s, PickAttacker(s), t, kModeAttack);
}

void PlaceOnTarget(int s, const ArmyPlan& plan) {
    const int g = plan.target;
    // If the target is the threat and someone already stands there, nothing more is done. When the
    // threat pick found no one, the target pick may still fill the front.
    if (g == 0 || (g == plan.threat && mGos[s].Front[g].Marvolt != 0)) return;
    // Needs more than a twentieth of the target's territory plus one: territory 400 needs more
    // than 21 soldiers.
    if (SoldiersAt(s, g) > mGos[g].Territory / 20.0L + 1) {
        Place(s, PickMarvolt(s), g, kModeAttack);
        return;
    }
    EmptyFront(s, g);
    // An army too small for the target is pulled back home.
    AllTo(s, s);
}

void PlaceAtHome(int s, const ArmyPlan& plan) {
    const TGos& g = mGos[s];
    const int64_t home = SoldiersAt(s, s);
    // Home gets a defender when its pay exceeds income / (personality + 3), when it outnumbers the
    // population-growth share, or when there are more than five commanders and any soldiers at
    // home.
    if (static_cast<Extended>(plan.income) / (g.Personality + 3) < SoldierPay(home) ||
        home > static_cast<Extended>(Population(s)) * g.Science[kPopulationGrowth].Value / 100 ||
        (g.MarvoltCount > 5 && home > 0)) {
        Place(s, PickMarvolt(s), s, kModeDefend);
    }
}

}  // namespace

void DeployArmies(int s, const ArmyPlan& plan) {
    TGos& g = mGos[s];
    CheckGameData("До снятия солдат с фронтов");
    // Emptying every front first lets DealSoldiers start from the whole army in the reserve.
    for (int j = 1; j <= StateCount; ++j) EmptyFront(s, j);
    CheckGameData("После снятия солдат с фронтов");
    DealSoldiers(s, plan);
    RecallCommanders(s);
    PlaceOnThreat(s, plan);
    PlaceOnTarget(s, plan);
    PlaceAtHome(s, plan);
    CheckIdleFronts(s, "В конце проверим марволтов без войск");
    if (g.FreeSoldiers > 0) Host().ShowDiagnostic("Незанятые солдаты у гос-ва:" + g.Name.utf8());
}

void SettleIdleCommanders(int s) {
    TGos& g = mGos[s];
    for (int c = 1; c <= kMarvoltSlots; ++c) {
        TMarvolt& m = mMarvolt[c];
        if (m.Owner != s || m.Front != 0) continue;
        // An old, weak commander leaves service only while s has at least NeighbourCount + 2
        // commanders and only up to year 90; MarvoltCount drops with him.
        if (m.Age >= 55 && m.Morale + m.Skill + m.Speed <= 200 && g.MarvoltCount >= g.NeighbourCount + 2 &&
            Year <= 90) {
            --g.MarvoltCount;
            ResetMarvolt(c);
        } else if (m.Skill < 30) {
            m.Mode = kModeTrain;
        } else if (Random(17) + 80 > m.Morale) {
            m.Mode = kModeRest;
        } else {
            m.Mode = m.Skill < 100 ? kModeTrain : kModeRest;
        }
    }
}

}  // namespace mv
