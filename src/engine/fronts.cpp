#include "engine/fronts.h"

#include <algorithm>
#include <stdexcept>

#include "engine/consistency_check.h"
#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/tactics.h"
#include "support/numeric.h"
#include "support/text/format.h"
#include "support/text/language_file.h"

namespace mv {

namespace {

// Soldiers are dealt over the first three kinds only; a data file with fewer
// kinds gets fewer, so that no soldier lands in a kind nobody counts.
constexpr int kDealtKinds = 3;

int UsedKinds() { return std::min<int>(KindCount, kMaxKinds); }

void CopyFromMap() {
    for (int s = 1; s <= StateCount; ++s) {
        TGos& g = mGos[s];
        g.NeighbourCount = 0;
        g.Territory = Map->RegionSize(s);
        for (int j = 1; j <= StateCount; ++j) {
            g.Front[j].Border = Map->IsNeighbour(s, j) ? 1 : 0;
            g.NeighbourCount += g.Front[j].Border;
        }
    }
}

void CountAlive() {
    AliveCount = 0;
    for (int s = 1; s <= StateCount; ++s)
        if (mGos[s].Alive != 0) ++AliveCount;
}

// A commander at home is never touched; one without an owner stands nowhere.
void RestCommandersOnClosedFronts() {
    for (int c = 1; c <= kMarvoltSlots; ++c) {
        TMarvolt& m = mMarvolt[c];
        const int f = m.Front;
        const int o = m.Owner;
        if (f == 0 || f == o || o < 1 || o > StateCount) continue;
        if (f <= kMaxStates) {
            TFront& front = mGos[o].Front[f];
            if (front.Border != 0) continue;
            front.Marvolt = 0;
        }
        m.Front = 0;
        m.Mode = kModeRest;
        const std::string text = GetText(3200,
                                         "В связи с изменением границы, Ваш марволт %s остался не у дел, и был с "
                                         "почётом отправлен на заслуженный отдых");
        AddMessage(kNoticeMessage, static_cast<uint8_t>(o), MessageColour::Blue, Format(text, {m.Name.utf8()}));
    }
}

// Counts from a file or a peer need not add up, so a sum past 32 bits stays at the limit.
void ReturnSoldiersFromClosedFronts() {
    const int kinds = UsedKinds();
    for (int s = 1; s <= StateCount; ++s) {
        TGos& g = mGos[s];
        if (g.Alive == 0) continue;
        for (int j = 1; j <= StateCount; ++j) {
            if (j == s || g.Front[j].Border != 0) continue;
            for (int k = 1; k <= kinds; ++k) {
                g.FreeSoldiers = SaturateToI32(int64_t{g.FreeSoldiers} + g.Front[j].Soldiers[k]);
                g.Front[j].Soldiers[k] = 0;
            }
        }
    }
}

}  // namespace

void CheckFronts() {
    if (!Map || Map->RegionCount < StateCount)
        throw std::logic_error("CheckFronts needs a map with a region per state");
    CheckGameData("до chek Front");
    CopyFromMap();
    CountAlive();
    RestCommandersOnClosedFronts();
    ReturnSoldiersFromClosedFronts();
    CheckGameData("после chek Front");
}

void DistributeFront(int State, int Front, int32_t Extra) {
    if (State < 1 || State > StateCount || Front < 1 || Front > StateCount) return;
    TGos& g = mGos[State];
    TFront& front = g.Front[Front];
    int64_t total = Extra;
    for (int k = 1; k <= UsedKinds(); ++k) {
        total += front.Soldiers[k];
        g.FreeSoldiers = SaturateToI32(int64_t{g.FreeSoldiers} + front.Soldiers[k]);
        front.Soldiers[k] = 0;
    }
    // Dealing one soldier at a time round the kinds while free ones last gives
    // each kind an equal share and the first kinds the remainder.
    const int kinds = std::min(kDealtKinds, UsedKinds());
    if (kinds == 0) return;
    const auto dealt = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(total, g.FreeSoldiers), 0));
    for (int k = 1; k <= kinds; ++k) front.Soldiers[k] = dealt / kinds + (k <= dealt % kinds ? 1 : 0);
    g.FreeSoldiers -= dealt;
}

bool FrontAsAMoveLeavesIt(const TFront& front) {
    const int used = UsedKinds();
    int64_t total = 0;
    bool merged = true;
    for (int k = 1; k <= used; ++k) {
        if (front.Soldiers[k] < 0) return false;
        total += front.Soldiers[k];
        merged = merged && (k == 1 || front.Soldiers[k] == 0);
    }
    if (merged) return true;
    const int kinds = std::min(kDealtKinds, used);
    for (int k = 1; k <= used; ++k) {
        const int64_t share = k > kinds ? 0 : total / kinds + (k <= total % kinds ? 1 : 0);
        if (front.Soldiers[k] != share) return false;
    }
    return true;
}

}  // namespace mv
