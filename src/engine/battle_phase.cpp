// The battle phase: every commander acts once a year, the fastest first.
#include <algorithm>
#include <array>
#include <numeric>

#include "engine/battle_common.h"
#include "engine/battles.h"
#include "engine/game_host.h"
#include "engine/new_game.h"
#include "support/text/format.h"
#include "support/text/language_file.h"

namespace mv {

namespace {

// Slots by falling speed, equals in slot order. A sort rather than picking the
// fastest 201 times: every slot stands in the order exactly once even when a
// record holds a speed of 0.
std::array<int, kMarvoltSlots> ActingOrder() {
    std::array<int, kMarvoltSlots> order{};
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [](int x, int y) { return mMarvolt[x].Speed > mMarvolt[y].Speed; });
    return order;
}

// A commander past his lifespan leaves his state.
void Retire(int c, int textId) {
    TMarvolt& m = mMarvolt[c];
    AddMessage(kNoticeMessage, m.Owner, MessageColour::Red, Format(GetText(textId, ""), {m.Name.utf8()}));
    uint8_t& count = mGos[m.Owner].MarvoltCount;
    if (count > 0) --count;
    ResetMarvolt(c);
}

void Train(TMarvolt& m) {
    if (m.Skill + m.Mark <= 100) {
        m.Skill = static_cast<uint8_t>(m.Skill + m.Mark);
        return;
    }
    m.Skill = 100;
    if (m.Morale < 100) m.Mode = kModeRest;
}

void Rest(TMarvolt& m) {
    if (m.Morale <= 95) {
        m.Morale = static_cast<uint8_t>(m.Morale + 5);
        return;
    }
    m.Morale = 100;
    if (m.Skill < 100) m.Mode = kModeTrain;
}

}  // namespace

void ComputeBattles() {
    Host().SetProgress(ProgressBar::Battles, 0, kMarvoltSlots);
    for (int s = 1; s <= StateCount; ++s) {
        for (int j = 1; j <= StateCount; ++j) mGos[s].Front[j].PreparedDefence = 0;
    }

    const std::array<int, kMarvoltSlots> order = ActingOrder();
    TBattleYear year;
    OneBasedArray<bool, kMarvoltSlots> deathPending{};
    OneBasedArray<bool, kMarvoltSlots> diedAttacking{};
    for (int i = 1; i <= kMarvoltSlots; ++i) {
        Host().SetProgress(ProgressBar::Battles, i, kMarvoltSlots);
        const int c = order[i - 1];
        if (year.struckOut[c]) continue;
        TMarvolt& m = mMarvolt[c];
        if (m.Owner == 0) continue;

        if (m.Age > m.Lifespan) {
            diedAttacking[c] = m.Mode == kModeAttack;
            if (Options.DeadAfterMove) {
                deathPending[c] = true;  // he holds his front until the phase ends
            } else {
                Retire(c, 3219);
            }
            continue;
        }
        if (m.Age < 255) ++m.Age;
        switch (m.Mode) {
            case kModeTrain:
                Train(m);
                break;
            case kModeRest:
                Rest(m);
                break;
            case kModeDefend:
                LowerMorale(m.Morale, 3);
                break;
            case kModeAttack:
                Attack(c, year);
                break;
            default:
                break;
        }
    }

    for (int c = 1; c <= kMarvoltSlots; ++c) {
        if (deathPending[c] && mMarvolt[c].Owner != 0) Retire(c, diedAttacking[c] ? 3227 : 3219);
    }
}

void GainExperience(int c, int r) {
    const int gain = r / 2;
    TMarvolt& m = mMarvolt[c];
    if (gain <= 0 || c == kTempDefender || m.Skill >= 100) return;
    m.Skill = static_cast<uint8_t>(std::min(100, m.Skill + gain));
    // The unit's word agrees with the number in each language: one, two to four, five and more.
    const int unitWord = gain == 1 ? 3231 : gain <= 4 ? 3232 : 3233;
    AddMessage(kNoticeMessage, m.Owner, MessageColour::Black,
               Format(GetText(3218, ""), {m.Name.utf8(), int64_t{gain}, GetText(unitWord, "")}));
}

}  // namespace mv
