/*
 * A 32-bit linear congruential generator shared by the whole program, where each draw advances
 * RandSeed exactly once.
 */
#include "engine/random.h"

#include <chrono>

namespace mv {

uint32_t RandSeed = 0;

namespace {
uint32_t NextSeed() {
    RandSeed = RandSeed * 0x08088405u + 1u;
    return RandSeed;
}
}  // namespace

void Randomize() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    RandSeed = static_cast<uint32_t>(ticks);
}

int32_t Random(int32_t n) {
    const uint64_t seed = NextSeed();
    if (n <= 0) return 0;
    // Takes the high 32 bits of seed * n: seed 2^31 with n 10 gives 5.
    return static_cast<int32_t>((seed * static_cast<uint64_t>(n)) >> 32);
}

double RandomReal() { return static_cast<double>(NextSeed()) / 4294967296.0; }

}  // namespace mv
