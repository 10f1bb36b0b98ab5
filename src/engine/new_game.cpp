/*
 * Starts a new game in two stages, called in order. NewMap draws the map, checked for enough
 * neighbours when MapCheck asks for it, puts every state and commander slot at its starting values
 * and raises MapAwaitingTerritories. ChooseTerritories then walks the state slots in the order
 * PickOrder mixed. Each human picks a state through the host, and the computer gets a random free
 * one. A set Alive flag marks a state as taken.
 */
#include "engine/new_game.h"

#include <algorithm>
#include <vector>

#include "engine/fronts.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/tactics.h"
#include "support/guid.h"
#include "support/numeric.h"
#include "support/text/language_file.h"

namespace mv {

// Zero makes NewMap draw one unchecked map; any other value runs MakeCheckedMap.
uint8_t MapCheck = 0;
int32_t MapCheckAttempts = 10;
int32_t MapCheckMinNeighbours = 3;
// Set only when a checked map passes, with MapCheckAttemptUsed holding its 1-based attempt; when
// every attempt fails, both keep their old values and the last candidate remains Map.
uint8_t MapCheckOk = 0;
int32_t MapCheckAttemptUsed = 0;
bool MapAwaitingTerritories = false;

namespace {

struct StartingScience {
    float value;
    float increment;
};
constexpr StartingScience kStartingSciences[kScienceCount] = {
    {1.0f, 0.07f}, {3.0f, 0.2f}, {1.0f, 0.05f}, {10.0f, 0.5f}, {100.0f, 10.0f}, {1.0f, 0.1f},
};

void GenerateMap() {
    Map = std::make_unique<TSquares>(MapSize, MapSize, 0, StateCount);
    Map->Make();
}

bool EveryRegionHasEnoughNeighbours() {
    for (int k = 1; k <= StateCount; ++k)
        if (Map->NeighbourCount(k) < MapCheckMinNeighbours) return false;
    return true;
}

void MakeCheckedMap() {
    // A state can border at most all the others: a minimum above that can never
    // be met, so one map is made instead of a string of pointless retries.
    const int attempts = MapCheckMinNeighbours > StateCount - 1 ? 1 : MapCheckAttempts;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        GenerateMap();
        Host().ShowMapCandidate();
        if (EveryRegionHasEnoughNeighbours()) {
            MapCheckOk = 1;
            MapCheckAttemptUsed = attempt;
            return;
        }
        // A pause of 100..599 before the next candidate is drawn.
        const int wait = Random(500) + 100;
        Host().Pause(wait);
    }
}

// share is squares per state: a map of 50 with 10 states gives 250, hence Round(250/1.1) = 227
// peasants and 454 grain.
void StartState(int k, Extended share) {
    TGos& g = mGos[k];
    g.Territory = Map->RegionSize(k);
    g.HumanPlayer = 0;
    g.Name.assignUtf8(NewStateName(k));
    g.PlayerName.clear();
    g.StartPlayerName.clear();
    g.TotalMoveTime = 0;
    g.Autopilot = g.Alive = g.MarvoltCount = 0;
    // Personality is random in 1..3 for state 1 and steps 1, 2, 3, 1 from each predecessor after
    // that.
    if (k == 1) {
        g.Personality = Random(3) + 1;
    } else {
        g.Personality = mGos[k - 1].Personality == 3 ? 1 : mGos[k - 1].Personality + 1;
    }
    g.Destroyed = g.DestroyedByPlayer = g.HumanVictimCount = 0;
    for (uint8_t& victim : g.HumanVictims) victim = 0;
    g.TimesAttacked = g.Money = 0;
    g.SavingMoney = 0;
    g.FieldsSown = 0;
    g.TurnEndMark = 0;
    const int64_t people = Round(share / 1.1L);
    g.Peasants = static_cast<int32_t>(people);
    g.Grain = static_cast<int32_t>(2 * people);
    g.FreeSoldiers = g.FreeScientists = g.Soldiers = g.Scientists = 0;
    for (int j = 1; j <= StateCount; ++j) {
        g.Attitude[j] = TAttitude{100, 0};
        TFront& f = g.Front[j];
        f.Border = f.Marvolt = f.PreparedDefence = 0;
        for (int kind = 1; kind <= KindCount; ++kind) f.Soldiers[kind] = 0;
    }
    for (int i = 0; i < kScienceCount; ++i) {
        TScience& sc = g.Science[i];
        sc.Level = sc.Progress = sc.Scientists = 0;
        // A fifth of share, cut above 100 to a third plus 100: share 250 gives 50; share 1000
        // gives 200, then Trunc(200/3 + 100) = 166.
        sc.Cost = static_cast<int32_t>(Trunc(share / 5));
        if (sc.Cost > 100) sc.Cost = static_cast<int32_t>(Trunc(static_cast<Extended>(sc.Cost) / 3 + 100));
        ScienceCostBase = static_cast<float>(static_cast<Extended>(sc.Cost) / 5);
        sc.Value = kStartingSciences[i].value;
        sc.Increment = kStartingSciences[i].increment;
    }
}

// The order in which humans and computers take states: with several humans each
// takes a random slot, early slots being likelier.
std::vector<bool> PickOrder(int humans) {
    std::vector<bool> human(StateCount + 1, false);
    if (humans == 1) {
        human[1] = true;
        return human;
    }
    for (int h = 1; h <= humans; ++h) {
        int slot;
        do {
            // The bound is itself random in 1..StateCount, so low slots are likelier. The retry on
            // a taken slot ends only while humans is at most StateCount, which ChooseTerritories
            // ensures by clamping.
            const int range = Random(StateCount) + 1;
            slot = Random(range) + 1;
        } while (human[slot]);
        human[slot] = true;
    }
    return human;
}

}  // namespace

