#pragma once
// The computer's yearly play of every state without a human at the controls:
// the computer states, and human states whose player passed this year. Each
// state revises its feelings toward the others, judges its situation, farms,
// buys or saves for a commander, hires, teaches, and deals its soldiers and
// commanders out anew. The same few judgements serve every file of the
// computer players, so they are declared here.
#include <cstdint>

#include "support/numeric.h"

namespace mv {

// The whole phase, once a year after the humans' moves and before the battles.
void ComputerTurn();

// The situation of the state being played (0 or 1), judged afresh for each
// state and read by its hiring, teaching and purchases.
extern uint8_t AIDanger;
extern uint8_t AISafe;
extern uint8_t AIDominant;
extern uint8_t AIBiggerNeighbour;

// Land weighted by how densely it is peopled (density counted up to 2).
double StateStrength(int s);
double StrengthRatio(int a, int b);

// State j borders state s.
bool IsNeighbour(int s, int j);
// Living states among all of this game's.
Extended AliveShare();
// The land each living state would hold if the map were shared equally.
Extended FairShare();
// The money this year's sown fields bring: Trunc(fields x agrarian x financial value).
int64_t YearIncome(int s);
// What the state's scientists and soldiers cost a year.
int64_t Salaries(int s);
// One draw: true with probability p.
bool Chance(Extended p);

}  // namespace mv
