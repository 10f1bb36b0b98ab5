#pragma once
// The body of a saved game: every record and game-wide value of a running game
// in one fixed order, then the year's messages. Records are written as they lie
// in memory. A body from a file is first read into a TSavedGame of its own and
// checked there; only a body that passes every check reaches the game.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/game_data.h"
#include "engine/map_grid.h"
#include "engine/messages.h"
#include "engine/network_seats.h"
#include "support/guid.h"

namespace mv {

static_assert(std::endian::native == std::endian::little, "records and numbers are saved as they lie");

// Where each part lies in the body.
namespace SavedGameBody {
constexpr std::size_t kBattleList1 = 0;    // characters 1..245 of the battle list, string[250]
constexpr std::size_t kBattleList2 = 251;  // characters 246.., string[250]
constexpr std::size_t kGameId = 502;
constexpr std::size_t kSavedInternetFlag = 518;
constexpr std::size_t kAliveCount = 519;
constexpr std::size_t kStateCount = 520;
constexpr std::size_t kStates = 521;
constexpr std::size_t kMarvolts = 18121;
constexpr std::size_t kHistory = 23146;
constexpr std::size_t kGrid = 80746;
constexpr std::size_t kHumanCount = 91150;
constexpr std::size_t kCurrentHuman = 91151;
constexpr std::size_t kMapSize = 91152;
constexpr std::size_t kScienceCostBase = 91153;
constexpr std::size_t kYear = 91157;
constexpr std::size_t kSaveCount = 91158;
constexpr std::size_t kDifficulty = 91160;
constexpr std::size_t kChecksum = 91161;
constexpr std::size_t kMessageCount = 91169;
constexpr std::size_t kMessages = 91173;  // the fixed part ends here

constexpr std::size_t kBattleListPart1 = 245;
constexpr std::size_t kBattleListPart2 = 250;
constexpr std::size_t kBattleListMax = kBattleListPart1 + kBattleListPart2;

// No game writes anywhere near this many messages; the cap keeps a damaged
// size field from making us allocate gigabytes.
constexpr std::size_t kMaxMessages = 100000;
// A network save ends, after its messages, with who held each state and the
// move time; saves made before it was kept end with the messages.
constexpr std::size_t kSeatsTag = 0;  // "SEAT"
constexpr std::size_t kSeatsTurnDelay = 4;
constexpr std::size_t kSeatKeys = 5;  // 20 keys of 32 bytes, state 1 first
constexpr std::size_t kSeatsBytes = kSeatKeys + kMaxStates * sizeof(TSeatKey);
constexpr std::size_t kMaxBodyBytes = kMessages + kMaxMessages * sizeof(TMesRec) + kSeatsBytes;
}  // namespace SavedGameBody

// One saved game, apart from the running one.
struct TSavedGame {
    std::string BattleList;  // Windows-1251, at most 495 characters when written
    TGUID GameId{};
    uint8_t SavedInternetFlag = 0;
    uint8_t AliveCount = 0;
    uint8_t StateCount = 0;
    TStateArray Gos{};
    TMarvoltArray Marvolts{};
    THistory History{};
    std::array<uint8_t, kMapGridBytes> Grid{};
    uint8_t HumanCount = 0;
    uint8_t CurrentHuman = 0;  // 0 in a network save; the loader's NextHumanToMove
    uint8_t MapSize = 0;
    float ScienceCostBase = 0;
    uint8_t Year = 0;
    uint16_t SaveCount = 0;
    uint8_t DifficultyLevel = 0;
    int64_t Checksum = 0;
    std::vector<TMesRec> Messages;
    TNetworkSeats Seats;  // written when Known
};

// Why a body was refused.
enum class SavedGameBodyError : uint8_t {
    None,
    BadLength,  // shorter than the fixed part, or not the messages it counts
    BadCount,   // state count, alive count or human count out of range
    BadMapSize,
    BadYear,
    BadDifficulty,
    BadGrid,       // an owner outside 1..state count
    BadCommander,  // a commander's owner, front or mode out of range
    BadFront,      // a front naming a commander past 201
    BadVictims,    // a victim count or index out of range
    BadName,       // a name's length byte past its 13 characters
    BadFloat,      // a science value, move time or cost base that is not a finite number
    BadMessage,    // a message's kind or addressee out of range
    BadValue,      // amounts, land, soldiers or history no game holds
    BadSeats,      // the players' seats without their tag, or a move time past 10
};

// The running game as it would be saved (records, values, map grid, messages).
void CaptureSavedGame(TSavedGame& out);
// Makes the saved game the running one; the game must have passed ParseSavedGameBody.
void CommitSavedGame(const TSavedGame& game);

std::vector<uint8_t> WriteSavedGameBody(const TSavedGame& game);
// Reads a body into `out` and checks every count, index and number the game
// relies on; after a refusal `out` means nothing.
SavedGameBodyError ParseSavedGameBody(std::span<const uint8_t> body, TSavedGame& out);

// The checksum a body carries over its main numbers (names are not covered).
int64_t SavedGameChecksum(const TSavedGame& game);
// The sciences' part of it for one state.
int64_t ScienceChecksum(const TGos& state);

}  // namespace mv
