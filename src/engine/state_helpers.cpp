/*
 * Answers small questions about one state from its mGos record and, for corners, the map. Products
 * and sums are taken in 64 bits or extended precision, then truncated or clamped, so the economy,
 * the windows and the computer players get the same numbers.
 */
#include "engine/state_helpers.h"

#include <algorithm>

#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/tactics.h"
#include "support/numeric.h"

namespace mv {

int64_t HireCost(int32_t count, double price) {
    return Trunc(static_cast<Extended>(count) * static_cast<Extended>(price));
}

int64_t Population(int s) {
    const TGos& g = mGos[s];
    return int64_t{g.Peasants} + g.Scientists + g.Soldiers;
}

int32_t SowableFields(int s) {
    const TGos& g = mGos[s];
    // A field needs both a square and a peasant, so the smaller of the two is the limit before the
    // fields already sown are subtracted.
    int64_t f = int64_t{std::min<int32_t>(g.Territory, g.Peasants)} - g.FieldsSown;
    // Grain divided by the agrarian value gives the fields the grain can seed.
    const int64_t seedLimit = Trunc(static_cast<Extended>(g.Grain) / g.Science[kAgrarianLevel].Value);
    if (f > seedLimit) f = seedLimit;
    // Already sown past the limit, or no grain, gives 0, never a negative count.
    if (f < 0) f = 0;
    return static_cast<int32_t>(f);
}

int64_t SoldiersAt(int s, int j) {
    const TFront& front = mGos[s].Front[j];
    int64_t sum = 0;
    // Only kinds 1..KindCount are summed.
    for (int k = 1; k <= KindCount; ++k) sum += front.Soldiers[k];
    return sum;
}

bool AnyHumanPlayer() {
    for (int s = 1; s <= StateCount; ++s)
        if (mGos[s].HumanPlayer != 0) return true;
    return false;
}

namespace {

bool OwnsACorner(int s) {
    if (!Map) return false;
    // The four corners lie at 0 and Width - 1 across, 0 and Height - 1 down.
    const uint8_t right = Map->Width - 1;
    const uint8_t bottom = Map->Height - 1;
    for (TBytePoint corner : {BytePoint(0, 0), BytePoint(right, 0), BytePoint(0, bottom), BytePoint(right, bottom)})
        if (Map->GetSquare(corner) == s) return true;
    return false;
}

}  // namespace

int32_t OpenBorderCount(int s) {
    int32_t open = 0;
    for (int j = 1; j <= StateCount; ++j)
        if (mGos[s].Front[j].Border != 0) ++open;
    // Example: a corner state with 5 open borders counts 5 / 2 + 1 = 3.
    return OwnsACorner(s) ? open / 2 + 1 : open;
}

}  // namespace mv
