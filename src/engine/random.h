#pragma once
// The program's one pseudo-random generator. Every draw advances the seed, so
// draws must happen one per statement: C++ does not order operands.
#include <cstdint>

namespace mv {

extern uint32_t RandSeed;

// Seeds once at start-up from the steady clock.
void Randomize();

// 0..N-1; 0 when N <= 0 (the seed still advances).
int32_t Random(int32_t n);

// [0, 1).
double RandomReal();

}  // namespace mv
