/*
 * Defines the fixed layouts of a state (TGos), a commander (TMarvolt), one state's year of history
 * (THistoryRec) and a state's front (TFront), nested so that each state record holds one front per
 * possible state. Explicit gap fields and static_asserts on every size and offset make any change
 * of a member or its padding fail to compile. History is indexed first by state, then by year. The
 * globals declared at the end are defined in game_data.cpp.
 */
#pragma once
// The whole state of a running game: global 1-based arrays of fixed-layout
// records and the game-wide values. The records are saved and sent exactly as
// they lie in memory, so every size and offset below is a file and wire format.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/guid.h"
#include "support/one_based_array.h"
#include "support/text/short_string.h"

namespace mv {

// Bounds mGos, each state's Front and Attitude arrays, History and StateColors; StateCount never
// exceeds it in checked records.
constexpr int kMaxStates = 20;
// Sizes mMarvolt; kTempDefender is its last slot.
constexpr int kMarvoltSlots = 201;
constexpr int kTempDefender = 201;  // the defender taken from the people
// One THistoryRec per year per state, and the game loop ends any game whose Year reaches this
// value.
constexpr int kMaxYears = 120;
constexpr int kMaxKinds = 5;
// Science and ScienceLevels are zero-based std::arrays indexed by ScienceIndex, unlike the
// one-based state arrays.
constexpr int kScienceCount = 6;

// Science indexes, the same everywhere.
enum ScienceIndex : int {
    kPopulationDensity = 0,
    kPopulationGrowth = 1,
    kAgrarianLevel = 2,
    kFinancialLevel = 3,
    kMilitaryTraining = 4,
    kScienceLevel = 5,
};

enum MarvoltMode : uint8_t { kModeDefend = 0, kModeAttack = 1, kModeRest = 2, kModeTrain = 3 };

struct TAttitude {
    uint8_t Trust;
    uint8_t Grudge;
};
static_assert(sizeof(TAttitude) == 2);

struct TScience {
    int32_t Level;
    float Value;
    float Increment;
    int32_t Progress;
    int32_t Cost;
    int32_t Scientists;
};
static_assert(sizeof(TScience) == 24);

// Soldiers holds 5 × 4 = 20 bytes at offsets 4..23. Front s of state s is the state's reserve, the
// front DistributeFront fills from the free soldiers.
struct TFront {
    uint8_t Border;
    uint8_t gap1[3];
    OneBasedArray<int32_t, kMaxKinds> Soldiers;
    uint8_t Marvolt;
    uint8_t PreparedDefence;
    uint8_t gap2[2];
};
static_assert(sizeof(TFront) == 28);
static_assert(offsetof(TFront, Soldiers) == 4 && offsetof(TFront, Marvolt) == 24 &&
              offsetof(TFront, PreparedDefence) == 25);

// Each ShortString<13> takes 14 bytes (Name runs 4..17), so gap1 at 47 puts the double
// TotalMoveTime on an 8-byte boundary at 48.
struct TGos {
    uint32_t HumanPlayer;
    ShortString<13> Name;
    uint8_t Autopilot;
    ShortString<13> PlayerName;
    ShortString<13> StartPlayerName;
    uint8_t gap1;
    double TotalMoveTime;
    uint16_t Territory;
    uint8_t Destroyed;
    uint8_t DestroyedByPlayer;
    uint8_t HumanVictimCount;
    OneBasedArray<uint8_t, kMaxStates> HumanVictims;
    // Places TurnEndMark at an even offset, 82, after the 20 victim bytes at 61..80.
    uint8_t gap2;
    uint16_t TurnEndMark;
    uint8_t Alive;
    uint8_t gap3[3];
    int32_t Money;
    uint8_t MarvoltCount;
    uint8_t SavingMoney;
    uint16_t FieldsSown;
    int32_t Grain;
    // Holds 20 × 2 = 40 bytes at 100..139.
    OneBasedArray<TAttitude, kMaxStates> Attitude;
    int32_t Personality;
    // Holds 6 × 24 = 144 bytes at 144..287.
    std::array<TScience, kScienceCount> Science;
    int32_t Peasants;
    int32_t Scientists;
    int32_t Soldiers;
    int32_t FreeSoldiers;
    int32_t FreeScientists;
    // Holds 20 × 28 = 560 bytes at 308..867, which is why NeighbourCount sits at 868.
    OneBasedArray<TFront, kMaxStates> Front;
    uint8_t NeighbourCount;
    uint8_t BattleMorale;
    uint8_t gap4[2];
    int32_t TimesAttacked;
    // Pads to 880, a multiple of 8, so every record in mGos keeps its double aligned.
    uint8_t gap5[4];
};
static_assert(sizeof(TGos) == 880);
static_assert(offsetof(TGos, Name) == 4 && offsetof(TGos, Autopilot) == 18 && offsetof(TGos, PlayerName) == 19 &&
              offsetof(TGos, StartPlayerName) == 33 && offsetof(TGos, TotalMoveTime) == 48 &&
              offsetof(TGos, Territory) == 56 && offsetof(TGos, Destroyed) == 58 &&
              offsetof(TGos, DestroyedByPlayer) == 59 && offsetof(TGos, HumanVictimCount) == 60 &&
              offsetof(TGos, HumanVictims) == 61 && offsetof(TGos, TurnEndMark) == 82 && offsetof(TGos, Alive) == 84 &&
              offsetof(TGos, Money) == 88 && offsetof(TGos, MarvoltCount) == 92 && offsetof(TGos, SavingMoney) == 93 &&
              offsetof(TGos, FieldsSown) == 94 && offsetof(TGos, Grain) == 96 && offsetof(TGos, Attitude) == 100 &&
              offsetof(TGos, Personality) == 140 && offsetof(TGos, Science) == 144 && offsetof(TGos, Peasants) == 288 &&
              offsetof(TGos, Scientists) == 292 && offsetof(TGos, Soldiers) == 296 &&
              offsetof(TGos, FreeSoldiers) == 300 && offsetof(TGos, FreeScientists) == 304 &&
              offsetof(TGos, Front) == 308 && offsetof(TGos, NeighbourCount) == 868 &&
              offsetof(TGos, BattleMorale) == 869 && offsetof(TGos, TimesAttacked) == 872);

// Has only one-byte fields, so no padding is needed: 1 + 14 + 10 = 25 bytes.
struct TMarvolt {
    uint8_t Index;
    ShortString<13> Name;
    uint8_t Front;
    uint8_t Owner;
    uint8_t Age;
    uint8_t Lifespan;
    uint8_t Speed;
    uint8_t Skill;
    uint8_t Morale;
    uint8_t Mark;
    uint8_t Mode;
    uint8_t Reserved;
};
static_assert(sizeof(TMarvolt) == 25);
static_assert(offsetof(TMarvolt, Name) == 1 && offsetof(TMarvolt, Front) == 15 && offsetof(TMarvolt, Owner) == 16 &&
              offsetof(TMarvolt, Age) == 17 && offsetof(TMarvolt, Lifespan) == 18 && offsetof(TMarvolt, Speed) == 19 &&
              offsetof(TMarvolt, Skill) == 20 && offsetof(TMarvolt, Morale) == 21 && offsetof(TMarvolt, Mark) == 22 &&
              offsetof(TMarvolt, Mode) == 23 && offsetof(TMarvolt, Reserved) == 24);

struct THistoryRec {
    std::array<uint8_t, kScienceCount> ScienceLevels;
    // Aligns GrainHarvested to offset 8 after the six science bytes.
    uint8_t gap1[2];
    uint32_t GrainHarvested;
    uint32_t Peasants;
    uint16_t Territory;
    uint16_t Scientists;
    uint16_t Soldiers;
    uint8_t gap2[2];
};
static_assert(sizeof(THistoryRec) == 24);
static_assert(offsetof(THistoryRec, GrainHarvested) == 8 && offsetof(THistoryRec, Peasants) == 12 &&
              offsetof(THistoryRec, Territory) == 16 && offsetof(THistoryRec, Scientists) == 18 &&
              offsetof(THistoryRec, Soldiers) == 20);

// A square coordinate: X in the low byte, Y in the high byte.
struct TBytePoint {
    uint8_t X;
    uint8_t Y;
    friend bool operator==(const TBytePoint&, const TBytePoint&) = default;
};
static_assert(sizeof(TBytePoint) == 2);

using TStateArray = OneBasedArray<TGos, kMaxStates>;
using TMarvoltArray = OneBasedArray<TMarvolt, kMarvoltSlots>;
using THistory = OneBasedArray<OneBasedArray<THistoryRec, kMaxYears>, kMaxStates>;
// 20 × 880, 201 × 25 and 20 × 120 × 24: OneBasedArray adds nothing beyond its elements.
static_assert(sizeof(TStateArray) == 17600);
static_assert(sizeof(TMarvoltArray) == 5025);
static_assert(sizeof(THistory) == 57600);

// The game loop sends the winner's chat line only when GameType is not kLocalGame.
enum GameTypes : uint8_t { kNoGame = 0, kNetServer = 1, kNetClient = 2, kLocalGame = 3 };
enum Difficulty : uint8_t { kTraining = 0, kNormal = 1, kProfessional = 2 };

extern TStateArray mGos;
extern TMarvoltArray mMarvolt;
extern THistory History;

// Every per-state loop runs from 1 to this count.
extern uint8_t StateCount;
extern uint8_t AliveCount;
// The map's side in squares; the whole map has MapSize × MapSize squares, which the victory test
// compares with a region's size.
extern uint8_t MapSize;
extern uint8_t Year;
extern uint8_t HumanCount;
extern uint8_t CurrentHuman;
// Humans numbered below this value have already moved this year and are skipped; PlayGame sets it
// back to 1 after each round of human moves.
extern uint8_t NextHumanToMove;
extern uint8_t CurrentState;
extern std::string CurrentPlayerName;  // UTF-8
extern uint8_t DifficultyLevel;
extern uint8_t GameType;
extern uint8_t InternetGame;
extern uint8_t SavedInternetFlag;
extern TGUID GameId;
extern uint16_t SaveCount;
// Saved records are rejected unless it is finite.
extern float ScienceCostBase;
extern std::string BattleList;  // UTF-8; Windows-1251 only where it is saved or sent
// PlayGame clears it, and it is set to 1 when a state with a human player owns the whole map.
extern uint8_t HumanWon;
// It is 1 only while the host is running a human's move.
extern uint8_t MoveInProgress;
extern std::array<std::string, 22> MarvoltBaseNames;  // UTF-8

// Colours are 0x00BBGGRR.
extern const OneBasedArray<uint32_t, kMaxStates> StateColors;

// Puts every record and game-wide value back to its program-start state (tests use it).
void ResetGameData();

}  // namespace mv
