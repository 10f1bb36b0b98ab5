/*
 * Turns the protocol's blocks into byte vectors and back: every block starts with its 32-bit kind
 * at offset 0, and each field sits at a fixed offset taken from BlockLayout. Encoders size one
 * BlockWriter for the whole block and write each field at its offset. Decoders wrap the bytes in a
 * BlockReader, check the length against what the kind demands, and throw EBadBlock when it
 * differs. Full and half game states end in a list of message records whose 16-bit count sets the
 * block's length, and chat and waiting text carry their own variable length. CheckBlockLength lets
 * a receiver test any block's length by its kind, using the same rules as the decoders.
 */
#include "protocol/message_blocks.h"

#include <algorithm>
#include <string_view>

namespace mv {

namespace L = BlockLayout;

// Each field of the full block must end exactly where the next begins, so a record whose size
// changes without a matching layout change stops the build. The saved-internet flag has a
// three-byte slot, but only one byte of it is written.
static_assert(L::Full::kHistory + sizeof(THistory) == L::Full::kMarvolts &&
              L::Full::kMarvolts + sizeof(TMarvoltArray) == L::Full::kGameId &&
              L::Full::kGameId + sizeof(TGUID) == L::Full::kSavedInternetFlag &&
              L::Full::kSavedInternetFlag + 3 == L::Full::kStates &&
              L::Full::kStates + sizeof(TStateArray) == L::Full::kGrid &&
              L::Full::kGrid + kMapGridBytes == L::Full::kScienceCostBase &&
              L::Full::kBattleList1 + sizeof(TBlockString) == L::Full::kBattleList2 &&
              L::Full::kBattleList2 + sizeof(TBlockString) == L::Full::kTurnDelay &&
              L::Full::kMessages + sizeof(TMesRec) == L::Full::kFixedSize);
// The same chain for the half block, with the fixed spacing it keeps between some fields: two
// bytes after the grid, twenty after the last entry, one after the second battle list, and 268
// bytes from the messages' offset to the fixed size.
static_assert(L::Half::Commander(kStateCommanderSlots) + sizeof(TMarvolt) == L::Half::kGrid &&
              L::Half::kGrid + kMapGridBytes + 2 == L::Half::Entry(1) &&
              L::Half::Entry(kMaxStates) + 16 + 4 == L::Half::kState &&
              L::Half::kState + sizeof(TGos) == L::Half::kYear &&
              L::Half::kBattleList2 + sizeof(TBlockString) + 1 == L::Half::kMessageCount &&
              L::Half::kMessages + 268 == L::Half::kFixedSize);
static_assert(L::Client::Commander(kStateCommanderSlots) + sizeof(TMarvolt) + 1 == L::Client::kGos &&
              L::Client::kGos + sizeof(TGos) == L::Client::kSize);
static_assert(L::Map::kGrid + kMapGridBytes + 2 == L::Map::kSize);

namespace {

// The largest count a 16-bit field can hold, because the message count goes into the block as a
// U16.
constexpr std::size_t kMaxBlockMessages = 65535;

// The length must match exactly; a block that is longer than expected fails just like a shorter
// one.
void ExpectSize(const BlockReader& in, std::size_t size, const char* what) {
    if (in.Size() != size) throw EBadBlock(std::string(what) + ": wrong block length");
}

// The battle list is split across two fixed string records. The first takes up to kBattleListPart1
// bytes and the second up to kBattleListPart2 more. Text beyond both is not taken, and a short
// list leaves the second part empty.
void PutBattleList(BlockWriter& out, std::size_t first, std::size_t second, std::string_view win1251) {
    TBlockString part1{}, part2{};
    part1.assign(win1251.substr(0, kBattleListPart1));
    if (win1251.size() > kBattleListPart1) part2.assign(win1251.substr(kBattleListPart1, kBattleListPart2));
    out.Record(first, part1);
    out.Record(second, part2);
}

// The inverse of PutBattleList: the two parts are joined back into one string.
std::string GetBattleList(const BlockReader& in, std::size_t first, std::size_t second) {
    TBlockString part1, part2;
    in.Record(first, part1);
    in.Record(second, part2);
    return part1.str() + part2.str();
}

// Throws before the writer is sized, so the uint16 cast in PutMessages can never wrap. Without
// this check, 65536 messages would go out with a count of 0.
std::size_t MessageCount(const std::vector<TMesRec>& messages) {
    if (messages.size() > kMaxBlockMessages) throw std::length_error("more messages than a block counts");
    return messages.size();
}

// Records are packed back to back from `at`, and the count goes at `countAt`. The writer must
// already be sized for all of them.
void PutMessages(BlockWriter& out, std::size_t countAt, std::size_t at, const std::vector<TMesRec>& messages) {
    out.U16(countAt, static_cast<uint16_t>(messages.size()));
    for (std::size_t i = 0; i < messages.size(); ++i) out.Record(at + i * sizeof(TMesRec), messages[i]);
}

// The message count decides the length; the block must be exactly that long.
std::vector<TMesRec> GetMessages(const BlockReader& in, std::size_t countAt, std::size_t at, std::size_t fixedSize,
                                 const char* what) {
    // The length is checked before any record is read, so no record lies past the end. With a
    // count of 3, the block must be exactly fixedSize + 3 * sizeof(TMesRec) bytes.
    const std::size_t count = in.U16(countAt);
    ExpectSize(in, fixedSize + count * sizeof(TMesRec), what);
    std::vector<TMesRec> messages(count);
    for (std::size_t i = 0; i < count; ++i) in.Record(at + i * sizeof(TMesRec), messages[i]);
    return messages;
}

}  // namespace

uint32_t BlockKind(std::span<const uint8_t> block) { return BlockReader(block).U32(0); }

// Checks only the length and discards every decoded value. Chat and waiting text carry their
// length inside the block, so their decoders do the check. Any kind not listed here must have the
// simple block's size.
void CheckBlockLength(std::span<const uint8_t> block) {
    const BlockReader in(block);
    // Reads the message count at the kind's offset and demands the fixed part plus that many
    // records.
    const auto withMessages = [&](std::size_t countAt, std::size_t fixedSize, const char* what) {
        ExpectSize(in, fixedSize + std::size_t{in.U16(countAt)} * sizeof(TMesRec), what);
    };
    switch (BlockKind(block)) {
        case dx_Connect_Msg:
            DecodeChat(block);
            break;
        case dx_Connect_SendMap:
        case dx_Game_SendMapForWaiting:
            ExpectSize(in, L::Map::kSize, "map");
            break;
        case dx_Game_SendFull:
            withMessages(L::Full::kMessageCount, L::Full::kFixedSize, "full game state");
            break;
        case dx_Game_SendHalf:
            withMessages(L::Half::kMessageCount, L::Half::kFixedSize, "half game state");
            break;
        case dx_Game_SendClientInf:
            ExpectSize(in, L::Client::kSize, "client state");
            break;
        case dx_Game_SendInfoForWaiting:
            DecodeWaitingText(block);
            break;
        default:
            ExpectSize(in, L::kSimpleSize, "simple block");
    }
}

std::vector<uint8_t> EncodeChat(const TChatBlock& block) {
    // The length field is a U16, so longer text is sent cut to its first 65535 bytes.
    const std::size_t n = std::min<std::size_t>(block.Text.size(), 65535);
    BlockWriter out(n + L::Chat::kOverhead);
    out.U32(0, dx_Connect_Msg);
    out.U32(L::Chat::kColour, block.Colour);
    out.U16(L::Chat::kLength, static_cast<uint16_t>(n));
    out.Bytes(L::Chat::kText, {reinterpret_cast<const uint8_t*>(block.Text.data()), n});
    return out.Take();
}

TChatBlock DecodeChat(std::span<const uint8_t> block) {
    const BlockReader in(block);
    // The length field alone decides how long the block must be: the text plus the fixed overhead.
    const std::size_t n = in.U16(L::Chat::kLength);
    ExpectSize(in, n + L::Chat::kOverhead, "chat line");
    const auto text = in.Bytes(L::Chat::kText, n);
    return TChatBlock{in.U32(L::Chat::kColour), std::string(text.begin(), text.end())};
}

std::vector<uint8_t> EncodeSimple(const TSimpleBlock& block) {
    // A simple block holds just its kind and one 32-bit value at offset 4.
    BlockWriter out(L::kSimpleSize);
    out.U32(0, block.Kind);
    out.U32(4, block.Value);
    return out.Take();
}

TSimpleBlock DecodeSimple(std::span<const uint8_t> block) {
    const BlockReader in(block);
    ExpectSize(in, L::kSimpleSize, "simple block");
    return TSimpleBlock{in.U32(0), in.U32(4)};
}

std::vector<uint8_t> EncodeMap(const TMapBlock& block) {
    BlockWriter out(L::Map::kSize);
    out.U32(0, block.Kind);
    out.U8(L::Map::kStateCount, block.StateCount);
    out.U8(L::Map::kMapSize, block.MapSize);
    out.Record(L::Map::kGrid, block.Grid);
    return out.Take();
}

TMapBlock DecodeMap(std::span<const uint8_t> block) {
    const BlockReader in(block);
    ExpectSize(in, L::Map::kSize, "map");
    TMapBlock map;
    map.Kind = in.U32(0);
    map.StateCount = in.U8(L::Map::kStateCount);
    map.MapSize = in.U8(L::Map::kMapSize);
    in.Record(L::Map::kGrid, map.Grid);
    return map;
}

std::vector<uint8_t> EncodeFullState(const TFullStateBlock& b) {
    namespace F = L::Full;
    // Counting the messages first means an oversized list throws before anything is written.
    BlockWriter out(F::kFixedSize + MessageCount(b.Messages) * sizeof(TMesRec));
    out.U32(0, dx_Game_SendFull);
    out.Record(F::kHistory, b.History);
    out.Record(F::kMarvolts, b.Marvolts);
    out.Record(F::kGameId, b.GameId);
    out.U8(F::kSavedInternetFlag, b.SavedInternetFlag);
    out.Record(F::kStates, b.Gos);
    out.Record(F::kGrid, b.Grid);
    out.F32(F::kScienceCostBase, b.ScienceCostBase);
    out.U8(F::kYear, b.Year);
    out.U8(F::kStateCount, b.StateCount);
    out.U8(F::kAliveCount, b.AliveCount);
    out.U8(F::kMapSize, b.MapSize);
    PutBattleList(out, F::kBattleList1, F::kBattleList2, b.BattleList);
    out.U8(F::kTurnDelay, b.TurnDelay);
    out.U32(F::kServerPlayer, b.ServerPlayer);
    PutMessages(out, F::kMessageCount, F::kMessages, b.Messages);
    return out.Take();
}

void DecodeFullState(std::span<const uint8_t> block, TFullStateBlock& b) {
    namespace F = L::Full;
    const BlockReader in(block);
    // The messages are read first because GetMessages checks the whole block's length. Every fixed
    // offset below is therefore known to lie inside the block. The other fields are written into
    // the caller's `b`.
    b.Messages = GetMessages(in, F::kMessageCount, F::kMessages, F::kFixedSize, "full game state");
    in.Record(F::kHistory, b.History);
    in.Record(F::kMarvolts, b.Marvolts);
    in.Record(F::kGameId, b.GameId);
    b.SavedInternetFlag = in.U8(F::kSavedInternetFlag);
    in.Record(F::kStates, b.Gos);
    in.Record(F::kGrid, b.Grid);
    b.ScienceCostBase = in.F32(F::kScienceCostBase);
    b.Year = in.U8(F::kYear);
    b.StateCount = in.U8(F::kStateCount);
    b.AliveCount = in.U8(F::kAliveCount);
    b.MapSize = in.U8(F::kMapSize);
    b.BattleList = GetBattleList(in, F::kBattleList1, F::kBattleList2);
    b.TurnDelay = in.U8(F::kTurnDelay);
    b.ServerPlayer = in.U32(F::kServerPlayer);
}

std::vector<uint8_t> EncodeHalfState(const THalfStateBlock& b) {
    namespace H = L::Half;
    BlockWriter out(H::kFixedSize + MessageCount(b.Messages) * sizeof(TMesRec));
    out.U32(0, dx_Game_SendHalf);
    // Only the first StateCount states are written, capped at kMaxStates and indexed from 1. The
    // commanders always fill all their slots, whatever the state count.
    const int states = std::min<int>(b.StateCount, kMaxStates);
    for (int k = 1; k <= states; ++k) out.Record(H::History(k), b.History[k]);
    for (int i = 1; i <= kStateCommanderSlots; ++i) out.Record(H::Commander(i), b.Commanders[i - 1]);
    out.Record(H::kGrid, b.Grid);
    for (int k = 1; k <= states; ++k) {
        const THalfStateEntry& e = b.Entries[k];
        out.U8(H::Entry(k) + H::kEntryAlive, e.Alive);
        // The signed counts are written as their 32-bit patterns. The decoder casts them back, so
        // negative values come through unchanged.
        out.U32(H::Entry(k) + H::kEntryPeasants, static_cast<uint32_t>(e.Peasants));
        out.U32(H::Entry(k) + H::kEntryScientists, static_cast<uint32_t>(e.Scientists));
        out.U32(H::Entry(k) + H::kEntrySoldiers, static_cast<uint32_t>(e.Soldiers));
    }
    out.Record(H::kState, b.Gos);
    out.U8(H::kYear, b.Year);
    PutBattleList(out, H::kBattleList1, H::kBattleList2, b.BattleList);
    PutMessages(out, H::kMessageCount, H::kMessages, b.Messages);
    return out.Take();
}

// The state count comes from the caller, not from the block, so both sides must agree on it.
// Entries and histories beyond that count are left in `b` as they were.
void DecodeHalfState(std::span<const uint8_t> block, int stateCount, THalfStateBlock& b) {
    namespace H = L::Half;
    const BlockReader in(block);
    b.Messages = GetMessages(in, H::kMessageCount, H::kMessages, H::kFixedSize, "half game state");
    // Clamped to 0..kMaxStates; a caller's 25 would read only kMaxStates states, and a negative
    // count reads none.
    b.StateCount = static_cast<uint8_t>(std::clamp(stateCount, 0, kMaxStates));
    for (int k = 1; k <= b.StateCount; ++k) in.Record(H::History(k), b.History[k]);
    for (int i = 1; i <= kStateCommanderSlots; ++i) in.Record(H::Commander(i), b.Commanders[i - 1]);
    in.Record(H::kGrid, b.Grid);
    for (int k = 1; k <= b.StateCount; ++k) {
        THalfStateEntry& e = b.Entries[k];
        e.Alive = in.U8(H::Entry(k) + H::kEntryAlive);
        e.Peasants = static_cast<int32_t>(in.U32(H::Entry(k) + H::kEntryPeasants));
        e.Scientists = static_cast<int32_t>(in.U32(H::Entry(k) + H::kEntryScientists));
        e.Soldiers = static_cast<int32_t>(in.U32(H::Entry(k) + H::kEntrySoldiers));
    }
    in.Record(H::kState, b.Gos);
    b.Year = in.U8(H::kYear);
    b.BattleList = GetBattleList(in, H::kBattleList1, H::kBattleList2);
}

std::vector<uint8_t> EncodeClientState(const TClientStateBlock& b) {
    namespace C = L::Client;
    BlockWriter out(C::kSize);
    out.U32(0, dx_Game_SendClientInf);
    out.U8(C::kState, b.State);
    for (int i = 1; i <= kStateCommanderSlots; ++i) out.Record(C::Commander(i), b.Commanders[i - 1]);
    out.Record(C::kGos, b.Gos);
    return out.Take();
}

TClientStateBlock DecodeClientState(std::span<const uint8_t> block) {
    namespace C = L::Client;
    const BlockReader in(block);
    ExpectSize(in, C::kSize, "client state");
    TClientStateBlock b;
    b.State = in.U8(C::kState);
    for (int i = 1; i <= kStateCommanderSlots; ++i) in.Record(C::Commander(i), b.Commanders[i - 1]);
    in.Record(C::kGos, b.Gos);
    return b;
}

std::vector<uint8_t> EncodeWaitingText(const std::string& win1251) {
    // The text is cut at its first NUL, because the decoder rejects a zero byte inside the text.
    // For example, "ab\0cd" is sent as "ab".
    const std::string_view text(win1251.data(), std::min(win1251.find('\0'), win1251.size()));
    // The byte after the text is kept for the end mark, which the decoder requires to be 0.
    BlockWriter out(L::Waiting::kText + text.size() + 1);
    out.U32(0, dx_Game_SendInfoForWaiting);
    out.Bytes(L::Waiting::kText, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    return out.Take();
}

std::string DecodeWaitingText(std::span<const uint8_t> block) {
    const BlockReader in(block);
    // The block needs at least the header and the end byte; an empty text gives a block of exactly
    // kText + 1 bytes.
    if (in.Size() < L::Waiting::kText + 1) throw EBadBlock("waiting text: wrong block length");
    const auto text = in.Bytes(L::Waiting::kText, in.Size() - L::Waiting::kText - 1);
    // The last byte must be zero and no byte before it may be, so the block carries exactly one
    // text and its end.
    if (in.U8(in.Size() - 1) != 0 || std::find(text.begin(), text.end(), 0) != text.end())
        throw EBadBlock("waiting text: not one text and its end");
    return std::string(text.begin(), text.end());
}

}  // namespace mv
