#pragma once
// The blocks peers exchange, one struct per layout, with encoders that write
// every field at its offset and decoders that refuse any block whose length is
// not exactly what its kind and counts make. Decoding only reads: whether a
// block fits the running game is checked where it is applied. Texts are
// Windows-1251, as they travel.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/game_data.h"
#include "engine/map_grid.h"
#include "engine/messages.h"
#include "protocol/block_bytes.h"
#include "protocol/message_kinds.h"
#include "support/guid.h"

namespace mv {

// Where the fields lie, counted from the block's first byte (the kind word).
namespace BlockLayout {
constexpr std::size_t kSimpleSize = 8;  // kinds 1, 2, 4, 5, 13, 14, 15: kind, value

namespace Chat {  // kind 0
constexpr std::size_t kColour = 4, kLength = 8, kText = 10, kOverhead = 12;
}
namespace Map {  // kinds 3 and 16
constexpr std::size_t kStateCount = 4, kMapSize = 5, kGrid = 6, kSize = 10412;
}
namespace Full {  // kind 10
constexpr std::size_t kHistory = 4, kMarvolts = 57604, kGameId = 62629, kSavedInternetFlag = 62645, kStates = 62648,
                      kGrid = 80248, kScienceCostBase = 90652, kYear = 90656, kStateCount = 90657, kAliveCount = 90658,
                      kMapSize = 90659, kBattleList1 = 90660, kBattleList2 = 90916, kTurnDelay = 91172,
                      kServerPlayer = 91176, kMessageCount = 91180, kMessages = 91184, kFixedSize = 91448;
}
namespace Half {  // kind 11
constexpr std::size_t kGrid = 734, kState = 11464, kYear = 12344, kBattleList1 = 12345, kBattleList2 = 12601,
                      kMessageCount = 12858, kMessages = 12860, kFixedSize = 13128;
constexpr std::size_t History(int k) { return 4 + 24 * std::size_t(k - 1); }  // k = 1..StateCount
constexpr std::size_t Commander(int i) { return 459 + 25 * std::size_t(i); }  // i = 1..10
constexpr std::size_t Entry(int k) { return 11124 + 16 * std::size_t(k); }    // k = 1..StateCount
constexpr std::size_t kEntryAlive = 0, kEntryPeasants = 4, kEntryScientists = 8, kEntrySoldiers = 12;
}  // namespace Half
namespace Client {  // kind 12
constexpr std::size_t kState = 4, kGos = 256, kSize = 1136;
constexpr std::size_t Commander(int i) { return 5 + 25 * std::size_t(i - 1); }  // i = 1..10
}  // namespace Client
namespace Waiting {  // kind 17
constexpr std::size_t kText = 4;
}
}  // namespace BlockLayout

constexpr int kStateCommanderSlots = 10;  // state s owns slots s, s + 20, ..., s + 180
constexpr std::size_t CommanderSlot(int s, int i) { return std::size_t(s + kMaxStates * (i - 1)); }
using TStateCommanders = std::array<TMarvolt, kStateCommanderSlots>;  // [i - 1]

// The battle text travels as two strings: characters 1..199, then 200..454.
constexpr std::size_t kBattleListPart1 = 199;
constexpr std::size_t kBattleListPart2 = 255;
using TBlockString = ShortString<255>;
static_assert(sizeof(TBlockString) == 256);

struct TChatBlock {
    uint32_t Colour = 0;
    std::string Text;  // Windows-1251, at most 65535 characters
};

struct TSimpleBlock {
    uint32_t Kind = 0;
    uint32_t Value = 0;
};

struct TMapBlock {
    uint32_t Kind = dx_Connect_SendMap;
    uint8_t StateCount = 0;
    uint8_t MapSize = 0;
    std::array<uint8_t, kMapGridBytes> Grid{};
};

struct TFullStateBlock {
    THistory History{};
    TMarvoltArray Marvolts{};
    TGUID GameId{};
    uint8_t SavedInternetFlag = 0;
    TStateArray Gos{};
    std::array<uint8_t, kMapGridBytes> Grid{};
    float ScienceCostBase = 0;
    uint8_t Year = 0;
    uint8_t StateCount = 0;
    uint8_t AliveCount = 0;
    uint8_t MapSize = 0;
    std::string BattleList;  // Windows-1251, at most 454 characters
    uint8_t TurnDelay = 0;
    uint32_t ServerPlayer = 0;
    std::vector<TMesRec> Messages;  // at most 65535
};

struct THalfStateEntry {
    uint8_t Alive = 0;
    int32_t Peasants = 0;
    int32_t Scientists = 0;
    int32_t Soldiers = 0;
};

// Of the addressed state s: its record and commanders; of every state k
// (1..StateCount): last year's history record and the entry.
struct THalfStateBlock {
    uint8_t StateCount = 0;  // how many history records and entries are meant; not sent
    OneBasedArray<THistoryRec, kMaxStates> History{};
    TStateCommanders Commanders{};
    std::array<uint8_t, kMapGridBytes> Grid{};
    OneBasedArray<THalfStateEntry, kMaxStates> Entries{};
    TGos Gos{};
    uint8_t Year = 0;
    std::string BattleList;  // Windows-1251
    std::vector<TMesRec> Messages;
};

struct TClientStateBlock {
    uint8_t State = 0;
    TStateCommanders Commanders{};
    TGos Gos{};
};

std::vector<uint8_t> EncodeChat(const TChatBlock& block);
std::vector<uint8_t> EncodeSimple(const TSimpleBlock& block);
std::vector<uint8_t> EncodeMap(const TMapBlock& block);
std::vector<uint8_t> EncodeFullState(const TFullStateBlock& block);
std::vector<uint8_t> EncodeHalfState(const THalfStateBlock& block);
std::vector<uint8_t> EncodeClientState(const TClientStateBlock& block);
std::vector<uint8_t> EncodeWaitingText(const std::string& win1251);

// Each raises EBadBlock for a block that is not exactly its kind's length.
TChatBlock DecodeChat(std::span<const uint8_t> block);
TSimpleBlock DecodeSimple(std::span<const uint8_t> block);
TMapBlock DecodeMap(std::span<const uint8_t> block);
void DecodeFullState(std::span<const uint8_t> block, TFullStateBlock& out);
// History records and entries are read for states 1..stateCount (the receiver's).
void DecodeHalfState(std::span<const uint8_t> block, int stateCount, THalfStateBlock& out);
TClientStateBlock DecodeClientState(std::span<const uint8_t> block);
std::string DecodeWaitingText(std::span<const uint8_t> block);

// The kind word of a block; EBadBlock when shorter than 4 bytes.
uint32_t BlockKind(std::span<const uint8_t> block);

// EBadBlock when the block of a known kind is not exactly its kind's length:
// such a block can never be taken, whatever the game's phase.
void CheckBlockLength(std::span<const uint8_t> block);

}  // namespace mv
