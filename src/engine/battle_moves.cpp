// One side's move in a round: the choice of a tactic and what it does.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/battle_common.h"
#include "engine/battles.h"
#include "engine/game_host.h"
#include "engine/state_helpers.h"
#include "engine/tactics.h"
#include "support/numeric.h"
#include "support/text/format.h"
#include "support/text/language_file.h"

namespace mv {

namespace {

// Extended kill counts from odd science values (a zero strength, say) stay in
// range: too many to count wipes the army out, none at all still kills one.
int64_t RoundKills(Extended x) {
    // A NaN (0/0) kills none here and ApplyTactic then raises it to one; an infinite count from a
    // zero divisor caps at the 32-bit maximum, which wipes the army out.
    if (std::isnan(x)) return 0;
    if (x >= static_cast<Extended>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return Round(x);
}

uint8_t MoraleWithin(Extended x) { return static_cast<uint8_t>(std::clamp<int64_t>(Round(x), 0, 100)); }

}  // namespace

int ChooseTactic(int s, int o, int c, int u) {
    const TMarvolt& commander = mMarvolt[c];
    const TFront& front = mGos[s].Front[o];
    // Outnumbered means below two thirds of the other army: 60 against 100 is, since 100 / 1.5 is
    // about 66.7.
    const bool outnumbered = static_cast<Extended>(SoldiersAt(s, o)) < static_cast<Extended>(SoldiersAt(o, s)) / 1.5L;
    int best = 0;
    double bestScore = 0.0;
    for (int t = 1; t <= TacticCount; ++t) {
        const TTactic& tactic = Tactics[t];
        // A tactic is open only when the commander's skill and morale and the side's battle morale
        // each reach its minimum.
        if (tactic.MinSkill > commander.Skill || tactic.MinMorale > commander.Morale ||
            tactic.MinBattleMorale > mGos[s].BattleMorale) {
            continue;
        }
        double score = 0.0;
        for (int k = 1; k <= KindCount; ++k) {
            // Each kind adds one on top of its weighted damage, so an open tactic with zero
            // coefficients still scores KindCount and can be chosen.
            score += static_cast<double>(front.Soldiers[k]) * TacticCoef[t][u][k][kDamageFactor] + 1;
        }
        if (outnumbered && (t == 6 || t == 7)) score *= 1000;
        if (score >= bestScore) {  // ties go to the later tactic
            best = t;
            bestScore = score;
        }
    }
    // With no open tactic, or only negative scores, the result is 0, which the caller takes as
    // standing still for this move.
    if (best == 0) Host().ShowMessage(GetText(3314, ""));
    return best;
}

OneBasedArray<int32_t, kMaxKinds> KillsByKind(const TFront& front, int64_t kills) {
    // Whole turns first: after `turns` of them kind k has lost min(n_k, turns).
    OneBasedArray<int64_t, kMaxKinds> present{};
    int64_t most = 0;
    for (int k = 1; k <= KindCount; ++k) {
        present[k] = std::max<int64_t>(0, front.Soldiers[k]);
        most = std::max(most, present[k]);
    }
    auto fallenAfter = [&](int64_t turns) {
        int64_t fallen = 0;
        for (int k = 1; k <= KindCount; ++k) fallen += std::min(present[k], turns);
        return fallen;
    };
    int64_t low = 0;  // the most whole turns that do not exceed `kills`
    int64_t high = most;
    while (low < high) {
        // Rounding mid up keeps low advancing so the search ends; it is valid because fallenAfter
        // never falls as turns grow.
        const int64_t mid = low + (high - low + 1) / 2;
        if (fallenAfter(mid) <= kills) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    OneBasedArray<int32_t, kMaxKinds> killed{};
    // Example: fronts of 5, 1 and 3 with 6 kills give T = 2 (5 fallen, while 3 turns would fell
    // 7); the one left over goes to kind 1, the first still above 2, so 3, 1 and 2 fall. Negative
    // kills fell none.
    int64_t rest = std::max<int64_t>(0, kills) - fallenAfter(low);
    for (int k = 1; k <= KindCount; ++k) {
        killed[k] = static_cast<int32_t>(std::min(present[k], low));
        if (rest > 0 && present[k] > low) {  // the last, unfinished turn
            ++killed[k];
            --rest;
        }
    }
    return killed;
}

TacticOutcome ApplyTactic(int s, int o, int t, int u) {
    TGos& side = mGos[s];
    TGos& other = mGos[o];
    const TFront& ownFront = side.Front[o];
    TFront& enemyFront = other.Front[s];

    // A prepared defence halves the damage, own military training scales it up and the defender's
    // scales the kills down: 200 soldiers at factor 0.5, training 100 against 50, give damage 100
    // and 2 kills.
    const Extended prepared = enemyFront.PreparedDefence ? 2 : 1;
    const Extended strength = side.Science[kMilitaryTraining].Value;
    Extended damage = 0;
    int64_t gain = 0;
    int64_t loss = 0;
    for (int k = 1; k <= KindCount; ++k) {
        const Extended n = ownFront.Soldiers[k];
        const TCoefTriple& coef = TacticCoef[t][u][k];
        damage += n * coef[kDamageFactor] * strength / 100 / prepared;
        gain += Round(n * coef[kOwnMoraleGain]);
        loss += Round(n * coef[kEnemyMoraleLoss]);
    }
    int64_t kills = RoundKills(damage / static_cast<Extended>(other.Science[kMilitaryTraining].Value));
    if (kills == 0) kills = 1;
    const int64_t army = SoldiersAt(o, s);
    const bool told = BattleIsTold();

    TacticOutcome outcome;
    // A wipe-out empties the front at once and sends its real commander, never the temporary one,
    // to rest with Relieved set, which the fight uses to strike him out of the year; morale is
    // left as it was.
    if (kills >= army) {
        if (told) BattleMessage(MessageColour::Red, Format(GetText(3315, ""), {other.Name.utf8()}));
        const int beaten = enemyFront.Marvolt;
        if (beaten != 0 && beaten != kTempDefender) {
            mMarvolt[beaten].Front = 0;
            mMarvolt[beaten].Mode = kModeRest;
            enemyFront.Marvolt = 0;
            outcome.Relieved = true;
        }
        outcome.Over = true;
        other.Soldiers = SaturateToI32(int64_t{other.Soldiers} - army);
        for (int k = 1; k <= KindCount; ++k) enemyFront.Soldiers[k] = 0;
        return outcome;
    }

    const OneBasedArray<int32_t, kMaxKinds> killed = KillsByKind(enemyFront, kills);
    for (int k = 1; k <= KindCount; ++k) enemyFront.Soldiers[k] -= killed[k];
    other.Soldiers = SaturateToI32(int64_t{other.Soldiers} - std::max<int64_t>(0, kills));

    // The acting side still has soldiers (it was not wiped out) and so has the
    // other (the kills fell short); the checks only keep a broken record harmless.
    const Extended ownArmy = static_cast<Extended>(SoldiersAt(s, o));
    const Extended otherArmy = static_cast<Extended>(SoldiersAt(o, s));
    // The shift is spread over the army: morale 50, gain 100 and 200 soldiers give 50 + 100/200 =
    // 50.5 before rounding and clamping to 0..100.
    if (ownArmy > 0) side.BattleMorale = MoraleWithin((side.BattleMorale * ownArmy + gain) / ownArmy);
    if (otherArmy > 0) other.BattleMorale = MoraleWithin((other.BattleMorale * otherArmy - loss) / otherArmy);

    if (told) {
        std::string line = GetText(3316, "");
        for (int k = 1; k <= KindCount; ++k) {
            line += KindNames[k].utf8() + ": " + std::to_string(killed[k]) + ", ";
        }
        BattleMessage(MessageColour::Red, line);
    }
    return outcome;
}

std::string BattleStatusLine(int a, int d) {
    auto armyList = [](int s, int o) {
        std::string list = StateName(s) + ": ";
        for (int k = 1; k <= KindCount; ++k) {
            list += KindNames[k].utf8() + ": " + std::to_string(mGos[s].Front[o].Soldiers[k]) + ", ";
        }
        return list;
    };
    // The chart fields always carry three kinds, whatever the tactics file says.
    auto chartFields = [](int s, int o) {
        std::string fields;
        // These eight fields after the text make the nine-field line that ParseBattleLine reads as
        // a round's status.
        for (int k = 1; k <= 3; ++k) fields.append("~").append(std::to_string(mGos[s].Front[o].Soldiers[k]));
        return fields.append("~").append(std::to_string(mGos[s].BattleMorale));
    };
    const std::string moraleLabel = GetText(3317, "");
    // ParseBattleLine keeps only what stands before the first "~" as the line's text, so the chart
    // numbers stay out of it.
    return std::string("\n").append(armyList(a, d)) + moraleLabel + std::to_string(mGos[a].BattleMorale) + "%\n" +
           armyList(d, a) + moraleLabel + std::to_string(mGos[d].BattleMorale) + "%\n" + chartFields(a, d) +
           chartFields(d, a);
}

}  // namespace mv
