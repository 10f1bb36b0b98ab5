/*
 * Turns a TSavedGame into the flat byte body of a save and back. The body is a fixed layout at the
 * SavedGameBody offsets, copied field by field with memcpy, followed by the message records and an
 * optional seats block. Parsing checks the lengths before any read and fills the caller's staging
 * record. It ends with range checks, so a refused body returns an error. CaptureSavedGame and
 * CommitSavedGame move that record to and from the running globals, and the checksum functions sum
 * it for the save to store.
 */
#include "engine/saved_game_body.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/game_records.h"
#include "engine/map_squares.h"
#include "support/text/short_string.h"

namespace mv {

namespace SB = SavedGameBody;

namespace {

using TBattleListPart = ShortString<250>;
// A length byte plus 250 characters; the battle list is stored as two of these.
static_assert(sizeof(TBattleListPart) == 251);
// The records follow one another with no gaps, so a size change in any record type fails to
// compile instead of shifting the file layout.
static_assert(SB::kStates + sizeof(TStateArray) == SB::kMarvolts &&
              SB::kMarvolts + sizeof(TMarvoltArray) == SB::kHistory && SB::kHistory + sizeof(THistory) == SB::kGrid &&
              SB::kGrid + kMapGridBytes == SB::kHumanCount && SB::kChecksum + sizeof(int64_t) == SB::kMessageCount &&
              SB::kMessageCount + sizeof(int32_t) == SB::kMessages);

// Copies the raw bytes of value into body at offset at with no bounds check, so the body must
// already be long enough.
template <class T>
void WriteAt(std::vector<uint8_t>& body, std::size_t at, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(body.data() + at, &value, sizeof value);
}

// ReadAt has no bounds check either: ParseSavedGameBody confirms the length before any read.
template <class T>
void ReadAt(std::span<const uint8_t> body, std::size_t at, T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(&value, body.data() + at, sizeof value);
}

SavedGameBodyError FromRecordFault(RecordFault fault) {
    using E = SavedGameBodyError;
    switch (fault) {
        case RecordFault::None:
            return E::None;
        case RecordFault::BadFloat:
            return E::BadFloat;
        case RecordFault::BadCount:
            return E::BadCount;
        case RecordFault::BadVictims:
            return E::BadVictims;
        case RecordFault::BadFront:
            return E::BadFront;
        case RecordFault::BadCommander:
            return E::BadCommander;
        case RecordFault::BadName:
            return E::BadName;
        case RecordFault::BadMessage:
            return E::BadMessage;
        // The value-level faults all collapse into one BadValue.
        case RecordFault::BadAmount:
        case RecordFault::BadLand:
        case RecordFault::BadSoldiers:
        case RecordFault::BadHistory:
            return E::BadValue;
    }
    // A fault value outside the enumerators is reported as BadCount.
    return E::BadCount;
}

SavedGameBodyError FromGameRecordsCheck(GameRecordsCheck check) {
    using E = SavedGameBodyError;
    switch (check.fault) {
        case GameRecordsFault::None:
            return E::None;
        case GameRecordsFault::BadCount:
            return E::BadCount;
        case GameRecordsFault::BadMapSize:
            return E::BadMapSize;
        case GameRecordsFault::BadYear:
            return E::BadYear;
        case GameRecordsFault::BadFloat:
            return E::BadFloat;
        case GameRecordsFault::BadGrid:
            return E::BadGrid;
        case GameRecordsFault::BadRecord:
            return FromRecordFault(check.record);
    }
    return E::BadCount;
}

SavedGameBodyError CheckSavedGame(const TSavedGame& g) {
    using E = SavedGameBodyError;
    // Record ranges are checked first; the count and difficulty checks below run only if they
    // pass.
    if (const E error = FromGameRecordsCheck(CheckGameRecords(g)); error != E::None) return error;
    // A network save stores no resume point and leaves the human count of an earlier local game.
    if (g.CurrentHuman != 0 && (g.HumanCount > g.StateCount || g.CurrentHuman > g.HumanCount)) return E::BadCount;
    if (g.DifficultyLevel > kProfessional) return E::BadDifficulty;
    return E::None;
}

}  // namespace

void CaptureSavedGame(TSavedGame& out) {
    CaptureGameRecords(out, SB::kBattleListMax);
    out.HumanCount = HumanCount;
    out.CurrentHuman = CurrentHuman;
    out.SaveCount = SaveCount;
    out.DifficultyLevel = DifficultyLevel;
    // The checksum is left at 0 here; the saver computes it afterwards from the captured record.
    out.Checksum = 0;
    out.Seats = GameType == kLocalGame ? TNetworkSeats{} : NetworkSeats;
}

void CommitSavedGame(const TSavedGame& game) {
    CommitGameRecords(game);
    HumanCount = game.HumanCount;
    // The saved CurrentHuman becomes the next human to move, which is 0 for a network save.
    NextHumanToMove = game.CurrentHuman;
    SaveCount = game.SaveCount;
    DifficultyLevel = game.DifficultyLevel;
    NetworkSeats = game.Seats;
}

namespace {

// Marks the start of the seats block; a block with any other tag is refused.
constexpr std::array<uint8_t, 4> kSeatsTagBytes = {'S', 'E', 'A', 'T'};
// Turn delays above 10 are refused when the block is read.
constexpr uint8_t kMaxTurnDelay = 10;

void WriteSeats(std::vector<uint8_t>& body, const TNetworkSeats& seats) {
    // The seats block is appended after the messages, at the body's current end.
    const std::size_t at = body.size();
    body.resize(at + SB::kSeatsBytes);
    WriteAt(body, at + SB::kSeatsTag, kSeatsTagBytes);
    WriteAt(body, at + SB::kSeatsTurnDelay, seats.TurnDelay);
    WriteAt(body, at + SB::kSeatKeys, seats.Keys);
}

SavedGameBodyError ReadSeats(std::span<const uint8_t> seats, TNetworkSeats& out) {
    // An empty span, meaning a body without seats, leaves the defaults in place.
    out = TNetworkSeats{};
    if (seats.empty()) return SavedGameBodyError::None;
    std::array<uint8_t, 4> tag{};
    ReadAt(seats, SB::kSeatsTag, tag);
    ReadAt(seats, SB::kSeatsTurnDelay, out.TurnDelay);
    ReadAt(seats, SB::kSeatKeys, out.Keys);
    // Known is set only when both the tag and the delay pass.
    if (tag != kSeatsTagBytes || out.TurnDelay > kMaxTurnDelay) return SavedGameBodyError::BadSeats;
    out.Known = true;
    return SavedGameBodyError::None;
}

}  // namespace

std::vector<uint8_t> WriteSavedGameBody(const TSavedGame& game) {
    // The size is the fixed part plus the messages; with 3 messages it is kMessages + 3 *
    // sizeof(TMesRec), and any seats block is appended afterwards.
    std::vector<uint8_t> body(SB::kMessages + game.Messages.size() * sizeof(TMesRec));
    const std::string_view battles(game.BattleList);
    TBattleListPart part1{}, part2{};
    // The first kBattleListPart1 characters go into part 1 and the rest into part 2; an unused
    // part stays value-initialized.
    part1.assign(battles.substr(0, SB::kBattleListPart1));
    if (battles.size() > SB::kBattleListPart1) part2.assign(battles.substr(SB::kBattleListPart1));
    WriteAt(body, SB::kBattleList1, part1);
    WriteAt(body, SB::kBattleList2, part2);
    WriteAt(body, SB::kGameId, game.GameId);
    WriteAt(body, SB::kSavedInternetFlag, game.SavedInternetFlag);
    WriteAt(body, SB::kAliveCount, game.AliveCount);
    WriteAt(body, SB::kStateCount, game.StateCount);
    WriteAt(body, SB::kStates, game.Gos);
    WriteAt(body, SB::kMarvolts, game.Marvolts);
    WriteAt(body, SB::kHistory, game.History);
    WriteAt(body, SB::kGrid, game.Grid);
    WriteAt(body, SB::kHumanCount, game.HumanCount);
    WriteAt(body, SB::kCurrentHuman, game.CurrentHuman);
    WriteAt(body, SB::kMapSize, game.MapSize);
    WriteAt(body, SB::kScienceCostBase, game.ScienceCostBase);
    WriteAt(body, SB::kYear, game.Year);
    WriteAt(body, SB::kSaveCount, game.SaveCount);
    WriteAt(body, SB::kDifficulty, game.DifficultyLevel);
    WriteAt(body, SB::kChecksum, game.Checksum);
    WriteAt(body, SB::kMessageCount, static_cast<int32_t>(game.Messages.size()));
    if (!game.Messages.empty())
        std::memcpy(body.data() + SB::kMessages, game.Messages.data(), game.Messages.size() * sizeof(TMesRec));
    if (game.Seats.Known) WriteSeats(body, game.Seats);
    return body;
}

SavedGameBodyError ParseSavedGameBody(std::span<const uint8_t> body, TSavedGame& out) {
    // A body shorter than the fixed part has no field that can be read.
    if (body.size() < SB::kMessages) return SavedGameBodyError::BadLength;
    int32_t messageCount = 0;
    ReadAt(body, SB::kMessageCount, messageCount);
    // A count past kMaxMessages is refused before anything is sized from it.
    if (messageCount < 0 || std::size_t(messageCount) > SB::kMaxMessages) return SavedGameBodyError::BadLength;
    const std::size_t seatsAt = SB::kMessages + std::size_t(messageCount) * sizeof(TMesRec);
    // The length must match exactly, with or without one seats block: with 3 messages, kMessages +
    // 3 * sizeof(TMesRec), or that plus kSeatsBytes.
    if (body.size() != seatsAt && body.size() != seatsAt + SB::kSeatsBytes) return SavedGameBodyError::BadLength;
    // The seats are read and checked before anything else, so a bad tail fails early.
    if (const auto error = ReadSeats(body.subspan(seatsAt), out.Seats); error != SavedGameBodyError::None) return error;

    TBattleListPart part1, part2;
    ReadAt(body, SB::kBattleList1, part1);
    ReadAt(body, SB::kBattleList2, part2);
    out.BattleList = part1.str() + part2.str();
    ReadAt(body, SB::kGameId, out.GameId);
    ReadAt(body, SB::kSavedInternetFlag, out.SavedInternetFlag);
    ReadAt(body, SB::kAliveCount, out.AliveCount);
    ReadAt(body, SB::kStateCount, out.StateCount);
    ReadAt(body, SB::kStates, out.Gos);
    ReadAt(body, SB::kMarvolts, out.Marvolts);
    ReadAt(body, SB::kHistory, out.History);
    ReadAt(body, SB::kGrid, out.Grid);
    ReadAt(body, SB::kHumanCount, out.HumanCount);
    ReadAt(body, SB::kCurrentHuman, out.CurrentHuman);
    ReadAt(body, SB::kMapSize, out.MapSize);
    ReadAt(body, SB::kScienceCostBase, out.ScienceCostBase);
    ReadAt(body, SB::kYear, out.Year);
    ReadAt(body, SB::kSaveCount, out.SaveCount);
    ReadAt(body, SB::kDifficulty, out.DifficultyLevel);
    ReadAt(body, SB::kChecksum, out.Checksum);
    out.Messages.resize(std::size_t(messageCount));
    if (messageCount > 0)
        std::memcpy(out.Messages.data(), body.data() + SB::kMessages, out.Messages.size() * sizeof(TMesRec));
    // out is filled even when this check fails; callers decide from the result.
    return CheckSavedGame(out);
}

// Products are taken in 32 bits and wrap, as the files written so far have them.
int64_t ScienceChecksum(const TGos& state) {
    int64_t sum = 0;
    for (int k = 0; k < kScienceCount; ++k) {
        const TScience& science = state.Science[k];
        sum +=
            static_cast<int32_t>(uint32_t(science.Level) * uint32_t(science.Progress) * uint32_t(science.Scientists));
        sum += science.Cost;
        // Adding k gives each science its index in the sum, even when everything else is 0.
        sum += k;
    }
    return sum;
}

int64_t SavedGameChecksum(const TSavedGame& game) {
    int64_t sum = 0;
    // States past kMaxStates are never summed, whatever StateCount says.
    for (int s = 1; s <= std::min<int>(game.StateCount, kMaxStates); ++s) {
        const TGos& g = game.Gos[s];
        sum += ScienceChecksum(g);
        sum += static_cast<int32_t>(uint32_t(g.Territory) * uint32_t(g.Money));
        sum += uint32_t(g.Destroyed) * g.MarvoltCount;
        sum += static_cast<int32_t>(uint32_t(g.FieldsSown) * uint32_t(g.Grain));
        sum += int64_t{g.Peasants} + g.Scientists + g.Soldiers + g.FreeSoldiers + g.FreeScientists + g.Personality;
    }
    for (const TMarvolt& m : game.Marvolts)
        sum += m.Index + m.Front + m.Owner + m.Age + m.Lifespan + m.Speed + m.Skill + m.Morale + m.Mark;
    // The grid holds no map wider than 100, whatever the side says.
    const int side = std::min<int>(game.MapSize, kMaxMapSide);
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) sum -= game.Grid[GridOffset(x, y)];
    const uint32_t counts = uint32_t(game.StateCount) + game.AliveCount + game.SaveCount;
    // Both factors are unsigned 32-bit and wrap: 10 states, 10 alive and 2 saves make 22, and
    // times Year 5 and MapSize 50 that gives 5500 to subtract.
    sum -= counts * (uint32_t(game.Year) * game.MapSize);
    return sum + 14;
}

}  // namespace mv
