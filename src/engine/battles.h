#pragma once
// The yearly battle phase: every commander acts once, the fastest first. He
// ages and may die; a trainer gains skill, a resting one morale, a defender
// loses a little; an attacker fights the neighbour whose front he holds, round
// by round with tactics from the tactics tables, and a victory over the
// defender's reserve moves land and may destroy the defending state.
//
// Battle lines go to the year's messages (for human sides only); some end in a
// "~"-separated tail that the main window reads back:
//   - the round status line: text~a1~a2~a3~a's morale~d1~d2~d3~d's morale, the
//     soldiers of kinds 1..3 of the attacker (a) and the defender (d);
//   - the opening line: text~attacker's name~defender's name;
//   - a fight's summary: caption~number. The number is the contract with the
//     main window, which makes a list of its own state's fights from the lines
//     addressed to that state (one per header line, text 3305) and gives entry
//     `number` the caption: it is the 0-based place of the fight among the
//     fights of this battle phase whose lines went to the addressee, in the
//     order fought. When both sides are human each gets its own number.
// BattleList gets one line per fight and per destruction, each ended by a line feed.
#include <cstdint>
#include <string>

namespace mv {

// Squares taken in the fight in progress.
extern int32_t BattleCaptured;

// The whole phase, once a year after the computer players and before the economy.
void ComputeBattles();

// The tactic side s plays against o under commander c, o's previous tactic
// being u; 0 (after a message box) when the commander may use no tactic, and
// that side then skips its move.
int ChooseTactic(int s, int o, int c, int u);

struct TacticOutcome {
    bool Over = false;      // the other side's army on that front is wiped out
    bool Relieved = false;  // and its own commander was sent from that front to rest
};

// Side s plays tactic t (1..TacticCount) against o's previous tactic u: losses,
// morale and the lines telling them.
TacticOutcome ApplyTactic(int s, int o, int t, int u);

// The round's status line: both armies and morales, then "~" and nine numbers
// for the main window's charts.
std::string BattleStatusLine(int a, int d);

// Land for a over d after a victory over d's reserve, and d's end when nothing is left.
void Conquest(int a, int d);
// The same for a given number of squares (a victory's own size aside).
void TakeLand(int a, int d, int32_t size);

// Squares an attack by a commander of the given speed with n soldiers takes.
// Computed in single precision step by step: that precision is part of the rules.
int32_t ConquestSize(int speed, int32_t n);

// Exchanges the soldiers and commanders of s's home front and front j.
void SwapHomeFront(int s, int j);

// Skill a commander gains from a fight of r rounds.
void GainExperience(int c, int r);

}  // namespace mv