void ResetMarvolt(int c) {
    TMarvolt& m = mMarvolt[c];
    // The owner's front must drop its link to this slot before Owner and Front are cleared below.
    if (m.Owner != 0 && m.Front != 0) mGos[m.Owner].Front[m.Front].Marvolt = 0;
    m.Index = static_cast<uint8_t>(c);
    m.Front = 0;
    m.Owner = 0;
    m.Mode = kModeRest;
    m.Speed = 1;
    m.Morale = 100;
    m.Skill = 0;
    // x is 0..39, cut to a third half the time and to a half a quarter of the time, so Lifespan is
    // 60..99 with shorter lives likelier.
    int x = Random(40);
    if (RandomReal() < 0.5) {
        x = x / 3;
    } else if (RandomReal() < 0.5) {
        x = x / 2;
    }
    m.Lifespan = static_cast<uint8_t>(60 + x);
    // Twenty slots share each base name, with suffix c % 20: slot 20 is base 0 with "0", and slot
    // 21 is base 1 with "1".
    m.Name.assignUtf8(MarvoltBaseNames[(c - 1) / 20] + std::to_string(c % 20));
}

std::string NewStateName(int k) { return GetText(1110 + k, "Ошибка"); }

void NewMap() {
    GameId = NewGUID();
    SavedInternetFlag = InternetGame;
    if (MapCheck == 0)
        GenerateMap();
    else
        MakeCheckedMap();
    const Extended share = static_cast<Extended>(MapSize) * MapSize / StateCount;
    for (int k = 1; k <= StateCount; ++k) StartState(k, share);
    for (int c = 1; c <= kMarvoltSlots; ++c) {
        // Front is zeroed first so ResetMarvolt writes into no state's front; StartState has
        // already cleared them all.
        mMarvolt[c].Front = 0;
        ResetMarvolt(c);
    }
    BattleList.clear();
    MesList.Clear();
    Year = 1;
    MapAwaitingTerritories = true;
}

bool ChooseTerritories(int humans) {
    // More humans than states could never all find a free slot.
    humans = std::clamp(humans, 0, static_cast<int>(StateCount));
    SaveCount = 0;
    HumanCount = static_cast<uint8_t>(humans);
    const std::vector<bool> human = PickOrder(humans);
    int next = 0;
    // next numbers the humans 1..HumanCount in slot order.
    for (int slot = 1; slot <= StateCount; ++slot) {
        if (human[slot]) {
            ++next;
            CurrentPlayerName = std::to_string(next);
            if (HumanCount > 1) Host().ShowPlayerScreen(next);
            const int suggested = 1 + Random(10);
            const TerritoryChoice choice = Host().ChooseTerritory(next, suggested);
            // Closing the dialog without a valid pick leaves this human without a
            // state, so it counts as rejecting the map.
            if (choice.rejected || choice.state < 1 || choice.state > StateCount || mGos[choice.state].Alive) {
                MapAwaitingTerritories = false;
                return false;
            }
            TGos& g = mGos[choice.state];
            g.PlayerName.assignUtf8(choice.playerName);
            g.Alive = 1;
            g.HumanPlayer = static_cast<uint32_t>(next);
        } else {
            int c;
            do {
                // A free state always exists here: before slot s, at most s - 1 states are taken.
                c = Random(StateCount) + 1;
            } while (mGos[c].Alive);
            mGos[c].Alive = 1;
        }
    }
    MapAwaitingTerritories = false;
    // Fronts are built only after every state has been placed.
    CheckFronts();
    NextHumanToMove = 1;
    return true;
}

}  // namespace mv
