#include "engine/move_start.h"

#include "engine/map_squares.h"
#include "engine/tactics.h"
#include "support/numeric.h"

namespace mv {

OneBasedArray<uint8_t, kMaxStates> NeighbourFlags{};

void MarkNeighbours(int state) {
    NeighbourFlags = {};
    for (int s = 1; s <= StateCount; ++s)
        if (s != state && Map && Map->IsNeighbour(state, s)) NeighbourFlags[s] = 1;
    NeighbourFlags[state] = 1;
}

namespace {

bool HeldByAttacker(const TFront& front) {
    // A slot number past the commanders (damaged data) holds no commander.
    if (front.Marvolt == 0 || front.Marvolt > kMarvoltSlots) return false;
    return mMarvolt[front.Marvolt].Mode == kModeAttack;
}

}  // namespace

void BringSoldiersHome(int state) {
    TGos& g = mGos[state];
    for (int j = 1; j <= StateCount; ++j) {
        TFront& front = g.Front[j];
        if (HeldByAttacker(front)) continue;
        for (int k = 1; k <= KindCount; ++k) {
            // Counts from a file or a peer need not add up: the sum stays at the 32-bit limit.
            g.FreeSoldiers = SaturateToI32(int64_t{g.FreeSoldiers} + front.Soldiers[k]);
            front.Soldiers[k] = 0;
        }
    }
}

int AliveStateCount() {
    int count = 0;
    for (int s = 1; s <= StateCount; ++s)
        if (mGos[s].Alive) ++count;
    return count;
}

int AliveHumanStateCount() {
    int count = 0;
    for (int s = 1; s <= StateCount; ++s)
        if (mGos[s].Alive && mGos[s].HumanPlayer != 0) ++count;
    return count;
}

}  // namespace mv
