#pragma once
// The rules of battle are data: soldier kinds, tactics with their requirements,
// and the coefficients every pair of tactics gives each kind. The numbers come
// from the tactics data file; the names and texts always come from the current
// language, so the file supplies the numbers and the language the words.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/game_data.h"
#include "support/one_based_array.h"
#include "support/text/short_string.h"

namespace mv {

constexpr int kMaxTactics = 10;
constexpr std::size_t kTacticsFileSize = 38104;

struct TTactic {
    ShortString<40> Name;
    uint8_t MinSkill;         // the commander's Skill needed
    uint8_t MinMorale;        // the commander's Morale needed
    uint8_t MinBattleMorale;  // the side's BattleMorale needed
};
static_assert(sizeof(TTactic) == 44);
static_assert(offsetof(TTactic, MinSkill) == 41 && offsetof(TTactic, MinMorale) == 42 &&
              offsetof(TTactic, MinBattleMorale) == 43);

// The three coefficients of one soldier kind in one pairing of tactics.
enum TacticCoefIndex : int { kDamageFactor = 0, kOwnMoraleGain = 1, kEnemyMoraleLoss = 2 };
using TCoefTriple = std::array<double, 3>;

using TKindNames = OneBasedArray<ShortString<10>, kMaxKinds>;
using TTacticList = OneBasedArray<TTactic, kMaxTactics>;
// [a][b]: tactic a played against the opponent's previous tactic b.
using TTacticTexts = OneBasedArray<OneBasedArray<ShortString<255>, kMaxTactics>, kMaxTactics>;
// [a][b][k][c]: coefficient c for kind k when tactic a meets the opponent's previous tactic b.
using TTacticCoef = OneBasedArray<OneBasedArray<OneBasedArray<TCoefTriple, kMaxKinds>, kMaxTactics>, kMaxTactics>;

// The tactics data file: this one record, little-endian, no header.
struct TTacticsFile {
    TTacticCoef Coef;
    uint8_t TacticCount;
    uint8_t KindCount;
    TKindNames KindNames;
    TTacticList Tactics;
    TTacticTexts Texts;
    uint8_t padding[7];
};
static_assert(std::endian::native == std::endian::little, "the file's doubles are read as they lie");
static_assert(sizeof(TTacticsFile) == kTacticsFileSize);
static_assert(offsetof(TTacticsFile, TacticCount) == 12000 && offsetof(TTacticsFile, KindCount) == 12001 &&
              offsetof(TTacticsFile, KindNames) == 12002 && offsetof(TTacticsFile, Tactics) == 12057 &&
              offsetof(TTacticsFile, Texts) == 12497 && offsetof(TTacticsFile, padding) == 38097);

// The tables the battles and the computer players read; the last good load.
extern uint8_t KindCount;    // 1..5 after a good load
extern uint8_t TacticCount;  // 1..10 after a good load
extern TKindNames KindNames;
extern TTacticList Tactics;
extern TTacticTexts TacticTexts;
extern TTacticCoef TacticCoef;

// The widest coefficients a battle can use. Damage is a percentage times a
// kind's share (ours stay below 40); a morale change per soldier above 100
// cannot matter, as morale runs 0..100. Within these, a fight of the largest
// armies keeps every sum it makes finite and inside its integer.
constexpr double kMaxDamageFactor = 1000;
constexpr double kMaxMoraleChange = 100;

// Why a tactics data file was refused.
enum class TacticsFileError : uint8_t {
    None,
    Unreadable,      // missing, unreadable or not a regular file
    Short,           // shorter than one record
    BadCount,        // kinds outside 3..5 or tactics outside 1..10
    NoTacticForAll,  // no tactic that every commander may use
    CoefOutOfRange,  // a coefficient is not a number, below 0 or above its maximum
};

// Where the first coefficient out of its range lies, [tactic][previous][kind][coefficient].
struct TCoefPlace {
    int tactic = 0;
    int previous = 0;
    int kind = 0;
    int coefficient = 0;
    double value = 0;
};

// Checks a file's bytes (only the first record counts) and fills `out` when
// they serve the rules; a coefficient out of range is located in `place`.
TacticsFileError ParseTacticsFile(std::string_view bytes, TTacticsFile& out, TCoefPlace* place = nullptr);

// Loads the tables from the file: a refused file shows message 3107 with what is
// wrong and keeps the tables as they were. Either way the names and texts are
// then taken from the language.
TacticsFileError LoadTactics(const std::string& fileName);
// The file named by the current language ("dim.dat" key of its section).
TacticsFileError LoadTactics();

// Whether the tables hold a good load; no game can be played without one.
bool TacticsLoaded();
// The same, trying the language's file once more when they do not (the player
// may have put the file back); a refusal has shown its message.
bool EnsureTactics();

// Puts a checked file's tables in place, as a good load does.
void UseTactics(const TTacticsFile& file);

// Replaces the names and texts of the kinds and tactics in use by the language's
// texts, empty where the language has none.
void ApplyTacticsLanguage();

}  // namespace mv
