#pragma once
// The game side of the blocks that carry game data: each block is built from
// the running game, and a received one is checked whole (counts, sizes, the
// map, every record with the checks the saved-game loader uses, every link and
// float) before any of it reaches the game. A refusal raises EBadBlock and
// leaves the game exactly as it was.
#include <cstdint>
#include <string>

#include "protocol/message_blocks.h"

namespace mv {

// The battle text as it travels: Windows-1251, cut to what the two strings hold.
std::string BattleListForBlock();

TMapBlock CaptureMap(uint32_t kind);
// The whole game; `serverPlayer` goes into the block's server field.
void CaptureFullState(uint32_t serverPlayer, TFullStateBlock& out);
// What the owner of state s receives after a year.
void CaptureHalfState(int s, THalfStateBlock& out);
TClientStateBlock CaptureClientState(int s);

// StateCount, MapSize and the map, owners remembered (kinds 3 and 16).
void ApplyMap(const TMapBlock& block);
// Everything the block holds; `localPlayer` becomes the server when the block names it.
void ApplyFullState(const TFullStateBlock& block, uint32_t localPlayer);
// Into the receiver's own state (CurrentState); `sender` becomes the server.
void ApplyHalfState(const THalfStateBlock& block, uint32_t sender);
// Only on the game's server, only for a state the sender owns, only within
// what one move can reach from the server's copy (whose fields no move changes
// are kept), and only when the state would pass the consistency check's fatal
// invariants.
void ApplyClientState(const TClientStateBlock& block, uint32_t sender);

}  // namespace mv
