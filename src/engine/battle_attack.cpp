// One commander's attack: a fight against the army of the front he attacks,
// and when that front had its own commander, a second one against the
// defender's reserve brought onto it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/battle_common.h"
#include "engine/battles.h"
#include "engine/consistency_check.h"
#include "engine/fronts.h"
#include "engine/new_game.h"
#include "engine/state_helpers.h"
#include "engine/tactics.h"
#include "support/text/format.h"
#include "support/text/language_file.h"

namespace mv {

namespace {

constexpr int kRoundLimit = 20;

enum class FightEnd { AttackerWon, DefenderWon, Draw };

// Everything one fight needs to remember from its start.
struct TFight {
    int c = 0;                  // the attacking commander
    int a = 0;                  // his state
    int d = 0;                  // the defending state
    int z = 0;                  // the defending commander
    bool ownCommander = false;  // the front had its own commander (else the reserve came)
    int32_t attStart = 0;
    int32_t defStart = 0;
    std::string attackerName, defenderName, commanderName, defenderCommanderName;
    bool told = false;
};

void Tell(uint32_t colour, const std::string& text, const TFight& fight) {
    if (fight.told) BattleMessage(colour, text);
}

void Opening(const TFight& f) {
    if (!f.told) return;
    BattleMessage(MessageColour::Blue, GetText(3305, ""));
    BattleMessage(MessageColour::Red, GetText(3306, ""));
    BattleMessage(MessageColour::Navy, Format(GetText(3300, ""), {f.attackerName, f.defenderName}) + "~" +
                                           f.attackerName + "~" + f.defenderName);
    if (f.ownCommander) {
        BattleMessage(MessageColour::Black, Format(GetText(3301, ""), {f.defenderName, f.attackerName}));
        BattleMessage(MessageColour::Black, GetText(3302, ""));
        BattleMessage(MessageColour::Black, GetText(3303, ""));
    }
    BattleMessage(MessageColour::Blue, Format(GetText(3304, ""), {f.commanderName}));
}

// Puts the defending commander in place: the front's own, or one from the people.
void ChooseDefender(TFight& f) {
    TFront& front = mGos[f.d].Front[f.a];
    f.z = front.Marvolt;
    if (f.z != 0) {
        TMarvolt& z = mMarvolt[f.z];
        Tell(MessageColour::Blue,
             Format(GetText(3307, "Командовать войсками защиты будет+mMarvolt[z].Name"), {z.Name.utf8()}), f);
        // A defender quicker than the attacker has time to dig in.
        if (z.Mode == kModeDefend && z.Speed > mMarvolt[f.c].Speed) {
            for (int j = 1; j <= StateCount; ++j) mGos[z.Owner].Front[j].PreparedDefence = 1;
        }
        if (front.PreparedDefence) {
            Tell(MessageColour::Green,
                 GetText(3308, "Он хорошо подготовил войска к защите и теперь не позавидуешь нападающим"), f);
        }
    } else {
        f.z = kTempDefender;
        Tell(MessageColour::Red,
             GetText(3309, "У защищающейся стороны нет командира, пришлось выбрать кандидатуру из народа"), f);
        TMarvolt& z = mMarvolt[kTempDefender];
        z.Name.assignUtf8(GetText(3310, "Тарвенок"));
        z.Front = static_cast<uint8_t>(f.a);
        z.Owner = static_cast<uint8_t>(f.d);
        front.Marvolt = kTempDefender;
        Tell(MessageColour::Blue, Format(GetText(3307, ""), {z.Name.utf8()}), f);
    }
    f.defenderCommanderName = mMarvolt[f.z].Name.utf8();
}

// One side's move; a side whose commander may use no tactic stands still.
TacticOutcome Move(int s, int o, int commander, int& ownLast, int otherLast, const TFight& f) {
    const int t = ChooseTactic(s, o, commander, otherLast);
    if (t == 0) return {};
    if (f.told) BattleText(TacticTexts[t][otherLast].utf8());
    ownLast = t;
    return ApplyTactic(s, o, t, otherLast);
}

// The rounds, until an army is wiped out or the limit is reached. `rounds` counts them.
FightEnd Rounds(const TFight& f, int& rounds, bool& defenderRelieved) {
    // Each side answers the other's last tactic; the defender is taken to have
    // opened with tactic 1, and a side that stood still keeps its last one.
    int attackerLast = 1;
    int defenderLast = 1;
    for (rounds = 1;; ++rounds) {
        if (f.told) BattleMessage(MessageColour::Black, BattleStatusLine(f.a, f.d));
        Tell(MessageColour::Blue, Format(GetText(3312, "Ходит +mGos[a].Name"), {f.attackerName}), f);
        const TacticOutcome attack = Move(f.a, f.d, f.c, attackerLast, defenderLast, f);
        if (attack.Over) {
            defenderRelieved = attack.Relieved;
            return FightEnd::AttackerWon;
        }
        Tell(MessageColour::Blue, Format(GetText(3312, "Ходит +mGos[b].Name"), {f.defenderName}), f);
        const TacticOutcome reply = Move(f.d, f.a, f.z, defenderLast, attackerLast, f);
        if (!reply.Over && rounds >= kRoundLimit) {
            Tell(MessageColour::Green, Format(GetText(3313, ""), {f.attackerName, f.defenderName}), f);
            return FightEnd::Draw;
        }
        CheckGameData([&] { return "Бой затянулся между :" + f.attackerName + " и " + f.defenderName + ":"; });
        if (reply.Over) {
            LowerTrust(f.a, f.d, 4);
            CheckGameData([&] { return f.attackerName + " не смог победить " + f.defenderName + ":"; });
            return FightEnd::DefenderWon;
        }
    }
}

std::string Summary(const TFight& f, int rounds) {
    const int32_t attLeft = static_cast<int32_t>(SoldiersAt(f.a, f.d));
    const int32_t defLeft = static_cast<int32_t>(SoldiersAt(f.d, f.a));
    std::string attResult = "0.5";
    std::string defResult = "0.5";
    if (attLeft > 0 && defLeft == 0) {
        attResult = "1";
        defResult = "0";
    } else if (defLeft > 0 && attLeft == 0) {
        attResult = "0";
        defResult = "1";
    }
    std::vector<FormatArg> args{f.attackerName,      f.commanderName,  f.defenderName,      f.defenderCommanderName,
                                attResult,           defResult,        int64_t{f.attStart}, int64_t{attLeft},
                                int64_t{f.defStart}, int64_t{defLeft}, int64_t{rounds}};
    if (BattleCaptured > 0) args.emplace_back(int64_t{BattleCaptured});
    return Format(GetText(BattleCaptured > 0 ? 3323 : 3322, ""), args);
}

// The summary closes the fight's lines; its number is each addressee's own
// count of fights (the contract with the main window, see battles.h).
void TellSummary(const TFight& f, int rounds, TBattleYear& year) {
    if (!f.told) return;
    BattleMessage(MessageColour::Blue, "");
    const std::string caption = Summary(f, rounds);
    for (const int side : {f.a, f.d}) {
        if (!HumanSide(side)) continue;
        AddMessage(kBattleMessage, static_cast<uint8_t>(side), MessageColour::Blue,
                   caption + "~" + std::to_string(year.fightsTold[side]++));
    }
}

// One fight; true when the attack goes on against the reserve.
bool Fight(TFight f, TBattleYear& year) {
    TGos& defender = mGos[f.d];
    f.ownCommander = defender.Front[f.a].Marvolt != 0;
    if (!f.ownCommander) SwapHomeFront(f.d, f.a);
    CheckGameData([&] {
        return "Задолго до битвы, после престановки марволта и войск: " + f.attackerName + " на " + f.defenderName +
               ":";
    });
    f.attStart = static_cast<int32_t>(SoldiersAt(f.a, f.d));
    f.defStart = static_cast<int32_t>(SoldiersAt(f.d, f.a));
    LowerTrust(f.d, f.a, 3);
    BattleList += f.attackerName + " - " + f.defenderName + "\n";
    Opening(f);
    ChooseDefender(f);

    mGos[f.a].BattleMorale = mMarvolt[f.c].Morale;
    defender.BattleMorale = mMarvolt[f.z].Morale;
    Tell(MessageColour::Red, GetText(3311, ""), f);

    int rounds = 0;
    bool defenderRelieved = false;
    const FightEnd end = Rounds(f, rounds, defenderRelieved);
    bool goesOn = false;
    if (end == FightEnd::AttackerWon) {
        if (defenderRelieved) year.struckOut[f.z] = true;
        BattleCaptured = 0;
        if (f.ownCommander) {
            uint8_t& grudge = defender.Attitude[f.a].Grudge;
            grudge = static_cast<uint8_t>(grudge >= 2 ? grudge - 2 : 0);
            goesOn = true;
        } else {
            LowerTrust(f.d, f.a, 3);
            LowerTrust(f.a, f.d, 5);
            Conquest(f.a, f.d);
        }
    }

    for (int j = 1; j <= StateCount; ++j) defender.Front[j].PreparedDefence = 0;
    GainExperience(f.c, rounds);
    GainExperience(f.z, rounds);
    LowerMorale(mMarvolt[f.c].Morale, f.ownCommander ? 5 : 10);
    LowerMorale(mMarvolt[f.z].Morale, 5);
    if (f.z == kTempDefender) {
        ResetMarvolt(kTempDefender);
        defender.Front[f.a].Marvolt = 0;
    }
    TellSummary(f, rounds, year);
    BattleCaptured = 0;
    if (!f.ownCommander) SwapHomeFront(f.d, f.a);  // the reserve goes home
    CheckGameData([&] { return f.attackerName + " дрался с " + f.defenderName + ":"; });
    CheckFronts();
    return goesOn;
}

}  // namespace

void SwapHomeFront(int s, int j) {
    TFront& home = mGos[s].Front[s];
    TFront& front = mGos[s].Front[j];
    for (int k = 1; k <= KindCount; ++k) std::swap(home.Soldiers[k], front.Soldiers[k]);
    std::swap(home.Marvolt, front.Marvolt);
    if (home.Marvolt != 0) mMarvolt[home.Marvolt].Front = static_cast<uint8_t>(s);
    if (front.Marvolt != 0) mMarvolt[front.Marvolt].Front = static_cast<uint8_t>(j);
}

void Attack(int c, TBattleYear& year) {
    const int a = mMarvolt[c].Owner;
    const int d = mMarvolt[c].Front;
    if (d < 1 || d > StateCount || d == a) return;  // an order that names no neighbour
    // An attack without soldiers is no attack: the defender neither counts it
    // nor bears a grudge, as nothing crossed the border (the computer players
    // read both as signs of danger).
    if (SoldiersAt(a, d) <= 0) return;

    BattleAttacker = static_cast<uint8_t>(a);
    BattleDefender = static_cast<uint8_t>(d);
    TGos& defender = mGos[d];
    ++defender.TimesAttacked;
    uint8_t& grudge = defender.Attitude[a].Grudge;
    grudge = static_cast<uint8_t>(std::min(255, grudge + 2));

    TFight fight;
    fight.c = c;
    fight.a = a;
    fight.d = d;
    fight.attackerName = StateName(a);
    fight.defenderName = StateName(d);
    fight.commanderName = mMarvolt[c].Name.utf8();
    fight.told = BattleIsTold();
    // A won fight against a front's own commander leaves the front without
    // one, so the next fight is against the reserve and there is no third.
    while (Fight(fight, year)) {
    }
}

}  // namespace mv
