/*
 * Writes the test worlds straight into the engine's global tables (mGos, mMarvolt, Tactics and the
 * game counters); SetUpYearOne opens with ResetGameData, and SetUpMidGame builds on top of it.
 * Commander slots go FreeSlot, then Hire, then Station, because Station reads the owner that Hire
 * wrote. Garrison and Hire keep each state's totals in step with its front and slot records, and
 * the turn tests' bookkeeping checks compare those totals against the records.
 */
#pragma once
// A small game set up by hand for the computer players: four states on a
// 50 x 50 map, borders 1-2, 1-3, 2-3, 2-4 and 3-4, three soldier kinds and
// three tactics. `SetUpYearOne` gives every state its starting values;
// `SetUpMidGame` a year-40 world with armies, scientists, commanders and grudges.
#include <array>
#include <cstdint>
#include <string>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/headless_host.h"
#include "engine/random.h"
#include "engine/tactics.h"

namespace mv::test {

// Only the three entry thresholds of tactic t are written; its other fields keep whatever
// ResetGameData left.
inline void SetTactic(int t, uint8_t minSkill, uint8_t minMorale, uint8_t minBattleMorale) {
    Tactics[t].MinSkill = minSkill;
    Tactics[t].MinMorale = minMorale;
    Tactics[t].MinBattleMorale = minBattleMorale;
}

// Writes the border both ways and adds one neighbour to each side; each call adds to the counts
// again, with no check for a border already set.
inline void SetBorder(int a, int b) {
    mGos[a].Front[b].Border = 1;
    mGos[b].Front[a].Border = 1;
    ++mGos[a].NeighbourCount;
    ++mGos[b].NeighbourCount;
}

inline void SetStartingSciences(TGos& g, int32_t cost) {
    // The tables are read by science index, six entries each; the brace list fills a science
    // positionally with its value, its increment and the shared cost, the other fields zero.
    constexpr std::array<float, 6> values{1.0f, 3.0f, 1.0f, 10.0f, 100.0f, 1.0f};
    constexpr std::array<float, 6> increments{0.07f, 0.2f, 0.05f, 0.5f, 10.0f, 0.1f};
    for (int k = 0; k < kScienceCount; ++k) g.Science[k] = {0, values[k], increments[k], 0, cost, 0};
}

// An empty commander slot as a new game leaves it.
inline void FreeSlot(int c) {
    // Resets the whole record before the defaults, so nothing from an earlier owner survives;
    // Lifespan cycles with the slot: slot 1 gets 61, slot 39 gets 99, slot 41 again 61.
    TMarvolt& m = mMarvolt[c];
    m = TMarvolt{};
    m.Index = static_cast<uint8_t>(c);
    m.Name.assignUtf8("Марволт" + std::to_string(c));
    m.Mode = kModeRest;
    m.Speed = 1;
    m.Morale = 100;
    m.Lifespan = static_cast<uint8_t>(60 + c % 40);
}

// Writes only the owner and the given stats and counts the slot for the owner; Front and Mode stay
// as FreeSlot left them, so the commander rests unstationed until Station.
inline void Hire(int c, int owner, uint8_t age, uint8_t skill, uint8_t speed, uint8_t morale, uint8_t mark) {
    TMarvolt& m = mMarvolt[c];
    m.Owner = static_cast<uint8_t>(owner);
    m.Age = age;
    m.Skill = skill;
    m.Speed = speed;
    m.Morale = morale;
    m.Mark = mark;
    ++mGos[owner].MarvoltCount;
}

// Reads m.Owner, so Hire must come first; the owner's front then names slot c as its commander.
inline void Station(int c, int front, uint8_t mode) {
    TMarvolt& m = mMarvolt[c];
    m.Front = static_cast<uint8_t>(front);
    m.Mode = mode;
    mGos[m.Owner].Front[front].Marvolt = static_cast<uint8_t>(c);
}

// Puts soldiers on a front, dealt over the three kinds, and counts them in the state's total.
inline void Garrison(int s, int front, int32_t soldiers) {
    // Each kind gets an equal share and the remainder goes one each to the lowest kinds: 50 gives
    // 17, 17, 16. FreeSoldiers is left alone.
    for (int k = 1; k <= 3; ++k) mGos[s].Front[front].Soldiers[k] += soldiers / 3 + (k <= soldiers % 3 ? 1 : 0);
    mGos[s].Soldiers += soldiers;
}

inline void SetUpYearOne() {
    ResetGameData();
    Options = GameOptions{};
    GameType = kLocalGame;
    StateCount = 4;
    AliveCount = 4;
    MapSize = 50;
    Year = 1;
    KindCount = 3;
    TacticCount = 3;
    SetTactic(1, 0, 0, 0);
    SetTactic(2, 20, 60, 70);
    SetTactic(3, 60, 80, 90);
    constexpr std::array<uint16_t, 4> territories{900, 700, 500, 400};
    constexpr std::array<const char*, 4> names{"Альфа", "Бета", "Гамма", "Дельта"};
    for (int s = 1; s <= StateCount; ++s) {
        TGos& g = mGos[s];
        g.Name.assignUtf8(names[s - 1]);
        g.Alive = 1;
        g.Territory = territories[s - 1];
        g.Personality = (s - 1) % 3 + 1;
        g.Peasants = 568;
        g.Grain = 1136;
        // Covers every index, the state's own included.
        for (TAttitude& a : g.Attitude) a = {100, 0};
        SetStartingSciences(g, 141);
    }
    ScienceCostBase = 28.2f;
    SetBorder(1, 2);
    SetBorder(1, 3);
    SetBorder(2, 3);
    SetBorder(2, 4);
    SetBorder(3, 4);
    for (int c = 1; c <= kMarvoltSlots; ++c) FreeSlot(c);
}

// Year 40: the states have grown unevenly, fought, and hold commanders and armies.
inline void SetUpMidGame() {
    SetUpYearOne();
    Year = 40;
    constexpr std::array<int32_t, 4> peasants{1400, 900, 520, 300};
    constexpr std::array<int32_t, 4> money{9000, 4200, 2500, 800};
    constexpr std::array<int32_t, 4> grain{2600, 1500, 900, 500};
    for (int s = 1; s <= StateCount; ++s) {
        TGos& g = mGos[s];
        g.Peasants = peasants[s - 1];
        g.Money = money[s - 1];
        g.Grain = grain[s - 1];
        g.TimesAttacked = s - 1;
        for (int k = 0; k < kScienceCount; ++k) {
            TScience& science = g.Science[k];
            // Levels fall in 2..5: for state 1, science 0 gets (0 + 1) % 4 + 2 = 3, and its value
            // rises by three increments, 1.0 + 3 x 0.07 = 1.21.
            science.Level = (k + s) % 4 + 2;
            science.Value += science.Increment * static_cast<float>(science.Level);
            science.Cost = 180 + 20 * k;
            science.Progress = 40 * k;
        }
        // States 1 to 4 get 50, 40, 30, 20 scientists; for state 1 the free count is 50 - 16 - 10
        // = 24.
        g.Scientists = 60 - 10 * s;
        g.Science[kScienceLevel].Scientists = 20 - 4 * s;
        g.Science[kAgrarianLevel].Scientists = 10;
        g.FreeScientists = g.Scientists - g.Science[kScienceLevel].Scientists - 10;
        // The 15 free soldiers are counted in Soldiers before Garrison adds the front troops, so
        // state 1 ends with 15 + 120 + 90 = 225.
        g.FreeSoldiers = 15;
        g.Soldiers = 15;
    }
    // A state's front with its own number holds its home troops, so state 1's 120 stand at home.
    Garrison(1, 1, 120);
    Garrison(1, 2, 90);
    Garrison(2, 1, 150);
    Garrison(2, 4, 40);
    Garrison(3, 3, 60);
    Garrison(3, 4, 70);
    Garrison(4, 3, 50);
    Garrison(4, 4, 30);
    mGos[2].Attitude[1].Grudge = 4;
    mGos[1].Attitude[2] = {30, 0};
    mGos[3].Attitude[4] = {40, 2};
    mGos[4].Attitude[3] = {8, 6};
    Hire(1, 1, 45, 60, 70, 90, 4);
    Hire(21, 1, 56, 40, 30, 80, 3);
    Hire(41, 1, 30, 20, 50, 100, 3);
    // Slot 41 is hired but left unstationed, and so are 23 and 24.
    Station(1, 2, kModeAttack);
    Station(21, 1, kModeDefend);
    Hire(2, 2, 35, 35, 60, 95, 4);
    Station(2, 1, kModeAttack);
    Hire(3, 3, 58, 30, 40, 60, 2);
    Hire(23, 3, 25, 10, 20, 100, 5);
    Station(3, 4, kModeAttack);
    Hire(24, 4, 22, 5, 15, 100, 3);
}

}  // namespace mv::test
